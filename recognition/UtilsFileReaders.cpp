// File readers and the table writer of Utils.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <sstream>

#include "platform/foundation/Log.h"
#include "recognition/Utils.h"

namespace recognition {
namespace {

// fgets stores at most 20479 characters and a closing zero, so a longer table line arrives in
// pieces, and a piece with a comma takes a row of its own.
constexpr int kLineBufferSize = 20480;

int atLeastZero(int value) { return value < 0 ? 0 : value; }

// The decimal number at `text` after leading blanks, independent of the
// locale. Sets `end` past it; `end` = text when there is none.
float parseNumber(const char* text, const char* limit, const char** end) {
  const char* cursor = text;
  while (cursor < limit && (*cursor == ' ' || *cursor == '\t')) ++cursor;
  // std::from_chars accepts a minus sign but no plus, so a leading plus is stepped over here.
  if (cursor < limit && *cursor == '+') ++cursor;
  float value = 0.0f;
  const std::from_chars_result result = std::from_chars(cursor, limit, value);
  // A number outside the range of float, such as 1e99, gives another error code: value stays 0,
  // but the end still moves past the digits, so the rest of the line can be read.
  if (result.ec == std::errc::invalid_argument) {
    *end = text;
    return 0.0f;
  }
  *end = result.ptr;
  return value;
}

// Values of one table line, each a number followed by one separator; stops at
// the line's end or at text that is no number.
std::vector<float> parseLine(const char* line, size_t maximum) {
  std::vector<float> values;
  const char* cursor = line;
  const char* limit = line + std::strlen(line);
  // For "5,6\n" the first pass stores 5 and steps over the comma; the second stores 6 and steps
  // over the newline, which ends the loop.
  while (values.size() < maximum && cursor < limit) {
    const char* end = cursor;
    const float value = parseNumber(cursor, limit, &end);
    // An empty field ends the line here: "1,,3" gives just 1, because the second comma is no
    // number.
    if (end == cursor) break;
    values.push_back(value);
    cursor = end < limit ? end + 1 : end;
  }
  return values;
}

// Reads lines as a 20480-byte line buffer does, up to the first without a comma.
template <typename FillRow>
bool readTableLines(const std::string& path, int rows, FillRow fillRow) {
  std::FILE* file = std::fopen(path.c_str(), "r");
  if (file == nullptr) {
    platform::logLine("Cannot open table file %s\n", path.c_str());
    return false;
  }
  std::vector<char> buffer(kLineBufferSize);
  // Row numbers run from 0 to rows - 1 at most, so callers can index a table of that many rows
  // unchecked; a negative count reads nothing.
  for (int row = 0; row < rows && std::fgets(buffer.data(), kLineBufferSize, file) != nullptr;
       ++row) {
    if (std::strchr(buffer.data(), ',') == nullptr) break;
    fillRow(row, buffer.data());
  }
  std::fclose(file);
  // True means that the file was opened, even if no row was filled; the callers then return their
  // table of zeros.
  return true;
}

// NSString-style: the leading number of a text, or 0.
float leadingNumber(const std::string& text) {
  const char* end = nullptr;
  return parseNumber(text.data(), text.data() + text.size(), &end);
}

// Gives at least one part, an empty one for empty text, so a caller may take front() unchecked.
std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t from = 0;
  for (;;) {
    const size_t at = text.find(separator, from);
    parts.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
    if (at == std::string::npos) return parts;
    from = at + 1;
  }
}

}  // namespace

Utils::Array2 Utils::RGB2Gray(const Array3& image, int height, int width) {
  Array2 gray(atLeastZero(height), Array1(atLeastZero(width), 0.0f));
  for (int y = 0; y < height && y < static_cast<int>(image.size()); ++y) {
    for (int x = 0; x < width && x < static_cast<int>(image[y].size()); ++x) {
      const Array1& pixel = image[y][x];
      // A pixel with fewer than three values keeps the 0 that gray was filled with, as do rows and
      // columns the image lacks.
      if (pixel.size() < 3) continue;
      gray[y][x] = static_cast<float>(0.3 * pixel[0] + 0.59 * pixel[1] + 0.11 * pixel[2]);
    }
  }
  return gray;
}

