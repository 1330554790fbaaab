#pragma once
// The digit classifier: a small convolutional network with compiled-in weights.
//
// Shapes (single precision throughout):
//   input 25x25 -> layer 1: 5 maps 11x11 (5x5 kernels, stride 2)
//               -> layer 2: 50 maps 4x4, map = layer-1 map * 10 + kernel
//                  (10 kernels, 5x5, stride 2, each applied to each layer-1 map)
//               -> layer 3: 100 units over the 50 * 16 layer-2 values
//               -> output: 10 values; 0..8 are the digits 1..9, 9 is "no digit".
// Every layer uses the same activation: tanh looked up in a 1001-entry table.
#include <array>
#include <cstdint>
#include <opencv2/core.hpp>
#include <string>
#include <vector>

namespace recognition {

// Number of second-layer maps; every initialiser sets it to 50.
extern int totalFeatureMaps;

// Weight tables, row-major, last index fastest (defined in NeuralNetWeights.cpp).
extern const float w1[125];    // [ky 0..4][kx 0..4][map 0..4]
extern const float b1[5];      // [map]
extern const float w2[250];    // [ky 0..4][kx 0..4][kernel 0..9]
extern const float b2[10];     // [kernel]
extern const float w3[80000];  // [unit 0..99][map2 0..49][y * 4 + x]
extern const float b3[100];    // [unit]
extern const float w4[1000];   // [output 0..9][unit 0..99]
extern const float b4[10];     // [output]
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
};
WeightTables compiledInWeights();
std::uint64_t computeWeightsChecksum(const WeightTables& tables = compiledInWeights());

class NeuralNet {
 public:
  static constexpr int kInputSize = 25;
  static constexpr int kOutputs = 10;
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
