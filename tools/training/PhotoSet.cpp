/*
 * Turns a folder of labelled puzzle photos into records and supplies the image steps that lead
 * from such a photo to a rectified grid. loadPhotoSet gathers digits and corners per photo, moves
 * the corners into the stored pixel frame and marks the validation split. A caller then brings the
 * photo into the square work image, scales the corners with cornersInWorkImage and hands both to
 * rectifyWithCorners. Corners and pixels must share one frame, the stored one, so the loaders
 * leave the EXIF orientation unapplied.
 */
#include "tools/training/PhotoSet.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <sstream>
#include <stdexcept>

#include "platform/graphics/Image.h"
#include "recognition/GridFinder.h"
#include "recognition/ImageUtils.h"
#include "recognition/RecognitionConstants.h"

namespace training {

namespace {

// Has to equal the side of recognition::WORK_SIZE: drawAsTheJob sizes its image by that constant,
// while cornersInWorkImage scales corners by this one.
constexpr int kWorkSize = 400;

// FNV-1a over the digits as ASCII characters. The split in loadPhotoSet ranks puzzles by this
// value, so a change here moves puzzles between training and validation.
std::uint64_t puzzleHash(const std::array<int, 81>& digits) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (int digit : digits) {
    hash ^= static_cast<std::uint64_t>(digit + '0');
    hash *= 0x100000001b3ull;
  }
  return hash;
}

// False unless 81 whitespace-separated numbers from 0 to 9 follow the two header lines; on failure
// the array may be partly overwritten.
bool readDigits(const std::string& datPath, std::array<int, 81>& digits) {
  std::ifstream in(datPath);
  std::string line;
  if (!std::getline(in, line) || !std::getline(in, line)) return false;  // phone model, resolution
  for (int i = 0; i < 81; ++i) {
    if (!(in >> digits[i]) || digits[i] < 0 || digits[i] > 9) return false;
  }
  return true;
}

// Maps a point of the EXIF-oriented picture back into the stored pixels.
cv::Point2f toStoredPixels(cv::Point2f p, int orientation, cv::Size stored) {
  // The largest pixel index, not the width, so that mirroring maps the first column onto the last.
  // Orientation 6 on a stored 4x3 image: h is 2, and the oriented top left (0, 0) comes from (0,
  // 2), the stored bottom left.
  const float w = static_cast<float>(stored.width - 1);
  const float h = static_cast<float>(stored.height - 1);
  switch (orientation) {
    case 2:
      return {w - p.x, p.y};
    case 3:
      return {w - p.x, h - p.y};
    case 4:
      return {p.x, h - p.y};
    case 5:
      return {p.y, p.x};
    case 6:
      return {p.y, h - p.x};
    case 7:
      return {w - p.y, h - p.x};
    case 8:
      return {w - p.y, p.x};
    default:
      return p;
  }
}

// Picks the corners as extremes of x + y and of x - y, in the order top left, top right, bottom
// right, bottom left. Needed after toStoredPixels, since a turn or mirroring changes which point
// is the top left one.
std::array<cv::Point2f, 4> orderCorners(const std::array<cv::Point2f, 4>& points) {
  auto by = [&](auto key) {
    return *std::min_element(
        points.begin(), points.end(),
        [&](const cv::Point2f& a, const cv::Point2f& b) { return key(a) < key(b); });
  };
  return {by([](cv::Point2f p) { return p.x + p.y; }), by([](cv::Point2f p) { return p.y - p.x; }),
          by([](cv::Point2f p) { return -p.x - p.y; }),
          by([](cv::Point2f p) { return p.x - p.y; })};
}

cv::Size storedJpegSize(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  // Skips the two-byte start marker; from here each segment opens with 0xFF, its marker and a
  // big-endian length.
  size_t i = 2;
  while (i + 9 < data.size() && data[i] == 0xFF) {
    const int marker = data[i + 1];
    const int length = (data[i + 2] << 8) | data[i + 3];
    if (marker == 0xC0 || marker == 0xC1 || marker == 0xC2) {
      // A frame header stores the height before the width, both behind the precision byte at
      // offset 4.
      return {(data[i + 7] << 8) | data[i + 8], (data[i + 5] << 8) | data[i + 6]};
    }
    // The length counts its own two bytes but not the two marker bytes.
    i += 2 + length;
  }
  return {0, 0};
}

}  // namespace

