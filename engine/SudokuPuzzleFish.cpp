// Fish (X-wing, swordfish, jellyfish): the first combination in ascending
// order for a value, not another one for it.
#include "engine/FirstCombination.h"
#include "engine/SudokuPuzzle.h"
#include "platform/foundation/Log.h"

// For each value, looks for `size` rows, and later columns, whose candidates fit in the same
// `size` crossing positions, then clears the value from those positions in the other lines. The
// public findXFish builds the masks and hands them to the overload that does the work, which calls
// a helper per direction. The helpers filter lines by the unit counts but search the masks, so
// both must match the flags. A call stops at the first fish that removes something.
bool SudokuPuzzle::findXFishRowHelper(const uint16_t* rowPositions, uint16_t& columnSet,
                                      int* fishRows, int fr, int size, int v) const {
  const uint16_t eligible = engine::eligibleSet(&rowCandidateCounts[0][v], 9, size);
  return engine::findFirstCombination(rowPositions, eligible, columnSet, fishRows, fr, size);
}

bool SudokuPuzzle::findXFishColHelper(const uint16_t* colPositions, uint16_t& rowSet, int* fishCols,
                                      int fc, int size, int v) const {
  // Counts are stored as [column][value], so starting at v and stepping by 9 visits v's count in
  // each column.
  const uint16_t eligible = engine::eligibleSet(&colCandidateCounts[0][v], 9, size);
  return engine::findFirstCombination(colPositions, eligible, rowSet, fishCols, fc, size);
}

bool SudokuPuzzle::findXFish(LogSwitch logSwitch, int size) {
  CandidateMasks masks;
  calculateCandidateMasks(masks);
  return findXFish(logSwitch, size, masks);
}

namespace {

// The fish's lines are rows (the positions columns) or the other way round.
enum class Lines { rows, columns };

const char* const kFishTexts[2] = {
    "Eliminated some candidates due to an XFish of size %d in a row",
    "Eliminated some candidates due to an XFish of size %d in a column",
};

}  // namespace

bool SudokuPuzzle::findXFish(LogSwitch logSwitch, int size, const CandidateMasks& masks) {
  if (size < 1 || size > 4) return false;
  for (const Lines lines : {Lines::rows, Lines::columns}) {
    for (int v = 0; v < 9; ++v) {
      // [line]: the positions across the line where v is a candidate.
      const uint16_t* positions =
          lines == Lines::rows ? masks.rowPositions[v] : masks.colPositions[v];
      // The search adds to this set, so it must start empty for each value.
      uint16_t acrossSet = 0;
      int fishLines[9];
      const bool found = lines == Lines::rows
                             ? findXFishRowHelper(positions, acrossSet, fishLines, 0, size, v)
                             : findXFishColHelper(positions, acrossSet, fishLines, 0, size, v);
      if (!found) continue;
      uint16_t picked = 0;
      for (int i = 0; i < size; ++i) picked |= static_cast<uint16_t>(1u << fishLines[i]);
      bool changed = false;
      for (int line = 0; line < 9; ++line) {
        if (picked & (1u << line)) continue;
        // With rows 1 and 5 holding v in columns 2 and 6, acrossSet is 0x44; row 7 with v in
        // columns 2 and 4 (0x14) loses only column 2.
        for (uint16_t lost = positions[line] & acrossSet; lost != 0;
             lost &= static_cast<uint16_t>(lost - 1)) {
          const int across = __builtin_ctz(lost);
          bool& flag =
              lines == Lines::rows ? candidates[line][across][v] : candidates[across][line][v];
          flag = false;
          changed = true;
        }
      }
      // A fish that removes nothing must not count as success, or a caller repeating until nothing
      // changes would never stop.
      if (changed) {
        if (logSwitch == LogSwitch::on)
          platform::logLine(kFishTexts[static_cast<int>(lines)], size);
        return true;
      }
    }
  }
  return false;
}
