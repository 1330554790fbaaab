/*
 * Classifies a 25 by 25 cell by running two strided convolutions, a fully connected layer and an
 * output layer, then picking the strongest output. The constructor must fill the activation table
 * first, since every layer's sums pass through getSigmoid, which only reads it. runNet keeps its
 * layer values in locals, so the net carries nothing from one cell to the next. The checksum
 * functions stand apart and hash the weight tables.
 */
#include "recognition/NeuralNet.h"

#include <cmath>
#include <cstring>

#include "recognition/Utils.h"

namespace recognition {

int totalFeatureMaps = kLayer2Maps;

namespace {

// Hashes bit patterns, not values, so 0.0 and -0.0 differ. Shifting out the low byte first gives
// the same result whatever the host's byte order.
void hashFloats(std::uint64_t& hash, const float* values, int count) {
  for (int i = 0; i < count; ++i) {
    std::uint32_t bits;
    std::memcpy(&bits, &values[i], sizeof bits);
    for (int byte = 0; byte < 4; ++byte) {
      hash ^= (bits >> (8 * byte)) & 0xffu;
      hash *= 0x100000001b3ull;
    }
  }
}

}  // namespace

WeightTables compiledInWeights() { return {w1, b1, w2, b2, w3, b3, w4, b4}; }

std::uint64_t computeWeightsChecksum(const WeightTables& tables) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  const auto values = tables.inOrder();
  for (size_t t = 0; t < kWeightTableSizes.size(); ++t)
    hashFloats(hash, values[t], kWeightTableSizes[t].values);
  return hash;
}

NeuralNet::NeuralNet(const std::string& prefix) : NeuralNet(prefix, compiledInWeights()) {}

// Only the table pointers are copied, so the arrays must outlive the net.
NeuralNet::NeuralNet(const std::string& /*prefix*/, const WeightTables& tables) : weights(tables) {
  totalFeatureMaps = kLayer2Maps;
  sigArray.resize(kTableSize);
  createSigArray();
}

float NeuralNet::sigmoid(float x) {
  const float minusTwoX = -2.0f * x;
  return static_cast<float>(2.0 / (1.0 + std::exp(static_cast<double>(minusTwoX))) - 1.0);
}

void NeuralNet::createSigArray() {
  for (int i = 0; i < kTableSize; ++i) {
    const float argument = (static_cast<float>(i) - 500.0f) * 0.01f;
    sigArray[i] = sigmoid(argument);
  }
}

// The table spans -5 to 5 in steps of 0.01, and inputs beyond that take the end entries. In
// between the fraction is cut off: 0.257 gives position 525.7 and reads entry 525, the value for
// 0.25.
float NeuralNet::getSigmoid(float x) const {
  const float position = x * 100.0f + 500.0f;
  int index;
  if (!(position >= 0.0f)) {
    index = 0;  // negative, or NaN
  } else if (position > 1000.0f) {
    index = 1000;
  } else {
    index = static_cast<int>(position);
  }
  return sigArray[index];
}

int NeuralNet::runWithCVImage(const cv::Mat& cell) const {
  Rows rows = Utils::CVImageRead(cell, kInputSide);
  return runWithArray(rows);
}

int NeuralNet::runWithArray(Rows& rows) const { return decide(runNet(rows)); }

int NeuralNet::decide(const std::array<float, kOutputs>& outputs) {
  int best = 0;
  for (int o = 1; o < kOutputs; ++o) {
    // The strict comparison keeps the lower index on a tie, which arises for instance when two
    // sums above 5 both read the last table entry.
    if (outputs[o] > outputs[best]) best = o;
  }
  return best == kOutputs - 1 ? 0 : best + 1;
}

