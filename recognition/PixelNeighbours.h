#pragma once
// The eight neighbours of one pixel as flags; bit k of `code` is flag k.
//
//   0 NW | 1 N | 2 NE
//   7 W  |  .  | 3 E
//   6 SW | 5 S | 4 SE
#include <array>
#include <opencv2/core.hpp>

namespace recognition {

struct PixelNeighbours {
  enum Direction { northWest, north, northEast, east, southEast, south, southWest, west };

  std::array<bool, 8> flags{};
  int code = 0;

  // From a continuous one-channel image and a linear position p = x + y * width.
  // Neighbours are taken by linear position (west of column 0 is the last pixel
  // of the row above); positions outside the buffer read as clear.
  PixelNeighbours(const cv::Mat& image, int position) {
    const int width = image.cols;
    const int size = image.cols * image.rows;
    const int offsets[8] = {-1 - width, -width, 1 - width, 1, 1 + width, width, -1 + width, -1};
    const unsigned char* pixels = image.data;
    for (int k = 0; k < 8; ++k) {
      const int neighbour = position + offsets[k];
      flags[k] = neighbour >= 0 && neighbour < size && pixels[neighbour] != 0;
      code += flags[k] ? (1 << k) : 0;
    }
  }

  explicit PixelNeighbours(int fromCode) : code(fromCode) {
    for (int k = 0; k < 8; ++k) flags[k] = ((fromCode >> k) & 1) != 0;
  }
};

}  // namespace recognition
