#pragma once
// The digit network's sizes, the one table that the classifier, the trainer
// and the writer of the compiled-in weights (NeuralNetWeights.cpp) all use.
//
//   input 25x25 -> layer 1: 5 maps 11x11 (5x5 kernels, stride 2)
//               -> layer 2: 50 maps 4x4, map = layer-1 map * 10 + kernel
//                  (10 kernels, 5x5, stride 2, each applied to each layer-1 map)
//               -> layer 3: 100 units over the 50 * 16 layer-2 values
//               -> output: 10 values; 0..8 are the digits 1..9, 9 is "no digit".
#include <array>

namespace recognition {

inline constexpr int kInputSide = 25;
inline constexpr int kInputValues = kInputSide * kInputSide;
inline constexpr int kKernelSide = 5;
inline constexpr int kKernelValues = kKernelSide * kKernelSide;
inline constexpr int kStride = 2;
inline constexpr int kLayer1Maps = 5;
inline constexpr int kLayer1Side = (kInputSide - kKernelSide) / kStride + 1;
inline constexpr int kLayer2Kernels = 10;
inline constexpr int kLayer2Maps = kLayer1Maps * kLayer2Kernels;
inline constexpr int kLayer2Side = (kLayer1Side - kKernelSide) / kStride + 1;
inline constexpr int kLayer2MapValues = kLayer2Side * kLayer2Side;
inline constexpr int kLayer2Values = kLayer2Maps * kLayer2MapValues;
inline constexpr int kHiddenUnits = 100;
inline constexpr int kOutputs = 10;

// The eight weight tables, each row-major with the last index fastest.
inline constexpr int kW1Values = kKernelValues * kLayer1Maps;     // [ky][kx][map]
inline constexpr int kB1Values = kLayer1Maps;                     // [map]
inline constexpr int kW2Values = kKernelValues * kLayer2Kernels;  // [ky][kx][kernel]
inline constexpr int kB2Values = kLayer2Kernels;                  // [kernel]
inline constexpr int kW3Values = kHiddenUnits * kLayer2Values;    // [unit][map2][y * 4 + x]
inline constexpr int kB3Values = kHiddenUnits;                    // [unit]
inline constexpr int kW4Values = kOutputs * kHiddenUnits;         // [output][unit]
inline constexpr int kB4Values = kOutputs;                        // [output]

struct WeightTableSize {
  const char* name;
  int values;
};
// In the order of the weights file, the checksum and the trainer's parameters.
enum class WeightTable { W1, B1, W2, B2, W3, B3, W4, B4 };
inline constexpr std::array<WeightTableSize, 8> kWeightTableSizes = {{
    {"w1", kW1Values},
    {"b1", kB1Values},
    {"w2", kW2Values},
    {"b2", kB2Values},
    {"w3", kW3Values},
    {"b3", kB3Values},
    {"w4", kW4Values},
    {"b4", kB4Values},
}};

// Where a table starts when the eight lie one after another in that order.
constexpr int weightTableOffset(int index) {
  int offset = 0;
  for (int i = 0; i < index; ++i) offset += kWeightTableSizes[i].values;
  return offset;
}
constexpr int weightTableOffset(WeightTable table) {
  return weightTableOffset(static_cast<int>(table));
}
inline constexpr int kWeightValues = weightTableOffset(static_cast<int>(kWeightTableSizes.size()));

}  // namespace recognition
