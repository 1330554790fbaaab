#pragma once
// The search that the fish and the hidden subsets share: the first
// combination, in ascending order, of lines (or values) whose positions
// together fit in as many positions as there are picks.
#include <cstdint>

#include "engine/UnitTables.h"

namespace engine {

// The lines (values) that may take part in a search of `size`: those whose
// count is 1 to `size`. `counts` steps by `stride` through nine counts.
inline uint16_t eligibleSet(const int8_t* counts, int stride, int size) {
  uint16_t eligible = 0;
  for (int i = 0; i < 9; ++i) {
    const int count = counts[i * stride];
    if (count > 0 && count <= size) eligible |= static_cast<uint16_t>(1u << i);
  }
  return eligible;
}

// The first combination, in ascending lexicographic order, of `size` eligible
// lines (values) whose positions together number at most `size`; picks at
// `depth` and beyond are chosen here. On success `set` becomes their union.
// Stops early once fewer eligible lines remain than picks are still needed,
// which cannot change the answer.
inline bool findFirstCombination(const uint16_t* positions, uint16_t eligible, uint16_t& set,
                                 int* picks, int depth, int size) {
  const int first = depth == 0 ? 0 : picks[depth - 1] + 1;
  uint16_t rest = first > 8 ? 0 : static_cast<uint16_t>(eligible & (0x1FFu << first));
  for (; rest != 0; rest &= static_cast<uint16_t>(rest - 1)) {
    if (countBits(rest) < size - depth) return false;
    const int line = __builtin_ctz(rest);
    uint16_t working = set | positions[line];
    picks[depth] = line;
    if (countBits(working) > size) continue;
    if (depth == size - 1 ||
        findFirstCombination(positions, eligible, working, picks, depth + 1, size)) {
      set = working;
      return true;
    }
  }
  return false;
}

}  // namespace engine
