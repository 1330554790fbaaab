#pragma once
// The classifier's network in trainable form: the same shapes and index orders
// as the compiled-in tables, tanh computed exactly, a hand-written backward pass,
// softmax cross-entropy on 4 x the tanh outputs, and Adam.
#include <array>
#include <cstdint>
#include <vector>

#include "recognition/NeuralNet.h"
#include "recognition/NeuralNetShape.h"

namespace training {

using recognition::kInputSide;
using recognition::kInputValues;
constexpr int kClasses = recognition::kOutputs;
constexpr float kLogitScale = 4.0f;

// Offsets of the eight tables in one flat parameter vector, in checksum order.
constexpr int kW1 = recognition::weightTableOffset(recognition::WeightTable::W1);
constexpr int kB1 = recognition::weightTableOffset(recognition::WeightTable::B1);
constexpr int kW2 = recognition::weightTableOffset(recognition::WeightTable::W2);
constexpr int kB2 = recognition::weightTableOffset(recognition::WeightTable::B2);
constexpr int kW3 = recognition::weightTableOffset(recognition::WeightTable::W3);
constexpr int kB3 = recognition::weightTableOffset(recognition::WeightTable::B3);
constexpr int kW4 = recognition::weightTableOffset(recognition::WeightTable::W4);
constexpr int kB4 = recognition::weightTableOffset(recognition::WeightTable::B4);
constexpr int kParameterCount = recognition::kWeightValues;

using Parameters = std::vector<float>;  // kParameterCount values

recognition::WeightTables weightTables(const Parameters& parameters);

// Fan-in scaled uniform initialisation.
Parameters initialParameters(std::uint64_t seed);

// Activations of one forward pass, kept for the backward pass.
struct Activations {
  std::array<float, kInputValues> input;  // mapped: 1.175 - 1.275 v
  std::array<float, recognition::kLayer1Side * recognition::kLayer1Side * recognition::kLayer1Maps>
      layer1;                                            // [l][m][b]
  std::array<float, recognition::kLayer2Values> layer2;  // [map2][y * 4 + x] (w3's row order)
  std::array<float, recognition::kHiddenUnits> layer3;
  std::array<float, kClasses> output;  // tanh outputs
};

// values: 25x25 row-major in 0..1 (pixel / 255).
void forward(const Parameters& parameters, const float* values, Activations& activations);

// Softmax cross-entropy of kLogitScale x output against label; adds the
// gradient to `gradient` (kParameterCount values) and returns the loss.
double backward(const Parameters& parameters, const Activations& activations, int label,
                float* gradient);

int predictedClass(const Activations& activations);  // first maximum

class AdamOptimiser {
 public:
  explicit AdamOptimiser(int count);
  // Updates parameters [begin, end) with the batch's averaged gradient; step counts from 1.
  void update(Parameters& parameters, const float* gradient, int begin, int end, float learningRate,
              int step);

 private:
  std::vector<float> firstMoment;
  std::vector<float> secondMoment;
};

}  // namespace training
