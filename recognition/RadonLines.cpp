// Radon transform over 180 one-degree angles, its peaks, the lines they stand
// for and the crossings of those lines.
//
// The Radon image is 180 columns (angle k degrees) by D rows, D = half the
// image diagonal; row r is the band rho = 2 * (D/2 - r), two pixels wide.
#include <algorithm>
#include <cmath>
#include <opencv2/core.hpp>
#include <vector>

#include "recognition/GridFinder.h"

namespace recognition {
namespace {

constexpr int kAngles = 180;
constexpr int kPeakThreshold = 70;
constexpr int kPeakRadius = 4;
// One degree in single precision.
const float kStepAngle = static_cast<float>(M_PI / 180.0);

}  // namespace

cv::Mat GridFinder::getRadonTransformOf(const cv::Mat& image) {
  CV_Assert(image.type() == CV_8UC1);
  const cv::Rect region = getRoiRectFromImage(image);
  cv::Mat whole = image;
  removeRoi(whole);
  const int width = whole.cols;
  const int height = whole.rows;
  const int bins = static_cast<int>(std::round(
      0.5 * std::sqrt(static_cast<double>(width) * width + static_cast<double>(height) * height)));

  // Halved sines and cosines of a running sum of the step angle.
  float sines[kAngles];
  float cosines[kAngles];
  sines[0] = 0.0f;
  cosines[0] = 0.5f;
  float theta = 0.0f;
  for (int k = 1; k < kAngles; ++k) {
    theta += kStepAngle;
    sines[k] = static_cast<float>(0.5 * std::sin(static_cast<double>(theta)));
    cosines[k] = static_cast<float>(0.5 * std::cos(static_cast<double>(theta)));
  }

  // Accumulator by angle, each angle's bins contiguous.
  std::vector<int> accumulator(static_cast<size_t>(kAngles) * bins, 0);
  const float e = static_cast<float>(bins / 2) + 0.5f;
  int rows[kAngles];
  for (int y = region.y; y < region.y + region.height; ++y) {
    const unsigned char* pixels = whole.ptr<unsigned char>(y);
    const float b = static_cast<float>(height / 2 - y);
    for (int x = region.x; x < region.x + region.width; ++x) {
      if (pixels[x] == 0) continue;
      const float a = static_cast<float>(width / 2 - x);
      for (int k = 0; k < kAngles; ++k)
        rows[k] = static_cast<int>((b * sines[k] + e) + a * cosines[k]);
      int* column = accumulator.data();
      for (int k = 0; k < kAngles; ++k, column += bins) {
        if (rows[k] >= 0 && rows[k] < bins) ++column[rows[k]];
      }
    }
  }

  int strongest = 1;
  for (int count : accumulator) strongest = count > strongest ? count : strongest;
  // The scale is applied as a single-precision product, so a maximum may
  // come out at 254 rather than 255.
  const float scale = 255.0f / static_cast<float>(strongest);
  cv::Mat radon(bins, kAngles, CV_8UC1);
  for (int r = 0; r < bins; ++r) {
    unsigned char* out = radon.ptr<unsigned char>(r);
    for (int k = 0; k < kAngles; ++k) {
      const int value = static_cast<int>(
          static_cast<float>(accumulator[static_cast<size_t>(k) * bins + r]) * scale);
      out[k] = static_cast<unsigned char>(value < 0 ? 0 : (value > 255 ? 255 : value));
    }
  }
  return radon;
}

void GridFinder::getPeaksFrom(cv::Mat& radon) {
  CV_Assert(radon.type() == CV_8UC1 && radon.cols == kAngles);
  const int lastRow = radon.rows - 1;
  for (int y = 0; y < radon.rows; ++y) {
    unsigned char* row = radon.ptr<unsigned char>(y);
    for (int x = 0; x < kAngles; ++x) {
      const int value = row[x];
      if (value < kPeakThreshold) {
        row[x] = 0;
        continue;
      }
      // The angle axis is circular: (theta, rho) and (theta + 180, -rho) are
      // one line, so a column reached across the wrap is read with its rows
      // mirrored (rho changes sign; row r stands for -rho at lastRow - r).
      bool greaterNearby = false;
      for (int dx = -kPeakRadius; dx <= kPeakRadius && !greaterNearby; ++dx) {
        const int column = x + dx;
        const bool wrapped = column < 0 || column >= kAngles;
        const int readColumn = (column + kAngles) % kAngles;
        for (int wy = std::max(0, y - kPeakRadius); wy <= std::min(lastRow, y + kPeakRadius);
             ++wy) {
          const int readRow = wrapped ? lastRow - wy : wy;
          if (radon.ptr<unsigned char>(readRow)[readColumn] > value) {
            greaterNearby = true;
            break;
          }
        }
      }
      if (greaterNearby) row[x] = 0;
    }
  }
}

std::vector<Line> GridFinder::getRadonLinesFrom(const cv::Mat& radon) {
  std::vector<Line> lines;
  const int half = radon.rows / 2;
  for (int r = 0; r < radon.rows; ++r) {
    const unsigned char* row = radon.ptr<unsigned char>(r);
    for (int k = 0; k < radon.cols; ++k) {
      if (row[k] == 0) continue;
      const float difference = static_cast<float>(half - r);
      lines.emplace_back(difference + difference, static_cast<float>(k) * kStepAngle);
    }
  }
  return lines;
}

void GridFinder::drawRadonLines(const std::vector<Line>& lines, cv::Mat& image) {
  for (const Line& line : lines) line.draw(image);
}

std::vector<cv::Point> GridFinder::getAllIntersectionsFrom(const std::vector<Line>& lines,
                                                           cv::Size inside) {
  std::vector<cv::Point> points;
  for (size_t i = 0; i + 1 < lines.size(); ++i) {
    for (size_t j = i + 1; j < lines.size(); ++j) {
      const cv::Point crossing = lines[i].findIntersection(lines[j], inside);
      if (isPoint(crossing, inside)) points.push_back(crossing);
    }
  }
  return points;
}

}  // namespace recognition
