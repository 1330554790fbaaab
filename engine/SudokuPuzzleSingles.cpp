// Naked and hidden singles, box-line and box-box interactions.
#include <cstring>

#include "engine/SudokuPuzzle.h"
#include "platform/foundation/Log.h"

bool SudokuPuzzle::locateNakedSingle(Placement& placement) const {
  const int8_t* counts = &cellCandidatesCount[0][0];
  for (int index = 0; index < 81; ++index) {
    // Jump to the next cell with exactly one candidate, in row-major order.
    const void* next = std::memchr(counts + index, 1, static_cast<size_t>(81 - index));
    if (next == nullptr) break;
    index = static_cast<int>(static_cast<const int8_t*>(next) - counts);
    const bool* flags = candidates[index / 9][index % 9];
    int value = 8;
    while (value >= 0 && !flags[value]) --value;
    if (value < 0) continue;  // only with stale counts
    placement = {index / 9, index % 9, static_cast<int8_t>(value), "Found a naked single"};
    return true;
  }
  return false;
}

bool SudokuPuzzle::locateHiddenSingle(Placement& placement) const {
  for (int i = 0; i < 9; ++i) {
    for (int v = 0; v < 9; ++v) {
      const auto value = static_cast<int8_t>(v);
      if (rowCandidateCounts[i][v] == 1) {
        for (int c = 0; c < 9; ++c) {
          if (!candidates[i][c][v]) continue;
          placement = {i, c, value, "Found a hidden single in a row"};
          return true;
        }
      }
      if (colCandidateCounts[i][v] == 1) {
        for (int r = 0; r < 9; ++r) {
          if (!candidates[r][i][v]) continue;
          placement = {r, i, value, "Found a hidden single in a column"};
          return true;
        }
      }
      if (boxCandidateCounts[i][v] == 1) {
        for (int k = 0; k < 9; ++k) {
          const int r = 3 * (i / 3) + k / 3;
          const int c = 3 * (i % 3) + k % 3;
          if (!candidates[r][c][v]) continue;
          placement = {r, c, value, "Found a hidden single in a box"};
          return true;
        }
      }
    }
  }
  return false;
}

bool SudokuPuzzle::findNakedSingle(bool logSwitch) {
  Placement placement;
  if (!locateNakedSingle(placement)) return false;
  setCell(placement.row, placement.column, placement.value);
  if (logSwitch) platform::logText(placement.logText);
  return true;
}

bool SudokuPuzzle::findHiddenSingle(bool logSwitch) {
  Placement placement;
  if (!locateHiddenSingle(placement)) return false;
  setCell(placement.row, placement.column, placement.value);
  if (logSwitch) platform::logText(placement.logText);
  return true;
}

void SudokuPuzzle::placeKeepingCounts(const Placement& placement) {
  // The same flags as setCell clears, each taken off the four unit counts as
  // it goes, so the counts stay what a rebuild would give.
  const int row = placement.row;
  const int column = placement.column;
  const int value = placement.value;
  if (cells[row][column] >= 0 || value < 0 || value > 8) return;
  auto clearFlag = [this](int r, int c, int box, int v) {
    if (!candidates[r][c][v]) return;
    candidates[r][c][v] = false;
    --cellCandidatesCount[r][c];
    --rowCandidateCounts[r][v];
    --colCandidateCounts[c][v];
    --boxCandidateCounts[box][v];
  };
  const int box = getBoxIndex(row, column);
  --cellsRemaining;
  cells[row][column] = static_cast<int8_t>(value);
  for (int v = 0; v < 9; ++v) clearFlag(row, column, box, v);
  const int firstRow = 3 * (row / 3);
  const int firstColumn = 3 * (column / 3);
  for (int i = 0; i < 9; ++i) {
    clearFlag(row, i, firstRow + i / 3, value);
    clearFlag(i, column, 3 * (i / 3) + column / 3, value);
  }
  for (int r = firstRow; r < firstRow + 3; ++r) {
    for (int c = firstColumn; c < firstColumn + 3; ++c) clearFlag(r, c, box, value);
  }
}

