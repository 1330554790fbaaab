// The classifier's table, lookup, input mapping, decision rule and cell reader,
// and the committed weights.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <opencv2/core.hpp>

#include "recognition/NeuralNet.h"
#include "recognition/Utils.h"

namespace recognition {
namespace {

using Rows = NeuralNet::Rows;

Rows constantRows(float value) { return Rows(25, std::vector<float>(25, value)); }

TEST(ClassifierTable, HoldsTanhFromMinusFiveToFiveInHundredths) {
  const NeuralNet net("unused-prefix-");
  const std::vector<float>& table = net.activationTable();
  ASSERT_EQ(table.size(), 1001u);
  EXPECT_EQ(totalFeatureMaps, 50);
  for (int i = 0; i <= 1000; i += 50) {
    EXPECT_NEAR(table[i], std::tanh((i - 500) * 0.01), 2e-7) << "entry " << i;
  }
  EXPECT_EQ(table[500], 0.0f);
  EXPECT_FLOAT_EQ(NeuralNet::sigmoid(0.5f), static_cast<float>(std::tanh(0.5)));
}

TEST(ClassifierTable, LookupRoundsDownAndClamps) {
  const NeuralNet net("");
  const std::vector<float>& table = net.activationTable();
  const struct {
    float x;
    int entry;
  } cases[] = {
      {0.0f, 500},    {-0.004f, 499}, {0.004f, 500}, {0.019f, 501}, {-0.019f, 498},
      {1.2345f, 623}, {4.999f, 999},  {5.0f, 1000},  {7.5f, 1000},  {1e30f, 1000},
      {-5.0f, 0},     {-5.2f, 0},     {-1e30f, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(net.getSigmoid(c.x), table[c.entry]) << "x = " << c.x;
  EXPECT_EQ(net.getSigmoid(std::numeric_limits<float>::quiet_NaN()), table[0]);
}

TEST(ClassifierDecision, FirstMaximumWinsAndIndexNineMeansNoDigit) {
  const struct {
    std::array<float, 10> outputs;
    int answer;
  } cases[] = {
      {{-1, -1, -1, -1, -1, -1, -1, -1, -1, 0.9f}, 0},
      {{-1, -1, -1, 0.8f, -1, -1, -1, -1, -1, -1}, 4},
      {{0.9f, -1, -1, -1, -1, -1, -1, -1, 0.95f, -1}, 9},
      {{-1, -1, -1, -1, 0.7f, -1, -1, -1, -1, 0.7f}, 5},  // tie with "no digit": the digit
      {{0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f}, 1},
      {{-1, 0.6f, -1, -1, -1, -1, 0.6f, -1, -1, -1}, 2},
  };
  for (const auto& c : cases) EXPECT_EQ(NeuralNet::decide(c.outputs), c.answer);
}

TEST(ClassifierNetwork, EachTableIsIndexedAsItsLayerReadsIt) {
  // One path through the net: input (9, 11) -> layer-1 map 2 at (4, 4) via kernel tap (1, 3)
  // -> layer-2 kernel 7 at tap (2, 0): map 2 * 10 + 7 = 27 at (1, 2), position 1 * 4 + 2
  // -> hidden unit 42 -> output 5 (the digit 6). Every other weight is 0.
  std::vector<float> w1(kW1Values), b1(kB1Values), w2(kW2Values), b2(kB2Values), w3(kW3Values),
      b3(kB3Values), w4(kW4Values), b4(kB4Values);
  w1[(1 * 5 + 3) * 5 + 2] = 1.0f;
  b1[2] = 0.25f;
  w2[(2 * 5 + 0) * 10 + 7] = 1.0f;
  b2[7] = 0.5f;
  w3[(42 * 50 + 27) * 16 + 1 * 4 + 2] = 1.0f;
  b3[42] = -0.2f;
  w4[5 * 100 + 42] = 1.0f;
  b4[5] = 0.1f;
  const NeuralNet net(
      "", {w1.data(), b1.data(), w2.data(), b2.data(), w3.data(), b3.data(), w4.data(), b4.data()});
  const auto act = [&](float x) { return net.getSigmoid(x); };
  const float black = 1.175f, white = static_cast<float>(1.175 - 1.275);
  const struct {
    int y, x;      // the one black input pixel on white
    float onPath;  // the mapped input value that the path reads
  } cases[] = {{9, 11, black}, {11, 9, white}, {9, 12, white}, {10, 11, white}};
  for (const auto& c : cases) {
    Rows rows = constantRows(1.0f);
    rows[c.y][c.x] = 0.0f;
    const std::array<float, 10> out = net.runNet(rows);
    const float expected = act(act(act(act(c.onPath + 0.25f) + 0.5f) - 0.2f) + 0.1f);
    for (int o = 0; o < 10; ++o) {
      EXPECT_EQ(out[o], o == 5 ? expected : act(0.0f))
          << "pixel (" << c.y << ", " << c.x << "), output " << o;
    }
  }
  Rows rows = constantRows(1.0f);
  rows[9][11] = 0.0f;
  EXPECT_EQ(net.runWithArray(rows), 6);
}

TEST(ClassifierInput, WhiteAndBlackAreMappedInPlace) {
  const NeuralNet net("");
  for (const auto& [value, mapped] : {std::pair{1.0f, -0.1f}, std::pair{0.0f, 1.175f}}) {
    Rows rows = constantRows(value);
    const int answer = net.runWithArray(rows);
    EXPECT_GE(answer, 0);
    EXPECT_LE(answer, 9);
    for (const auto& row : rows) {
      for (float v : row) ASSERT_EQ(v, static_cast<float>(1.175 - 1.275 * value));
    }
    EXPECT_NEAR(rows[12][12], mapped, 1e-6);
  }
}

TEST(ClassifierInput, CellsOfAnySizeAreResizedTo25WithAlignedPixelCentres) {
  // Left half black, right half white: at a factor of 2 only column 12 straddles the edge.
  cv::Mat halves(50, 50, CV_8UC1, cv::Scalar(0));
  halves(cv::Rect(25, 0, 25, 50)).setTo(255);
  const Utils::Array2 rows = Utils::CVImageRead(halves, 25);
  ASSERT_EQ(rows.size(), 25u);
  for (const auto& row : rows) {
    ASSERT_EQ(row.size(), 25u);
    for (int x = 0; x < 12; ++x) EXPECT_EQ(row[x], 0.0f);
    EXPECT_NEAR(row[12], 0.5f, 1.0f / 255);
    for (int x = 13; x < 25; ++x) EXPECT_EQ(row[x], 1.0f);
  }
  // A 55x55 cell, black left of column 27: column d samples (d + 0.5) * 2.2 - 0.5, so column 11
  // (at 24.8) is black and column 12 (at 27.0) white; no column mixes them, as an area average
  // would.
  cv::Mat cell(55, 55, CV_8UC1, cv::Scalar(255));
  cell(cv::Rect(0, 0, 27, 55)).setTo(0);
  for (const auto& row : Utils::CVImageRead(cell, 25)) {
    for (int x = 0; x < 25; ++x) ASSERT_EQ(row[x], x < 12 ? 0.0f : 1.0f) << "column " << x;
  }
  // A constant cell keeps its value at every size; values are pixel / 255 in double, stored in
  // single.
  for (const cv::Size size :
       {cv::Size(55, 55), cv::Size(25, 25), cv::Size(17, 40), cv::Size(90, 70)}) {
    const Utils::Array2 grey = Utils::CVImageRead(cv::Mat(size, CV_8UC1, cv::Scalar(200)), 25);
    ASSERT_EQ(grey.size(), 25u);
    for (const auto& row : grey) {
      ASSERT_EQ(row.size(), 25u);
      for (float v : row) ASSERT_EQ(v, static_cast<float>(200 * (1.0 / 255.0)));
    }
  }
}

TEST(ClassifierWeights, ChecksumMatchesTheCommittedValues) {
  EXPECT_EQ(computeWeightsChecksum(), weightsChecksum);
}

TEST(ClassifierWeights, BlackCellReadsEight) {
  // A black rectification then reads 8 everywhere, which the recognition job rejects.
  const NeuralNet net("");
  EXPECT_EQ(net.runWithCVImage(cv::Mat(55, 55, CV_8UC1, cv::Scalar(0))), 8);
}

}  // namespace
}  // namespace recognition