int exifOrientation(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // The tag is looked for in the first 64 KiB; for a shorter file the buffer shrinks to what was
  // read.
  std::vector<unsigned char> d(1 << 16);
  in.read(reinterpret_cast<char*>(d.data()), static_cast<std::streamsize>(d.size()));
  d.resize(static_cast<size_t>(in.gcount()));
  size_t i = 2;
  while (i + 4 < d.size() && d[i] == 0xFF) {
    const int marker = d[i + 1];
    const size_t length = (d[i + 2] << 8) | d[i + 3];
    // Start of scan: compressed data follows, which cannot be stepped through by segment lengths.
    if (marker == 0xDA) break;
    if (marker == 0xE1 && i + 10 + 8 <= d.size() && std::memcmp(&d[i + 4], "Exif\0\0", 6) == 0) {
      // Offsets inside the TIFF block count from its header, right behind the six Exif bytes.
      const unsigned char* t = &d[i + 10];
      const size_t size = std::min(length - 8, d.size() - (i + 10));
      const bool little = t[0] == 'I';
      auto u16 = [&](size_t at) -> unsigned {
        return little ? t[at] | (t[at + 1] << 8) : (t[at] << 8) | t[at + 1];
      };
      auto u32 = [&](size_t at) -> size_t {
        return little ? (size_t{t[at]} | size_t{t[at + 1]} << 8 | size_t{t[at + 2]} << 16 |
                         size_t{t[at + 3]} << 24)
                      : (size_t{t[at]} << 24 | size_t{t[at + 1]} << 16 | size_t{t[at + 2]} << 8 |
                         size_t{t[at + 3]});
      };
      const size_t directory = u32(4);
      if (directory + 2 > size) return 1;
      const unsigned entries = u16(directory);
      for (unsigned e = 0; e < entries && directory + 2 + 12 * (e + 1) <= size; ++e) {
        // A directory entry takes 12 bytes: tag, type, count, and the value at offset 8.
        const size_t at = directory + 2 + 12 * e;
        if (u16(at) == 0x0112) {
          const int value = static_cast<int>(u16(at + 8));
          return value >= 1 && value <= 8 ? value : 1;
        }
      }
      return 1;
    }
    i += 2 + length;
  }
  return 1;
}

