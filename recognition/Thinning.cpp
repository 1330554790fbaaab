// Thinning in two checkerboard subfields. A pixel of the current subfield is
// deleted when the table of its subfield holds true at its neighbour code,
// the neighbours read as they were at the start of the pass.
#include <opencv2/core.hpp>

#include "recognition/GridFinder.h"

namespace recognition {
namespace {

// Neighbours by their counter-clockwise number from east: x1 = east,
// x2 = north-east, ..., x8 = south-east, x9 = x1.
int x(const PixelNeighbours& neighbours, int number) {
  static constexpr PixelNeighbours::Direction kDirections[10] = {
      PixelNeighbours::east,      PixelNeighbours::east,      PixelNeighbours::northEast,
      PixelNeighbours::north,     PixelNeighbours::northWest, PixelNeighbours::west,
      PixelNeighbours::southWest, PixelNeighbours::south,     PixelNeighbours::southEast,
      PixelNeighbours::east};
  return neighbours.flags[kDirections[number]] ? 1 : 0;
}

}  // namespace

bool GridFinder::thinG1(const PixelNeighbours& n) {
  int crossings = 0;
  for (int i = 1; i <= 4; ++i) {
    if (x(n, 2 * i - 1) == 0 && (x(n, 2 * i) == 1 || x(n, 2 * i + 1) == 1)) ++crossings;
  }
  return crossings == 1;
}

bool GridFinder::thinG2(const PixelNeighbours& n) {
  int n1 = 0;
  int n2 = 0;
  for (int k = 1; k <= 4; ++k) {
    n1 += (x(n, 2 * k - 1) | x(n, 2 * k));
    n2 += (x(n, 2 * k) | x(n, 2 * k + 1));
  }
  const int smaller = n1 < n2 ? n1 : n2;
  return smaller >= 2 && smaller <= 3;
}

bool GridFinder::thinG3(const PixelNeighbours& n) {
  return x(n, 3) || x(n, 2) || !x(n, 8) || !x(n, 1);
}

bool GridFinder::thinG3Prime(const PixelNeighbours& n) {
  return x(n, 7) || x(n, 6) || !x(n, 4) || !x(n, 5);
}

bool GridFinder::deleteFromRightSubfield(const PixelNeighbours& n) {
  return thinG1(n) && thinG2(n) && thinG3Prime(n);
}

bool GridFinder::deleteFromLeftSubfield(const PixelNeighbours& n) {
  return thinG1(n) && thinG2(n) && thinG3(n);
}

void GridFinder::makeRightSubfieldTable(std::array<bool, 256>& table) {
  for (int code = 0; code < 256; ++code)
    table[code] = deleteFromRightSubfield(PixelNeighbours(code));
}

void GridFinder::makeLeftSubfieldTable(std::array<bool, 256>& table) {
  for (int code = 0; code < 256; ++code)
    table[code] = deleteFromLeftSubfield(PixelNeighbours(code));
}

void GridFinder::thinImage(cv::Mat& image) {
  CV_Assert(image.type() == CV_8UC1);
  std::array<bool, 256> leftTable{};
  std::array<bool, 256> rightTable{};
  makeLeftSubfieldTable(leftTable);
  makeRightSubfieldTable(rightTable);

  const cv::Rect region = getRoiRectFromImage(image);
  cv::Mat whole = image;
  removeRoi(whole);
  CV_Assert(whole.isContinuous());
  cv::Mat before = whole.clone();
  const int width = whole.cols;

  // One pass over the pixels with x + y of the given parity.
  auto thinSubfield = [&](int parity, const std::array<bool, 256>& table) {
    whole(region).copyTo(before(region));
    bool changed = false;
    for (int y = region.y; y < region.y + region.height; ++y) {
      const unsigned char* previous = before.ptr<unsigned char>(y);
      unsigned char* current = whole.ptr<unsigned char>(y);
      int x = region.x + ((region.x + y + parity) & 1);
      for (; x < region.x + region.width; x += 2) {
        if (previous[x] == 0) continue;
        if (table[PixelNeighbours(before, x + y * width).code]) {
          current[x] = 0;
          changed = true;
        }
      }
    }
    return changed;
  };

  for (;;) {
    const bool rightChanged = thinSubfield(1, rightTable);
    const bool leftChanged = thinSubfield(0, leftTable);
    if (!rightChanged && !leftChanged) break;
  }
}

}  // namespace recognition
