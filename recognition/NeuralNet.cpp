#include "recognition/NeuralNet.h"

#include <cmath>
#include <cstring>

#include "recognition/Utils.h"

namespace recognition {

int totalFeatureMaps = 50;

namespace {

constexpr int kLayer1Size = 11;
constexpr int kLayer1Maps = 5;
constexpr int kLayer2Size = 4;
constexpr int kLayer2Kernels = 10;
constexpr int kKernel = 5;
constexpr int kHiddenUnits = 100;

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
  hashFloats(hash, tables.w1, 125);
  hashFloats(hash, tables.b1, 5);
  hashFloats(hash, tables.w2, 250);
  hashFloats(hash, tables.b2, 10);
  hashFloats(hash, tables.w3, 80000);
  hashFloats(hash, tables.b3, 100);
  hashFloats(hash, tables.w4, 1000);
  hashFloats(hash, tables.b4, 10);
  return hash;
}

NeuralNet::NeuralNet(const std::string& prefix) : NeuralNet(prefix, compiledInWeights()) {}

NeuralNet::NeuralNet(const std::string& /*prefix*/, const WeightTables& tables) : weights(tables) {
  totalFeatureMaps = 50;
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
  Rows rows = Utils::CVImageRead(cell, kInputSize);
  return runWithArray(rows);
}

int NeuralNet::runWithArray(Rows& rows) const { return decide(runNet(rows)); }

int NeuralNet::decide(const std::array<float, kOutputs>& outputs) {
  int best = 0;
  for (int o = 1; o < kOutputs; ++o) {
    if (outputs[o] > outputs[best]) best = o;
  }
  return best == kOutputs - 1 ? 0 : best + 1;
}

std::array<float, NeuralNet::kOutputs> NeuralNet::runNet(Rows& a) const {
  for (auto& row : a) {
    for (float& value : row) value = static_cast<float>(1.175 - 1.275 * static_cast<double>(value));
  }

  // layer1[l][m][b]
  std::vector<float> layer1(kLayer1Size * kLayer1Size * kLayer1Maps);
  for (int l = 0; l < kLayer1Size; ++l) {
    for (int m = 0; m < kLayer1Size; ++m) {
      for (int b = 0; b < kLayer1Maps; ++b) {
        float sum = 0.0f;
        for (int ky = 0; ky < kKernel; ++ky) {
          for (int kx = 0; kx < kKernel; ++kx) {
            sum += a[2 * l + ky][2 * m + kx] * weights.w1[(ky * kKernel + kx) * kLayer1Maps + b];
          }
        }
        layer1[(l * kLayer1Size + m) * kLayer1Maps + b] = getSigmoid(sum + weights.b1[b]);
      }
    }
  }

  // layer2[i][j][mm * 10 + k]
  const int layer2Maps = kLayer1Maps * kLayer2Kernels;
  std::vector<float> layer2(kLayer2Size * kLayer2Size * layer2Maps);
  for (int i = 0; i < kLayer2Size; ++i) {
    for (int j = 0; j < kLayer2Size; ++j) {
      for (int mm = 0; mm < kLayer1Maps; ++mm) {
        for (int k = 0; k < kLayer2Kernels; ++k) {
          float sum = 0.0f;
          for (int ky = 0; ky < kKernel; ++ky) {
            for (int kx = 0; kx < kKernel; ++kx) {
              sum += layer1[((2 * i + ky) * kLayer1Size + 2 * j + kx) * kLayer1Maps + mm] *
                     weights.w2[(ky * kKernel + kx) * kLayer2Kernels + k];
            }
          }
          layer2[(i * kLayer2Size + j) * layer2Maps + mm * kLayer2Kernels + k] =
              getSigmoid(sum + weights.b2[k]);
        }
      }
    }
  }

  std::vector<float> layer3(kHiddenUnits);
  const int cellsPerMap = kLayer2Size * kLayer2Size;
  for (int u = 0; u < kHiddenUnits; ++u) {
    const float* unitWeights = &weights.w3[u * totalFeatureMaps * cellsPerMap];
    float sum = 0.0f;
    for (int map2 = 0; map2 < totalFeatureMaps; ++map2) {
      for (int position = 0; position < cellsPerMap; ++position) {
        sum += layer2[position * layer2Maps + map2] * unitWeights[map2 * cellsPerMap + position];
      }
    }
    layer3[u] = getSigmoid(sum + weights.b3[u]);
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