std::vector<PhotoRecord> loadPhotoSet(const std::string& folder) {
  namespace fs = std::filesystem;
  if (!fs::is_directory(folder)) throw std::runtime_error("no photo folder " + folder);
  std::map<std::string, std::array<cv::Point2f, 4>> outlines;
  {
    std::ifstream csv(folder + "/outlines.csv");
    std::string line;
    std::getline(csv, line);  // header
    while (std::getline(csv, line)) {
      std::stringstream fields(line);
      std::string path;
      std::getline(fields, path, ',');
      std::array<cv::Point2f, 4> corners;
      bool complete = true;
      for (auto& corner : corners) {
        std::string x, y;
        complete = complete && std::getline(fields, x, ',') && std::getline(fields, y, ',');
        if (complete) corner = {std::stof(x), std::stof(y)};
      }
      // Keyed by the bare file stem, the same form as record.name; a later row for the same photo
      // replaces an earlier one.
      if (complete) outlines[fs::path(path).stem().string()] = corners;
    }
  }
  std::vector<PhotoRecord> records;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() != ".dat") continue;
    PhotoRecord record;
    record.name = entry.path().stem().string();
    record.path = (entry.path().parent_path() / (record.name + ".jpg")).string();
    if (!fs::exists(record.path) || !readDigits(entry.path().string(), record.digits)) continue;
    auto outline = outlines.find(record.name);
    if (outline != outlines.end()) {
      // The outlines are given in the EXIF-oriented picture.
      const int orientation = exifOrientation(record.path);
      const cv::Size stored = storedJpegSize(record.path);
      std::array<cv::Point2f, 4> corners;
      for (int k = 0; k < 4; ++k)
        corners[k] = toStoredPixels(outline->second[k], orientation, stored);
      record.corners = orderCorners(corners);
      record.hasOutline = true;
    }
    records.push_back(record);
  }
  // Shorter names come first, which puts image2 before image10.
  std::sort(records.begin(), records.end(), [](const PhotoRecord& a, const PhotoRecord& b) {
    return a.name.size() != b.name.size() ? a.name.size() < b.name.size() : a.name < b.name;
  });
  std::vector<std::uint64_t> puzzles;
  for (const PhotoRecord& record : records) puzzles.push_back(puzzleHash(record.digits));
  std::sort(puzzles.begin(), puzzles.end());
  puzzles.erase(std::unique(puzzles.begin(), puzzles.end()), puzzles.end());
  for (PhotoRecord& record : records) {
    // Photos of one puzzle share a hash and so a rank, which keeps them on the same side of the
    // split. With 12 distinct puzzles, ranks 2 and 7 are held out.
    const auto rank = std::lower_bound(puzzles.begin(), puzzles.end(), puzzleHash(record.digits)) -
                      puzzles.begin();
    record.validation = rank % 5 == 2;
  }
  return records;
}

cv::Mat loadStoredPhoto(const std::string& path) {
  // By default imread turns the picture by its EXIF tag, and corners kept in stored pixels would
  // no longer fit it.
  return cv::imread(path, cv::IMREAD_COLOR | cv::IMREAD_IGNORE_ORIENTATION);
}

cv::Mat drawIntoWorkSize(const cv::Mat& photo, int interpolation) {
  cv::Mat work;
  cv::resize(photo, work, cv::Size(kWorkSize, kWorkSize), 0.0, 0.0, interpolation);
  return work;
}

cv::Mat drawAsTheJob(const std::string& path) {
  const platform::Image photo =
      platform::Image::fromFile(path).withOrientation(platform::ImageOrientation::Up);
  if (photo.isNull()) return {};
  cv::Mat work(recognition::WORK_SIZE, CV_8UC3);
  recognition::ImageUtils::drawUIImage(photo, work);
  return work;
}

std::array<cv::Point2f, 4> cornersInWorkImage(const PhotoRecord& record, cv::Size photoSize) {
  std::array<cv::Point2f, 4> corners;
  // Width and height scale separately because the photo is stretched to a square: in an 800x600
  // photo, (400, 300) becomes (200, 200).
  const float sx = static_cast<float>(kWorkSize) / static_cast<float>(photoSize.width);
  const float sy = static_cast<float>(kWorkSize) / static_cast<float>(photoSize.height);
  for (int k = 0; k < 4; ++k) corners[k] = {record.corners[k].x * sx, record.corners[k].y * sy};
  return corners;
}

cv::Mat rectifyWithCorners(const cv::Mat& workImage, const std::array<cv::Point2f, 4>& corners) {
  cv::Mat grey;
  recognition::GridFinder::convertToGray(workImage, grey);
  cv::GaussianBlur(grey, grey, cv::Size(3, 3), 0.0, 0.0, cv::BORDER_REPLICATE);
  cv::Mat rectified(recognition::FINAL_SIZE, CV_8UC1);
  recognition::GridFinder::rectifyImage(grey, rectified,
                                        std::deque<cv::Point2f>(corners.begin(), corners.end()));
  return rectified;
}

}  // namespace training