bool SudokuPuzzle::findBoxAndRowColumnInteraction(bool logSwitch) {
  for (int b = 0; b < 9; ++b) {
    const int firstRow = 3 * (b / 3);
    const int firstColumn = 3 * (b % 3);
    for (int v = 0; v < 9; ++v) {
      if (boxRowCandidatesCounts[b][v] == 1) {
        bool changed = false;
        for (int k = 0; k < 3; ++k) {
          if (!boxRowCandidates[b][k][v]) continue;
          for (int c = 0; c < 9; ++c) {
            if (c >= firstColumn && c < firstColumn + 3) continue;
            bool& flag = candidates[firstRow + k][c][v];
            changed |= flag;
            flag = false;
          }
        }
        if (changed) {
          if (logSwitch) {
            platform::logLine("Eliminated some candidates by examing box interaction with a row");
          }
          return true;
        }
      }
      if (boxColCandidatesCounts[b][v] == 1) {
        bool changed = false;
        for (int k = 0; k < 3; ++k) {
          if (!boxColCandidates[b][k][v]) continue;
          for (int r = 0; r < 9; ++r) {
            if (r >= firstRow && r < firstRow + 3) continue;
            bool& flag = candidates[r][firstColumn + k][v];
            changed |= flag;
            flag = false;
          }
        }
        if (changed) {
          if (logSwitch) {
            platform::logLine(
                "Eliminated some candidates by examing box interaction with a column");
          }
          return true;
        }
      }
    }
  }
  return false;
}

namespace {

// The one box of a band (stack) whose two lines for v repeat those of the box
// before it, or -1 when there are zero or three such boxes. `boxes` lists the
// band (stack) in order; `after` receives the box following the match.
int findSingleBoxMatch(const int boxes[3], const bool (*segments)[3][9],
                       const int8_t (*segmentCounts)[9], int v, int& after) {
  int matches = 0;
  int match = -1;
  for (int i = 0; i < 3; ++i) {
    const int box = boxes[i];
    const int before = boxes[(i + 2) % 3];
    if (segmentCounts[box][v] != 2) continue;
    if (segments[box][0][v] != segments[before][0][v] ||
        segments[box][1][v] != segments[before][1][v] ||
        segments[box][2][v] != segments[before][2][v]) {
      continue;
    }
    ++matches;
    match = box;
    after = boxes[(i + 1) % 3];
  }
  return matches == 1 ? match : -1;
}

}  // namespace

bool SudokuPuzzle::findBoxAndBoxInteraction(bool logSwitch) {
  for (int t = 0; t < 3; ++t) {
    const int band[3] = {3 * t, 3 * t + 1, 3 * t + 2};
    const int stack[3] = {t, t + 3, t + 6};
    for (int v = 0; v < 9; ++v) {
      int target = -1;
      int match = findSingleBoxMatch(band, boxRowCandidates, boxRowCandidatesCounts, v, target);
      if (match >= 0) {
        bool changed = false;
        for (int m = 0; m < 3; ++m) {
          if (!boxRowCandidates[match][m][v]) continue;
          const int r = 3 * (target / 3) + m;
          for (int c = 3 * (target % 3); c < 3 * (target % 3) + 3; ++c) {
            changed |= candidates[r][c][v];
            candidates[r][c][v] = false;
          }
        }
        if (changed) {
          if (logSwitch) {
            platform::logLine("Made some eliminations based on box-box interaction over rows");
          }
          return true;
        }
      }
      match = findSingleBoxMatch(stack, boxColCandidates, boxColCandidatesCounts, v, target);
      if (match >= 0) {
        bool changed = false;
        for (int m = 0; m < 3; ++m) {
          if (!boxColCandidates[match][m][v]) continue;
          const int c = 3 * (target % 3) + m;
          for (int r = 3 * (target / 3); r < 3 * (target / 3) + 3; ++r) {
            changed |= candidates[r][c][v];
            candidates[r][c][v] = false;
          }
        }
        if (changed) {
          if (logSwitch) {
            platform::logLine("Made some eliminations based on box-box interaction over columns");
          }
          return true;
        }
      }
    }
  }
  return false;
}
