#pragma once
// Writes the classifier's tables as the C++ source recognition/NeuralNetWeights.cpp.
#include <string>
#include <vector>

#include "tools/training/TrainingNetwork.h"

namespace training {

// headerLines are written as "// " comments above the tables. Returns false on a write error.
bool writeWeightsSource(const std::string& path, const Parameters& parameters,
                        const std::vector<std::string>& headerLines);

}  // namespace training
