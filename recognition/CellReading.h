#pragma once
// The recognition job's cell loop: block normalisation, ink test and
// classification of the 81 cells of the rectified 495x495 grey grid.
#include <array>
#include <functional>
#include <opencv2/core.hpp>
#include <string>
#include <vector>

#include "recognition/NeuralNet.h"

namespace recognition {

constexpr int kGridCells = 9;
constexpr int kCellSize = 55;
constexpr int kGridSize = kGridCells * kCellSize;  // 495
constexpr int kInkMargin = 10;  // ink window: the cell less 10 pixels on every side
// Ink when the window's darkest value is below this. The block's stretch takes
// its black point from a grid line, so the darkest value of a faint printed
// digit often lies between 100 and 160; blank cells that pass reach the
// classifier, which answers "no digit" for paper. A fixed threshold rather than
// one relative to the block's paper: it reads as many photos, sends fewer blank
// cells to the classifier, matches the cells the weights were trained on, and a
// constant block (stretched to black) still shows ink.
constexpr int kInkThreshold = 160;

// One cell as the classifier sees it.
struct CellImage {
  int row = 0;
  int column = 0;
  cv::Mat pixels;  // 55x55, one channel, a copy of the normalised work image
  bool showsInk = false;
};

// Stretches the block of (row, column) in place: the cell and the one below it
// (clipped to the image), (p - min) * 255 / (max - min) rounded; a constant block becomes 0.
void normaliseBlock(cv::Mat& work, int row, int column);

// True when the darkest pixel of the cell's ink window is below the threshold.
bool cellShowsInk(const cv::Mat& work, int row, int column);

// The 81 cells in row-major order, cut from a normalised copy of the rectified grid
// (495x495, one channel, 8 bits; not changed).
std::vector<CellImage> extractCells(const cv::Mat& rectified);

struct CellReadout {
  std::array<int, 81> values{};  // row-major; 0 for no digit, else 1..9
  int analysed = 0;              // cells that showed ink and were classified
  int readAsEight = 0;           // cells read as 8
};

// Reads the 81 cells; onCell, when given, is called after each cell in loop order.
CellReadout readCells(const cv::Mat& rectified, const NeuralNet& net,
                      const std::function<void(int row, int column, int value)>& onCell = {});

// The job's debug text: "\n", then nine lines of nine "%d " values with "| " before
// columns 3 and 6 and a line of 21 dashes after rows 2 and 5.
std::string cellDebugText(const std::array<int, 81>& values);

}  // namespace recognition