Utils::Array3 Utils::ImageRead(const std::string& path, int inputSize) {
  const int size = atLeastZero(inputSize);
  cv::Mat decoded = cv::imread(path, cv::IMREAD_UNCHANGED);
  if (decoded.empty() || size == 0) {
    platform::logLine("Cannot read image %s\n", path.c_str());
    return {};
  }
  // 16-bit samples are brought down to 8 bits, since the loop below reads bytes: 65535 / 257 =
  // 255.
  if (decoded.depth() != CV_8U) decoded.convertTo(decoded, CV_8U, 1.0 / 257.0);
  // Drawn into a zeroed bitmap: transparent pixels come out dark.
  cv::Mat colour;
  if (decoded.channels() == 4) {
    std::vector<cv::Mat> planes;
    cv::split(decoded, planes);
    // Each colour is weighted by its alpha: 200 at alpha 128 becomes 200 * 128 / 255, about 100,
    // and at alpha 0 it becomes 0. The alpha plane is then dropped to leave the three channels the
    // final loop steps through.
    for (int c = 0; c < 3; ++c) cv::multiply(planes[c], planes[3], planes[c], 1.0 / 255.0);
    planes.pop_back();
    cv::merge(planes, colour);
  } else if (decoded.channels() == 1) {
    cv::cvtColor(decoded, colour, cv::COLOR_GRAY2BGR);
  } else {
    colour = decoded;
  }
  if (colour.cols != size || colour.rows != size) {
    cv::resize(colour, colour, cv::Size(size, size), 0.0, 0.0, cv::INTER_LINEAR);
  }
  const double scale = 1.0 / 255.0;
  Array3 result(size, Array2(size, Array1(3)));
  for (int y = 0; y < size; ++y) {
    const unsigned char* bgr = colour.ptr<unsigned char>(y);
    for (int x = 0; x < size; ++x, bgr += 3) {
      result[y][x][0] = static_cast<float>(bgr[2] * scale);
      result[y][x][1] = static_cast<float>(bgr[1] * scale);
      result[y][x][2] = static_cast<float>(bgr[0] * scale);
    }
  }
  return result;
}

Utils::Array1 Utils::CSVRead(const std::string& path, int d0) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    platform::logLine("Cannot open table file %s\n", path.c_str());
    return {};
  }
  std::stringstream contents;
  contents << file.rdbuf();
  const std::vector<std::string> lines = split(contents.str(), '\n');
  const size_t count = static_cast<size_t>(atLeastZero(d0));
  Array1 values(count, 0.0f);
  const std::vector<std::string> fields = split(lines.front(), ',');
  size_t stored = 0;
  // Fewer fields than wanted on the first line means one value per line, with empty lines skipped;
  // otherwise the values come from that line alone. With d0 = 3, "1,2,3" is read across, while 1,
  // 2 and 3 on separate lines are read down.
  if (fields.size() < count) {
    for (const std::string& line : lines) {
      if (stored == count) break;
      if (!line.empty()) values[stored++] = leadingNumber(line);
    }
  } else {
    for (const std::string& field : fields) {
      if (stored == count) break;
      values[stored++] = leadingNumber(field);
    }
  }
  return values;
}

Utils::Array2 Utils::CSVRead(const std::string& path, int d0, int d1) {
  Array2 table(atLeastZero(d0), Array1(atLeastZero(d1), 0.0f));
  const bool opened = readTableLines(path, d0, [&](int row, const char* line) {
    const std::vector<float> values = parseLine(line, table[row].size());
    std::copy(values.begin(), values.end(), table[row].begin());
  });
  return opened ? table : Array2();
}

Utils::Array3 Utils::CSVRead(const std::string& path, int d0, int d1, int d2) {
  const int columns = atLeastZero(d1);
  const int depth = atLeastZero(d2);
  Array3 table(atLeastZero(d0), Array2(columns, Array1(depth, 0.0f)));
  const bool opened = readTableLines(path, d0, [&](int row, const char* line) {
    const std::vector<float> values = parseLine(line, static_cast<size_t>(columns) * depth);
    // Value number k * d1 + j goes to [row][j][k].
    for (size_t index = 0; index < values.size(); ++index) {
      // With d1 = 2 and d2 = 3, value 4 goes to [row][4 % 2][4 / 2] = [row][0][2]. If d1 is 0 the
      // limit given to parseLine is 0 too, so nothing is divided by zero.
      table[row][index % columns][index / columns] = values[index];
    }
  });
  return opened ? table : Array3();
}

bool Utils::CSVWrite(const Array2& table, int d0, int d1, const std::string& filename) {
  if (d0 < 0 || d1 < 0 || static_cast<int>(table.size()) < d0) return false;
  // The rows are measured before the file is opened, because mode "w" would empty an existing
  // file.
  for (int row = 0; row < d0; ++row) {
    if (static_cast<int>(table[row].size()) < d1) return false;
  }
  std::FILE* file = std::fopen(filename.c_str(), "w");
  if (file == nullptr) {
    platform::logLine("Cannot write table file %s\n", filename.c_str());
    return false;
  }
  // Room for the longest finite float: a sign, 39 digits, a point and 15 decimals make 56
  // characters.
  char number[64];
  for (int row = 0; row < d0; ++row) {
    for (int column = 0; column < d1; ++column) {
      const std::to_chars_result result =
          std::to_chars(number, number + sizeof number, static_cast<double>(table[row][column]),
                        std::chars_format::fixed, 15);
      std::fwrite(number, 1, static_cast<size_t>(result.ptr - number), file);
      std::fputc(column + 1 < d1 ? ',' : '\n', file);
    }
    // A row of no values is an empty line.
    if (d1 == 0) std::fputc('\n', file);
  }
  const bool written = std::ferror(file) == 0;
  // fclose can still fail while flushing, so its result counts too; it stands first so that the
  // file is closed even after a write error.
  return std::fclose(file) == 0 && written;
}

}  // namespace recognition
