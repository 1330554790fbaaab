// The trainer's network: its hand-written backward pass against finite
// differences, and its forward pass against the table-lookup classifier.
#include <gtest/gtest.h>

#include <cmath>

#include "recognition/NeuralNet.h"
#include "tools/training/TrainingNetwork.h"
#include "tools/training/TrainingRandom.h"

namespace training {
namespace {

std::vector<float> randomCell(TrainingRandom& random) {
  std::vector<float> values(kInputValues);
  for (float& v : values) v = static_cast<float>(random.uniform());
  return values;
}

// Loss for one cell and label, as a function of the parameters alone. The loss is what backward
// returns; the gradient it also writes goes into a throwaway buffer.
double lossAt(const Parameters& parameters, const std::vector<float>& values, int label) {
  Activations activations;
  forward(parameters, values.data(), activations);
  std::vector<float> unused(kParameterCount);
  return backward(parameters, activations, label, unused.data());
}

TEST(ClassifierTraining, BackwardPassMatchesFiniteDifferences) {
  TrainingRandom random(11);
  Parameters parameters = initialParameters(5);
  for (int i = 0; i < kParameterCount; ++i)
    parameters[i] *= 2.0f;  // livelier gradients than at the start
  const std::vector<float> values = randomCell(random);
  const int label = 3;
  Activations activations;
  forward(parameters, values.data(), activations);
  std::vector<float> gradient(kParameterCount, 0.0f);
  backward(parameters, activations, label, gradient.data());

  // Both losses come from single-precision activations, so a much smaller step would let rounding
  // drown their difference.
  const float step = 1e-2f;
  for (size_t t = 0; t < recognition::kWeightTableSizes.size(); ++t) {
    const char* name = recognition::kWeightTableSizes[t].name;
    const int offset = recognition::weightTableOffset(static_cast<int>(t));
    const int count = recognition::kWeightTableSizes[t].values;
    // The largest analytic gradients of each table, and a few at random.
    std::vector<int> checked;
    for (int pick = 0; pick < 4; ++pick) {
      int best = offset;
      for (int i = offset; i < offset + count; ++i) {
        if (std::find(checked.begin(), checked.end(), i) == checked.end() &&
            std::abs(gradient[i]) > std::abs(gradient[best])) {
          best = i;
        }
      }
      checked.push_back(best);
    }
    // Random picks also cover entries with small gradients. One may repeat an entry already
    // chosen, which only checks it twice.
    for (int pick = 0; pick < 4; ++pick) checked.push_back(offset + random.below(count));
    for (int i : checked) {
      // Fresh copies for each entry, so that exactly one parameter differs from the point where
      // the gradient was taken.
      Parameters up = parameters, down = parameters;
      up[i] += step;
      down[i] -= step;
      // Central difference: losses of 1.003 and 1.001 give 0.002 / 0.02 = 0.1. The tolerance is
      // then 0.002 + 0.005 = 0.007; its fixed part keeps gradients near zero from needing an exact
      // match.
      const double numeric =
          (lossAt(up, values, label) - lossAt(down, values, label)) / (2.0 * step);
      EXPECT_NEAR(gradient[i], numeric, 2e-3 + 0.05 * std::abs(numeric))
          << name << "[" << i - offset << "]";
    }
  }
}

TEST(ClassifierTraining, ForwardPassAgreesWithTheTableLookupClassifier) {
  // Same tables and index orders: the exact tanh and the table may differ only by the lookup's
  // steps.
  TrainingRandom random(23);
  const Parameters parameters = initialParameters(9);
  const recognition::NeuralNet net("", weightTables(parameters));
  for (int sample = 0; sample < 5; ++sample) {
    std::vector<float> values = randomCell(random);
    Activations activations;
    forward(parameters, values.data(), activations);
    // runNet takes unmapped pixel values, and forward gets the same ones, so the input mapping is
    // compared as well. Cells are stored row by row: y = 2, x = 3 is value 53.
    recognition::NeuralNet::Rows rows(25, std::vector<float>(25));
    for (int y = 0; y < 25; ++y) {
      for (int x = 0; x < 25; ++x) rows[y][x] = values[y * 25 + x];
    }
    const std::array<float, 10> outputs = net.runNet(rows);
    // The lookup rounds down to steps of 0.01, so 0.019 reads the entry for 0.01, and such errors
    // pass through the later layers; hence a margin wider than one step.
    for (int o = 0; o < 10; ++o)
      EXPECT_NEAR(outputs[o], activations.output[o], 0.03) << "output " << o;
  }
}

}  // namespace
}  // namespace training
