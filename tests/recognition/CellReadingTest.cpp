// The cell loop: block normalisation, the ink test, and what reaches the classifier.
#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include "recognition/CellReading.h"

namespace recognition {
namespace {

cv::Mat paper(int value = 255) { return cv::Mat(kGridSize, kGridSize, CV_8UC1, cv::Scalar(value)); }

cv::Rect cellRect(int row, int column) {
  return {column * kCellSize, row * kCellSize, kCellSize, kCellSize};
}

TEST(CellReadingNormalisation, StretchesTheCellAndTheOneBelowWithRounding) {
  cv::Mat work = paper(150);
  work.at<unsigned char>(0, 0) = 50;      // block (0, 0): rows 0..109 of columns 0..54
  work.at<unsigned char>(109, 54) = 250;  // inside the same block, in the cell below
  work.at<unsigned char>(60, 20) = 100;   // (100 - 50) * 255 / 200 = 63.75 -> 64
  work.at<unsigned char>(110, 0) = 10;    // outside the block: untouched
  normaliseBlock(work, 0, 0);
  EXPECT_EQ(work.at<unsigned char>(0, 0), 0);
  EXPECT_EQ(work.at<unsigned char>(109, 54), 255);
  EXPECT_EQ(work.at<unsigned char>(60, 20), 64);
  EXPECT_EQ(work.at<unsigned char>(5, 5), 128);  // 127.5 rounds to even
  EXPECT_EQ(work.at<unsigned char>(110, 0), 10);
  EXPECT_EQ(work.at<unsigned char>(0, 55), 150);

  cv::Mat constant = paper(180);
  normaliseBlock(constant, 2, 3);
  EXPECT_EQ(cv::countNonZero(constant(cv::Rect(165, 110, 55, 110))), 0);
  EXPECT_EQ(constant.at<unsigned char>(109, 165), 180);
  EXPECT_EQ(constant.at<unsigned char>(220, 165), 180);
}

TEST(CellReadingNormalisation, LastRowsBlockIsOneCellHigh) {
  cv::Mat work = paper(200);
  work.at<unsigned char>(440, 0) = 100;
  work.at<unsigned char>(439, 0) = 0;  // row 7: not part of row 8's block
  normaliseBlock(work, 8, 0);
  EXPECT_EQ(work.at<unsigned char>(440, 0), 0);
  EXPECT_EQ(work.at<unsigned char>(494, 54), 255);
  EXPECT_EQ(work.at<unsigned char>(439, 0), 0);
  EXPECT_EQ(work.at<unsigned char>(439, 1), 200);
}

TEST(CellReadingInk, OnlyTheWindowCountsAndTheThresholdIsStrict) {
  const struct {
    cv::Point at;  // inside cell (0, 0)
    int value;
    bool ink;
  } cases[] = {
      {{27, 27}, 159, true}, {{27, 27}, 160, false}, {{10, 10}, 0, true}, {{44, 44}, 0, true},
      {{9, 27}, 0, false},   {{27, 45}, 0, false},   {{0, 0}, 0, false},  {{54, 54}, 0, false},
  };
  for (const auto& c : cases) {
    cv::Mat work = paper();
    work.at<unsigned char>(c.at) = static_cast<unsigned char>(c.value);
    EXPECT_EQ(cellShowsInk(work, 0, 0), c.ink) << c.at << " = " << c.value;
  }
}

TEST(CellReadingExtraction, AFaintDigitBesideAGridLineShowsInk) {
  // The grid line sets the block's black point; the digit's darkest 150 stretches
  // to 153 against paper at 250.
  cv::Mat grid = paper(250);
  grid(cv::Rect(cellRect(2, 3).x, cellRect(2, 3).y, 3, kCellSize)).setTo(0);
  grid(cv::Rect(cellRect(2, 3).x + 22, cellRect(2, 3).y + 15, 8, 25)).setTo(150);
  const std::vector<CellImage> cells = extractCells(grid);
  EXPECT_TRUE(cells[2 * 9 + 3].showsInk);
  EXPECT_EQ(cells[2 * 9 + 3].pixels.at<unsigned char>(27, 25), 153);
  EXPECT_FALSE(cells[3 * 9 + 3].showsInk);  // the paper below it
}

TEST(CellReadingExtraction, OddRowsUseTheBlockStretchedForTheRowAbove) {
  cv::Mat grid = paper(250);
  // Block (0, 4) spans 100..250 once row 0 holds a 100; row 1's 180 then becomes 136: ink.
  grid.at<unsigned char>(cellRect(0, 4).tl() + cv::Point(2, 2)) = 100;
  grid.at<unsigned char>(cellRect(1, 4).tl() + cv::Point(27, 27)) = 180;
  // A border-only mark (a grid line) shows no ink but reaches the classifier's image.
  grid(cv::Rect(cellRect(4, 6).x, cellRect(4, 6).y, 3, kCellSize)).setTo(0);
  const std::vector<CellImage> cells = extractCells(grid);
  ASSERT_EQ(cells.size(), 81u);
  const cv::Mat untouched = grid.clone();
  EXPECT_TRUE(cells[1 * 9 + 4].showsInk);
  EXPECT_EQ(cells[1 * 9 + 4].pixels.at<unsigned char>(27, 27), 136);
  EXPECT_FALSE(cells[0 * 9 + 4].showsInk);
  EXPECT_FALSE(cells[4 * 9 + 6].showsInk);
  EXPECT_EQ(cells[4 * 9 + 6].pixels.at<unsigned char>(10, 1), 0);
  EXPECT_EQ(cells[4 * 9 + 6].pixels.at<unsigned char>(10, 30), 255);
  for (int i = 0; i < 81; ++i) {
    EXPECT_EQ(cells[i].row, i / 9);
    EXPECT_EQ(cells[i].column, i % 9);
    EXPECT_EQ(cells[i].pixels.size(), cv::Size(55, 55));
  }
  EXPECT_EQ(cv::norm(grid, untouched, cv::NORM_INF), 0.0);  // the caller's grid is not changed
}

TEST(CellReadingLoop, UniformGreyGridReadsEightEverywhere) {
  // Every block is constant, becomes black, shows ink and is classified as a black cell.
  const NeuralNet net("");
  std::vector<int> order;
  const CellReadout readout = readCells(paper(128), net, [&](int row, int column, int value) {
    order.push_back(row * 9 + column);
    EXPECT_EQ(value, 8);
  });
  EXPECT_EQ(readout.analysed, 81);
  EXPECT_EQ(readout.readAsEight, 81);
  ASSERT_EQ(order.size(), 81u);
  for (int i = 0; i < 81; ++i) EXPECT_EQ(order[i], i);
}

TEST(CellReadingLoop, BlankPaperClassifiesNothing) {
  const NeuralNet net("");
  cv::Mat grid = paper(255);
  // A dot in each block's border keeps the stretch from turning the white black.
  for (int row = 0; row < 9; row += 2) {
    for (int column = 0; column < 9; ++column)
      grid.at<unsigned char>(cellRect(row, column).tl()) = 0;
  }
  const CellReadout readout = readCells(grid, net);
  EXPECT_EQ(readout.analysed, 0);
  for (int value : readout.values) EXPECT_EQ(value, 0);
}

TEST(CellReadingText, NineLinesWithBoxSeparators) {
  std::array<int, 81> values{};
  for (int i = 0; i < 81; ++i) values[i] = (i % 10);
  const std::string text = cellDebugText(values);
  const std::string expected =
      "\n"
      "0 1 2 | 3 4 5 | 6 7 8 \n"
      "9 0 1 | 2 3 4 | 5 6 7 \n"
      "8 9 0 | 1 2 3 | 4 5 6 \n"
      "---------------------\n"
      "7 8 9 | 0 1 2 | 3 4 5 \n"
      "6 7 8 | 9 0 1 | 2 3 4 \n"
      "5 6 7 | 8 9 0 | 1 2 3 \n"
      "---------------------\n"
      "4 5 6 | 7 8 9 | 0 1 2 \n"
      "3 4 5 | 6 7 8 | 9 0 1 \n"
      "2 3 4 | 5 6 7 | 8 9 0 \n";
  EXPECT_EQ(text, expected);
}

}  // namespace
}  // namespace recognition
