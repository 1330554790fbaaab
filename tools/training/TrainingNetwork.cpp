/*
 * Runs, differentiates and trains a small tanh network whose weights and biases all lie in one
 * flat vector, addressed through table offsets. The forward pass takes an image through two
 * strided convolutions and two fully connected layers and keeps the result of each stage. The
 * backward pass reads those stored results, so it needs the same parameters that produced them,
 * and adds one sample's gradient to the caller's buffer. The optimiser then turns the averaged
 * gradient into a parameter step, using running moments it keeps between calls.
 */
#include "tools/training/TrainingNetwork.h"

#include <cmath>

#include "tools/training/TrainingRandom.h"

namespace training {

namespace {

constexpr int kL1Side = recognition::kLayer1Side;
constexpr int kL1Maps = recognition::kLayer1Maps;
constexpr int kL1Values = kL1Side * kL1Side * kL1Maps;
constexpr int kL2Side = recognition::kLayer2Side;
constexpr int kL2MapValues = recognition::kLayer2MapValues;
constexpr int kKernels = recognition::kLayer2Kernels;
constexpr int kL2Values = recognition::kLayer2Values;
constexpr int kUnits = recognition::kHiddenUnits;
constexpr int kKernelSide = recognition::kKernelSide;
constexpr int kStride = recognition::kStride;

}  // namespace

// Hands out addresses inside p's own storage, so resizing or destroying p leaves them dangling.
recognition::WeightTables weightTables(const Parameters& p) {
  const float* base = p.data();
  return {base + kW1, base + kB1, base + kW2, base + kB2,
          base + kW3, base + kB3, base + kW4, base + kB4};
}

// The fills draw from one random stream, so changing their order gives different weights for the
// same seed. Biases keep their initial zero.
Parameters initialParameters(std::uint64_t seed) {
  TrainingRandom random(seed);
  Parameters p(kParameterCount, 0.0f);
  auto fill = [&](int offset, int count, int fanIn) {
    // A uniform draw on ±limit has variance limit² / 3, which is 1 / fanIn here. A fan-in of 75
    // gives a limit of 0.2.
    const double limit = std::sqrt(3.0 / fanIn);
    for (int i = 0; i < count; ++i)
      p[offset + i] = static_cast<float>(random.uniform(-limit, limit));
  };
  fill(kW1, recognition::kW1Values, recognition::kKernelValues);
  fill(kW2, recognition::kW2Values, recognition::kKernelValues);
  fill(kW3, recognition::kW3Values, kL2Values);
  fill(kW4, recognition::kW4Values, kUnits);
  return p;
}

void forward(const Parameters& p, const float* values, Activations& a) {
  for (int i = 0; i < kInputValues; ++i) {
    // Reverses the scale: 0 becomes 1.175 and 1 becomes -0.1.
    a.input[i] = static_cast<float>(1.175 - 1.275 * static_cast<double>(values[i]));
  }
  const float* w1 = &p[kW1];
  const float* w2 = &p[kW2];
  for (int l = 0; l < kL1Side; ++l) {
    for (int m = 0; m < kL1Side; ++m) {
      float sums[kL1Maps];
      for (int b = 0; b < kL1Maps; ++b) sums[b] = p[kB1 + b];
      for (int ky = 0; ky < kKernelSide; ++ky) {
        for (int kx = 0; kx < kKernelSide; ++kx) {
          const float x = a.input[(kStride * l + ky) * kInputSide + kStride * m + kx];
          for (int b = 0; b < kL1Maps; ++b)
            sums[b] += x * w1[(ky * kKernelSide + kx) * kL1Maps + b];
        }
      }
      for (int b = 0; b < kL1Maps; ++b)
        a.layer1[(l * kL1Side + m) * kL1Maps + b] = std::tanh(sums[b]);
    }
  }
  for (int i = 0; i < kL2Side; ++i) {
    for (int j = 0; j < kL2Side; ++j) {
      // Each first-layer map is convolved on its own with the same kernels and biases, giving
      // kL1Maps * kKernels output maps.
      for (int mm = 0; mm < kL1Maps; ++mm) {
        float sums[kKernels];
        for (int k = 0; k < kKernels; ++k) sums[k] = p[kB2 + k];
        for (int ky = 0; ky < kKernelSide; ++ky) {
          for (int kx = 0; kx < kKernelSide; ++kx) {
            const float x =
                a.layer1[((kStride * i + ky) * kL1Side + kStride * j + kx) * kL1Maps + mm];
            for (int k = 0; k < kKernels; ++k)
              sums[k] += x * w2[(ky * kKernelSide + kx) * kKernels + k];
          }
        }
        for (int k = 0; k < kKernels; ++k) {
          // Layer 1 interleaves its maps at each position, while here each map is contiguous, so
          // that index f below matches the weight rows directly.
          a.layer2[(mm * kKernels + k) * kL2MapValues + i * kL2Side + j] = std::tanh(sums[k]);
        }
      }
    }
  }
  for (int u = 0; u < kUnits; ++u) {
    const float* w = &p[kW3 + u * kL2Values];
    float sum = 0.0f;
    for (int f = 0; f < kL2Values; ++f) sum += w[f] * a.layer2[f];
    a.layer3[u] = std::tanh(sum + p[kB3 + u]);
  }
  for (int o = 0; o < kClasses; ++o) {
    const float* w = &p[kW4 + o * kUnits];
    float sum = 0.0f;
    for (int u = 0; u < kUnits; ++u) sum += w[u] * a.layer3[u];
    a.output[o] = std::tanh(sum + p[kB4 + o]);
  }
}

double backward(const Parameters& p, const Activations& a, int label, float* g) {
  // Softmax over kLogitScale * output.
  double largest = a.output[0];
  for (int o = 1; o < kClasses; ++o) largest = std::max(largest, static_cast<double>(a.output[o]));
  double exps[kClasses];
  double total = 0.0;
  for (int o = 0; o < kClasses; ++o) {
    // Subtracting the largest output makes the top exponent 0, so total is at least 1. Tanh
    // outputs differ by at most 2, so no term falls below exp(-8) and the logarithm stays finite.
    exps[o] = std::exp(kLogitScale * (a.output[o] - largest));
    total += exps[o];
  }
  const double loss = -std::log(exps[label] / total);

  float dz4[kClasses];
  for (int o = 0; o < kClasses; ++o) {
    const double probability = exps[o] / total;
    // The loss slope for a logit is probability minus target, times the scale by the chain rule.
    // For the label at probability 0.75 this gives 4 * (0.75 - 1) = -1; an output of 0.5 then
    // multiplies it by 1 - 0.25, giving -0.75.
    const double dOutput = kLogitScale * (probability - (o == label ? 1.0 : 0.0));
    dz4[o] = static_cast<float>(dOutput * (1.0 - a.output[o] * a.output[o]));
  }

  float dz3[kUnits] = {};
  for (int o = 0; o < kClasses; ++o) {
    float* gw = &g[kW4 + o * kUnits];
    const float* w = &p[kW4 + o * kUnits];
    for (int u = 0; u < kUnits; ++u) {
      // Gradients are added, never assigned, so the caller must zero the buffer before a new
      // batch.
      gw[u] += dz4[o] * a.layer3[u];
      dz3[u] += dz4[o] * w[u];
    }
    g[kB4 + o] += dz4[o];
  }
  // The tanh slope is applied only once the contributions of all outputs have been summed.
  for (int u = 0; u < kUnits; ++u) dz3[u] *= 1.0f - a.layer3[u] * a.layer3[u];

  float dz2[kL2Values] = {};
  for (int u = 0; u < kUnits; ++u) {
    const float d = dz3[u];
    float* gw = &g[kW3 + u * kL2Values];
    const float* w = &p[kW3 + u * kL2Values];
    for (int f = 0; f < kL2Values; ++f) {
      gw[f] += d * a.layer2[f];
      dz2[f] += d * w[f];
    }
    g[kB3 + u] += d;
  }
  for (int f = 0; f < kL2Values; ++f) dz2[f] *= 1.0f - a.layer2[f] * a.layer2[f];

  float dz1[kL1Values] = {};
  const float* w2 = &p[kW2];
  float* gw2 = &g[kW2];
  for (int i = 0; i < kL2Side; ++i) {
    for (int j = 0; j < kL2Side; ++j) {
      for (int mm = 0; mm < kL1Maps; ++mm) {
        for (int k = 0; k < kKernels; ++k) {
          const float d = dz2[(mm * kKernels + k) * kL2MapValues + i * kL2Side + j];
          // Kernels and biases are shared, so their gradients collect over every position and
          // every first-layer map.
          g[kB2 + k] += d;
          for (int ky = 0; ky < kKernelSide; ++ky) {
            for (int kx = 0; kx < kKernelSide; ++kx) {
              const int at = ((kStride * i + ky) * kL1Side + kStride * j + kx) * kL1Maps + mm;
              gw2[(ky * kKernelSide + kx) * kKernels + k] += d * a.layer1[at];
              // One layer 1 value feeds several kernels and possibly several windows, so its slope
              // has to wait until these loops finish.
              dz1[at] += d * w2[(ky * kKernelSide + kx) * kKernels + k];
            }
          }
        }
      }
    }
  }
  for (int i = 0; i < kL1Values; ++i) dz1[i] *= 1.0f - a.layer1[i] * a.layer1[i];

  float* gw1 = &g[kW1];
  for (int l = 0; l < kL1Side; ++l) {
    for (int m = 0; m < kL1Side; ++m) {
      for (int b = 0; b < kL1Maps; ++b) {
        const float d = dz1[(l * kL1Side + m) * kL1Maps + b];
        g[kB1 + b] += d;
        for (int ky = 0; ky < kKernelSide; ++ky) {
          for (int kx = 0; kx < kKernelSide; ++kx) {
            gw1[(ky * kKernelSide + kx) * kL1Maps + b] +=
                d * a.input[(kStride * l + ky) * kInputSide + kStride * m + kx];
          }
        }
      }
    }
  }
  return loss;
}

// Compares raw outputs, since softmax with a positive scale keeps their order.
int predictedClass(const Activations& a) {
  int best = 0;
  for (int o = 1; o < kClasses; ++o) {
    if (a.output[o] > a.output[best]) best = o;
  }
  return best;
}

AdamOptimiser::AdamOptimiser(int count) : firstMoment(count, 0.0f), secondMoment(count, 0.0f) {}

// Each index touches only its own parameter and moments, so a step can be split into disjoint
// ranges, each given the same step number.
void AdamOptimiser::update(Parameters& p, const float* gradient, int begin, int end,
                           float learningRate, int step) {
  constexpr double kBeta1 = 0.9;
  constexpr double kBeta2 = 0.999;
  constexpr float kEpsilon = 1e-8f;
  // The moments start at zero and are too small early on; these factors compensate. Step 0 would
  // make correction1 zero and divide by it.
  const float correction1 = static_cast<float>(1.0 - std::pow(kBeta1, step));
  const float correction2 = static_cast<float>(1.0 - std::pow(kBeta2, step));
  // At step 1 with gradient 2 the moments are 0.2 and 0.004, the corrections 0.1 and 0.001, and
  // the parameter moves by about learningRate.
  const float rate = learningRate * std::sqrt(correction2) / correction1;
  for (int i = begin; i < end; ++i) {
    firstMoment[i] = 0.9f * firstMoment[i] + 0.1f * gradient[i];
    secondMoment[i] = 0.999f * secondMoment[i] + 0.001f * gradient[i] * gradient[i];
    // The epsilon avoids 0 / 0 for a parameter whose gradient has always been zero.
    p[i] -= rate * firstMoment[i] / (std::sqrt(secondMoment[i]) + kEpsilon);
  }
}

}  // namespace training