std::array<float, kOutputs> NeuralNet::runNet(Rows& a) const {
  for (auto& row : a) {
    // Turns 0 into 1.175 and 1 into -0.1. The rows are overwritten, so passing them in again would
    // map them twice.
    for (float& value : row) value = static_cast<float>(1.175 - 1.275 * static_cast<double>(value));
  }

  // layer1[l][m][b]
  std::vector<float> layer1(kLayer1Side * kLayer1Side * kLayer1Maps);
  for (int l = 0; l < kLayer1Side; ++l) {
    for (int m = 0; m < kLayer1Side; ++m) {
      for (int b = 0; b < kLayer1Maps; ++b) {
        float sum = 0.0f;
        for (int ky = 0; ky < kKernelSide; ++ky) {
          for (int kx = 0; kx < kKernelSide; ++kx) {
            sum += a[kStride * l + ky][kStride * m + kx] *
                   weights.w1[(ky * kKernelSide + kx) * kLayer1Maps + b];
          }
        }
        layer1[(l * kLayer1Side + m) * kLayer1Maps + b] = getSigmoid(sum + weights.b1[b]);
      }
    }
  }

  // layer2[i][j][mm * 10 + k]
  std::vector<float> layer2(kLayer2Values);
  for (int i = 0; i < kLayer2Side; ++i) {
    for (int j = 0; j < kLayer2Side; ++j) {
      for (int mm = 0; mm < kLayer1Maps; ++mm) {
        for (int k = 0; k < kLayer2Kernels; ++k) {
          // Each sum sees a single layer-1 map, and the five maps share the ten kernels and
          // biases. Map 2 with kernel 7 fills map 27.
          float sum = 0.0f;
          for (int ky = 0; ky < kKernelSide; ++ky) {
            for (int kx = 0; kx < kKernelSide; ++kx) {
              sum +=
                  layer1[((kStride * i + ky) * kLayer1Side + kStride * j + kx) * kLayer1Maps + mm] *
                  weights.w2[(ky * kKernelSide + kx) * kLayer2Kernels + k];
            }
          }
          layer2[(i * kLayer2Side + j) * kLayer2Maps + mm * kLayer2Kernels + k] =
              getSigmoid(sum + weights.b2[k]);
        }
      }
    }
  }

  // The hidden units in groups, each unit's sum added up in the same order as
  // alone: the group's sums are independent, so they need not wait on each other.
  constexpr int kUnitGroup = 10;
  // The loop below takes whole groups only; a remainder would make the last one run past the
  // tables and layer3.
  static_assert(kHiddenUnits % kUnitGroup == 0);
  const int unitWeightCount = totalFeatureMaps * kLayer2MapValues;
  std::vector<float> layer3(kHiddenUnits);
  for (int first = 0; first < kHiddenUnits; first += kUnitGroup) {
    const float* groupWeights = &weights.w3[first * unitWeightCount];
    float sums[kUnitGroup] = {};
    for (int map2 = 0; map2 < totalFeatureMaps; ++map2) {
      for (int position = 0; position < kLayer2MapValues; ++position) {
        const float value = layer2[position * kLayer2Maps + map2];
        // Layer 2 is stored with the map fastest, w3 with the position fastest. Map 3 at position
        // 5 is layer2[253] but weight 53 of its unit, and the next unit's weight lies 800 further
        // on.
        const float* unitWeights = groupWeights + map2 * kLayer2MapValues + position;
        for (int g = 0; g < kUnitGroup; ++g) sums[g] += value * unitWeights[g * unitWeightCount];
      }
    }
    for (int g = 0; g < kUnitGroup; ++g)
      layer3[first + g] = getSigmoid(sums[g] + weights.b3[first + g]);
  }

  std::array<float, kOutputs> out{};
  for (int o = 0; o < kOutputs; ++o) {
    float sum = 0.0f;
    for (int u = 0; u < kHiddenUnits; ++u) sum += weights.w4[o * kHiddenUnits + u] * layer3[u];
    out[o] = getSigmoid(sum + weights.b4[o]);
  }
  return out;
}

}  // namespace recognition
