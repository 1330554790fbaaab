#pragma once
// The digit classifier: a small convolutional network with compiled-in weights,
// shaped as NeuralNetShape.h draws it. Every layer uses the same activation:
// tanh looked up in a 1001-entry table.
#include <array>
#include <cstdint>
#include <opencv2/core.hpp>
#include <string>
#include <vector>

#include "recognition/NeuralNetShape.h"

namespace recognition {

// Number of second-layer maps; every initialiser sets it to kLayer2Maps (50).
extern int totalFeatureMaps;

// Weight tables, row-major, last index fastest (defined in NeuralNetWeights.cpp).
extern const float w1[kW1Values];  // [ky 0..4][kx 0..4][map 0..4]
extern const float b1[kB1Values];  // [map]
extern const float w2[kW2Values];  // [ky 0..4][kx 0..4][kernel 0..9]
extern const float b2[kB2Values];  // [kernel]
extern const float w3[kW3Values];  // [unit 0..99][map2 0..49][y * 4 + x]
extern const float b3[kB3Values];  // [unit]
extern const float w4[kW4Values];  // [output 0..9][unit 0..99]
extern const float b4[kB4Values];  // [output]
// FNV-1a 64 over the little-endian bytes of w1, b1, w2, b2, w3, b3, w4, b4.
extern const std::uint64_t weightsChecksum;

// A set of the eight tables; the compiled-in one unless a trainer supplies its own.
struct WeightTables {
  const float* w1;
  const float* b1;
  const float* w2;
  const float* b2;
  const float* w3;
  const float* b3;
  const float* w4;
  const float* b4;

  // In the order of kWeightTableSizes.
  std::array<const float*, kWeightTableSizes.size()> inOrder() const {
    return {w1, b1, w2, b2, w3, b3, w4, b4};
  }
};
WeightTables compiledInWeights();
std::uint64_t computeWeightsChecksum(const WeightTables& tables = compiledInWeights());

class NeuralNet {
 public:
  static constexpr int kTableSize = 1001;
  using Rows = std::vector<std::vector<float>>;

  // The prefix is accepted and not used: nothing is read from files.
  explicit NeuralNet(const std::string& prefix);
  // The same net over other tables (the trainer checks its candidates with it).
  NeuralNet(const std::string& prefix, const WeightTables& tables);

  // tanh(x) as 2 / (1 + e^(-2x)) - 1: -2x in single precision, the rest in double.
  static float sigmoid(float x);
  void createSigArray();
  // Table lookup: index = trunc(x * 100 + 500) in single precision, clamped to 0..1000.
  float getSigmoid(float x) const;

  // A one-channel 8-bit cell of any size; answers 0 (no digit) or 1..9.
  int runWithCVImage(const cv::Mat& cell) const;
  // 25 rows of 25 values in 0..1; the rows are left holding the mapped input.
  int runWithArray(Rows& rows) const;
  // Maps the rows in place and returns the ten outputs.
  std::array<float, kOutputs> runNet(Rows& rows) const;

  // The first maximum wins: index 9 answers 0, index d answers d + 1.
  static int decide(const std::array<float, kOutputs>& outputs);

  const std::vector<float>& activationTable() const { return sigArray; }

 private:
  WeightTables weights;
  std::vector<float> sigArray;
};

}  // namespace recognition
