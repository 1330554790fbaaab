#pragma once
// The classifier's network in trainable form: the same shapes and index orders
// as the compiled-in tables, tanh computed exactly, a hand-written backward pass,
// softmax cross-entropy on 4 x the tanh outputs, and Adam.
#include <array>
#include <cstdint>
#include <vector>

#include "recognition/NeuralNet.h"

namespace training {

constexpr int kInputSide = 25;
constexpr int kInputValues = kInputSide * kInputSide;
constexpr int kClasses = 10;
constexpr float kLogitScale = 4.0f;

// Offsets of the eight tables in one flat parameter vector, in checksum order.
enum : int {
  kW1 = 0,
  kB1 = kW1 + 125,
  kW2 = kB1 + 5,
  kB2 = kW2 + 250,
  kW3 = kB2 + 10,
  kB3 = kW3 + 80000,
  kW4 = kB3 + 100,
  kB4 = kW4 + 1000,
  kParameterCount = kB4 + 10,
};

using Parameters = std::vector<float>;  // kParameterCount values

recognition::WeightTables weightTables(const Parameters& parameters);

// Fan-in scaled uniform initialisation.
Parameters initialParameters(std::uint64_t seed);

// Activations of one forward pass, kept for the backward pass.
struct Activations {
  std::array<float, kInputValues> input;  // mapped: 1.175 - 1.275 v
  std::array<float, 11 * 11 * 5> layer1;  // [l][m][b]
  std::array<float, 50 * 16> layer2;      // [map2][y * 4 + x] (the order of w3's rows)
  std::array<float, 100> layer3;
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
