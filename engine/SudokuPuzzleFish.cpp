// Fish (X-wing, swordfish, jellyfish) and hidden subsets. Each search takes the
// first combination in ascending order for a value (fish) or a unit (hidden
// subset) and does not try another one for it.
#include "engine/SudokuPuzzle.h"
#include "engine/UnitTables.h"
#include "platform/foundation/Log.h"

namespace {

using engine::countBits;

// The lines (values) that may take part in a search of `size`: those whose
// count is 1 to `size`. `counts` steps by `stride` through nine counts.
uint16_t eligibleSet(const int8_t* counts, int stride, int size) {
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
bool findFirstCombination(const uint16_t* positions, uint16_t eligible, uint16_t& set, int* picks,
                          int depth, int size) {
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

}  // namespace

bool SudokuPuzzle::findXFishRowHelper(const uint16_t* rowPositions, uint16_t& columnSet,
                                      int* fishRows, int fr, int size, int v) const {
  const uint16_t eligible = eligibleSet(&rowCandidateCounts[0][v], 9, size);
  return findFirstCombination(rowPositions, eligible, columnSet, fishRows, fr, size);
}

bool SudokuPuzzle::findXFishColHelper(const uint16_t* colPositions, uint16_t& rowSet, int* fishCols,
                                      int fc, int size, int v) const {
  const uint16_t eligible = eligibleSet(&colCandidateCounts[0][v], 9, size);
  return findFirstCombination(colPositions, eligible, rowSet, fishCols, fc, size);
}

bool SudokuPuzzle::findHiddenSubsetHelper(const uint16_t* unitPositions,
                                          const int8_t* unitCandidateCounts,
                                          uint16_t& subsetMembers, int* subsetCandidates, int ssc,
                                          int size) {
  const uint16_t eligible = eligibleSet(unitCandidateCounts, 1, size);
  return findFirstCombination(unitPositions, eligible, subsetMembers, subsetCandidates, ssc, size);
}

bool SudokuPuzzle::findXFish(bool logSwitch, int size) {
  CandidateMasks masks;
  calculateCandidateMasks(masks);
  return findXFish(logSwitch, size, masks);
}

bool SudokuPuzzle::findXFish(bool logSwitch, int size, const CandidateMasks& masks) {
  if (size < 1 || size > 4) return false;
  for (int v = 0; v < 9; ++v) {
    uint16_t columnSet = 0;
    int fishRows[9];
    if (!findXFishRowHelper(masks.rowPositions[v], columnSet, fishRows, 0, size, v)) continue;
    uint16_t picked = 0;
    for (int i = 0; i < size; ++i) picked |= static_cast<uint16_t>(1u << fishRows[i]);
    bool changed = false;
    for (int r = 0; r < 9; ++r) {
      if (picked & (1u << r)) continue;
      for (uint16_t lost = masks.rowPositions[v][r] & columnSet; lost != 0;
           lost &= static_cast<uint16_t>(lost - 1)) {
        candidates[r][__builtin_ctz(lost)][v] = false;
        changed = true;
      }
    }
    if (changed) {
      if (logSwitch) {
        platform::logLine("Eliminated some candidates due to an XFish of size %d in a row", size);
      }
      return true;
    }
  }
  for (int v = 0; v < 9; ++v) {
    uint16_t rowSet = 0;
    int fishCols[9];
    if (!findXFishColHelper(masks.colPositions[v], rowSet, fishCols, 0, size, v)) continue;
    uint16_t picked = 0;
    for (int i = 0; i < size; ++i) picked |= static_cast<uint16_t>(1u << fishCols[i]);
    bool changed = false;
    for (int c = 0; c < 9; ++c) {
      if (picked & (1u << c)) continue;
      for (uint16_t lost = masks.colPositions[v][c] & rowSet; lost != 0;
           lost &= static_cast<uint16_t>(lost - 1)) {
        candidates[__builtin_ctz(lost)][c][v] = false;
        changed = true;
      }
    }
    if (changed) {
      if (logSwitch) {
        platform::logLine("Eliminated some candidates due to an XFish of size %d in a column",
                          size);
      }
      return true;
    }
  }
  return false;
}

namespace {

const char* const kHiddenSubsetTexts[3] = {
    "Eliminated some candidates due to a hidden subset of size %d in a row",
    "Eliminated some candidates due to a hidden subset of size %d in a column",
    "Eliminated some candidates due to a hidden subset of size %d in a box",
};

}  // namespace

bool SudokuPuzzle::findHiddenSubset(bool logSwitch, int size) {
  CandidateMasks masks;
  calculateCandidateMasks(masks);
  return findHiddenSubset(logSwitch, size, masks);
}

bool SudokuPuzzle::findHiddenSubset(bool logSwitch, int size, const CandidateMasks& masks) {
  if (size < 1 || size > 4) return false;
  for (int kind = 0; kind < 3; ++kind) {
    const uint16_t(*positions)[9] = kind == 0   ? masks.rowPositions
                                    : kind == 1 ? masks.colPositions
                                                : masks.boxPositions;
    const int8_t(*counts)[9] = kind == 0   ? rowCandidateCounts
                               : kind == 1 ? colCandidateCounts
                                           : boxCandidateCounts;
    for (int unit = 0; unit < 9; ++unit) {
      // The unit's positions by value: [value] -> cells of the unit.
      uint16_t unitPositions[9];
      for (int w = 0; w < 9; ++w) unitPositions[w] = positions[w][unit];
      uint16_t members = 0;
      int picks[9];
      if (!findHiddenSubsetHelper(unitPositions, counts[unit], members, picks, 0, size)) continue;
      uint16_t picked = 0;
      for (int i = 0; i < size; ++i) picked |= static_cast<uint16_t>(1u << picks[i]);
      bool changed = false;
      for (int k = 0; k < 9; ++k) {
        if (!(members & (1u << k))) continue;
        const int r = kind == 0 ? unit : kind == 1 ? k : 3 * (unit / 3) + k / 3;
        const int c = kind == 0 ? k : kind == 1 ? unit : 3 * (unit % 3) + k % 3;
        for (uint16_t lost = masks.cell[r][c] & static_cast<uint16_t>(~picked & 0x1FF); lost != 0;
             lost &= static_cast<uint16_t>(lost - 1)) {
          candidates[r][c][__builtin_ctz(lost)] = false;
          changed = true;
        }
      }
      if (changed) {
        if (logSwitch) platform::logLine(kHiddenSubsetTexts[kind], size);
        return true;
      }
    }
  }
  return false;
}
