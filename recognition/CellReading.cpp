/*
 * Cuts the rectified grid into 81 cells, decides which show ink and has the network classify
 * those. extractCells works on a clone, stretching the contrast of blocks two cells high before
 * their cells are copied out. readCells walks the result in the same row-major order and leaves
 * cells without ink at 0, with no network run.
 */
#include "recognition/CellReading.h"

#include <cmath>
#include <cstdio>

namespace recognition {

namespace {

void requireGrid(const cv::Mat& image) {
  CV_Assert(image.type() == CV_8UC1 && image.cols == kGridSize && image.rows == kGridSize);
}

}  // namespace

void normaliseBlock(cv::Mat& work, int row, int column) {
  const int top = row * kCellSize;
  // Row 8 has no row below it: top is 440, so the height is min(110, 55) = 55 and the block is a
  // single cell.
  const int height = std::min(2 * kCellSize, work.rows - top);
  cv::Mat block = work(cv::Rect(column * kCellSize, top, kCellSize, height));
  double darkest = 0.0;
  double brightest = 0.0;
  cv::minMaxLoc(block, &darkest, &brightest);
  unsigned char lookup[256] = {};
  if (brightest > darkest) {
    const double range = brightest - darkest;
    // With darkest 50 and brightest 200, a pixel of 100 becomes 50 * 255 / 150 = 85.
    for (int p = static_cast<int>(darkest); p <= static_cast<int>(brightest); ++p) {
      lookup[p] = static_cast<unsigned char>(std::lrint((p - darkest) * 255.0 / range));
    }
  }
  for (int y = 0; y < block.rows; ++y) {
    unsigned char* pixels = block.ptr<unsigned char>(y);
    for (int x = 0; x < block.cols; ++x) pixels[x] = lookup[pixels[x]];
  }
}

// The margins leave a 35x35 window, which keeps grid lines along the cell's edge from counting as
// ink. A darkest value of exactly 160 is not ink.
bool cellShowsInk(const cv::Mat& work, int row, int column) {
  const cv::Rect window(column * kCellSize + kInkMargin, row * kCellSize + kInkMargin,
                        kCellSize - 2 * kInkMargin, kCellSize - 2 * kInkMargin);
  double darkest = 0.0;
  cv::minMaxLoc(work(window), &darkest, nullptr);
  return darkest < kInkThreshold;
}

std::vector<CellImage> extractCells(const cv::Mat& rectified) {
  requireGrid(rectified);
  cv::Mat work = rectified.clone();
  std::vector<CellImage> cells;
  cells.reserve(kGridCells * kGridCells);
  for (int row = 0; row < kGridCells; ++row) {
    for (int column = 0; column < kGridCells; ++column) {
      // An even row's block includes the odd row below, so row 1 is already stretched when the
      // loop reaches it. Stretching there again would change its pixels twice and mix in row 2.
      if (row % 2 == 0) normaliseBlock(work, row, column);
      CellImage cell;
      cell.row = row;
      cell.column = column;
      cell.pixels =
          work(cv::Rect(column * kCellSize, row * kCellSize, kCellSize, kCellSize)).clone();
      cell.showsInk = cellShowsInk(work, row, column);
      cells.push_back(std::move(cell));
    }
  }
  return cells;
}

CellReadout readCells(const cv::Mat& rectified, const NeuralNet& net,
                      const std::function<void(int row, int column, int value)>& onCell) {
  CellReadout readout;
  for (const CellImage& cell : extractCells(rectified)) {
    int value = 0;
    if (cell.showsInk) {
      value = net.runWithCVImage(cell.pixels);
      ++readout.analysed;
      if (value == 8) ++readout.readAsEight;
    }
    readout.values[cell.row * kGridCells + cell.column] = value;
    // Cells without ink are reported too, with value 0.
    if (onCell) onCell(cell.row, cell.column, value);
  }
  return readout;
}

std::string cellDebugText(const std::array<int, 81>& values) {
  std::string text = "\n";
  char number[16];
  for (int row = 0; row < kGridCells; ++row) {
    for (int column = 0; column < kGridCells; ++column) {
      if (column == 3 || column == 6) text += "| ";
      std::snprintf(number, sizeof number, "%d ", values[row * kGridCells + column]);
      text += number;
    }
    text += "\n";
    if (row == 2 || row == 5) text += "---------------------\n";
  }
  return text;
}

}  // namespace recognition
