// Naked and hidden singles, box-line and box-box interactions.
#include <cstring>

#include "engine/SudokuPuzzle.h"
#include "engine/UnitTables.h"
#include "platform/foundation/Log.h"

using engine::kUnitTables;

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
        for (const int8_t cell : kUnitTables.unitCells[18 + i]) {
          if (!candidates[cell / 9][cell % 9][v]) continue;
          placement = {cell / 9, cell % 9, value, "Found a hidden single in a box"};
          return true;
        }
      }
    }
  }
  return false;
}

bool SudokuPuzzle::findNakedSingle(LogSwitch logSwitch) {
  Placement placement;
  if (!locateNakedSingle(placement)) return false;
  setCell(placement.row, placement.column, placement.value);
  if (logSwitch == LogSwitch::on) platform::logText(placement.logText);
  return true;
}

bool SudokuPuzzle::findHiddenSingle(LogSwitch logSwitch) {
  Placement placement;
  if (!locateHiddenSingle(placement)) return false;
  setCell(placement.row, placement.column, placement.value);
  if (logSwitch == LogSwitch::on) platform::logText(placement.logText);
  return true;
}

void SudokuPuzzle::placeKeepingCounts(const Placement& placement) {
  // The same flags as setCell clears, each taken off the four unit counts as
  // it goes, so the counts stay what a rebuild would give.
  const int row = placement.row;
  const int column = placement.column;
  const int value = placement.value;
  if (cells[row][column] >= 0 || value < 0 || value > 8) return;
  auto clearFlag = [this](int cell, int v) {
    bool& flag = cellFlags(cell)[v];
    if (!flag) return;
    flag = false;
    const int8_t* units = kUnitTables.unitsOfCell[cell];
    --(&cellCandidatesCount[0][0])[cell];
    --rowCandidateCounts[units[0]][v];
    --colCandidateCounts[units[1] - 9][v];
    --boxCandidateCounts[units[2] - 18][v];
  };
  const int cell = row * 9 + column;
  --cellsRemaining;
  cells[row][column] = static_cast<int8_t>(value);
  for (int v = 0; v < 9; ++v) clearFlag(cell, v);
  for (const int8_t peer : kUnitTables.peerCells[cell]) clearFlag(peer, value);
}

bool SudokuPuzzle::findBoxAndRowColumnInteraction(LogSwitch logSwitch) {
  // Clears v from the cells of `line` (a unit number) outside box b.
  auto clearOutsideBox = [this](int line, int b, int v) {
    bool changed = false;
    for (const int8_t cell : kUnitTables.unitCells[line]) {
      if (kUnitTables.unitsOfCell[cell][2] == 18 + b) continue;
      bool& flag = cellFlags(cell)[v];
      changed |= flag;
      flag = false;
    }
    return changed;
  };
  for (int b = 0; b < 9; ++b) {
    const int8_t* boxCells = kUnitTables.unitCells[18 + b];
    for (int v = 0; v < 9; ++v) {
      if (boxRowCandidatesCounts[b][v] == 1) {
        bool changed = false;
        for (int k = 0; k < 3; ++k) {
          // Row segment k starts at the box's cell 3k.
          if (boxRowCandidates[b][k][v]) changed |= clearOutsideBox(boxCells[3 * k] / 9, b, v);
        }
        if (changed) {
          if (logSwitch == LogSwitch::on) {
            platform::logLine("Eliminated some candidates by examing box interaction with a row");
          }
          return true;
        }
      }
      if (boxColCandidatesCounts[b][v] == 1) {
        bool changed = false;
        for (int k = 0; k < 3; ++k) {
          // Column segment k starts at the box's cell k.
          if (boxColCandidates[b][k][v]) changed |= clearOutsideBox(9 + boxCells[k] % 9, b, v);
        }
        if (changed) {
          if (logSwitch == LogSwitch::on) {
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

bool SudokuPuzzle::findBoxAndBoxInteraction(LogSwitch logSwitch) {
  // Clears v from three cells of box `box`: those at positions first,
  // first + step and first + 2 * step of the box's cells.
  auto clearInBox = [this](int box, int first, int step, int v) {
    bool changed = false;
    for (int i = 0; i < 3; ++i) {
      bool& flag = cellFlags(kUnitTables.unitCells[18 + box][first + i * step])[v];
      changed |= flag;
      flag = false;
    }
    return changed;
  };
  for (int t = 0; t < 3; ++t) {
    const int band[3] = {3 * t, 3 * t + 1, 3 * t + 2};
    const int stack[3] = {t, t + 3, t + 6};
    for (int v = 0; v < 9; ++v) {
      int target = -1;
      int match = findSingleBoxMatch(band, boxRowCandidates, boxRowCandidatesCounts, v, target);
      if (match >= 0) {
        bool changed = false;
        for (int m = 0; m < 3; ++m) {
          // Row segment m: the box's cells 3m, 3m + 1, 3m + 2.
          if (boxRowCandidates[match][m][v]) changed |= clearInBox(target, 3 * m, 1, v);
        }
        if (changed) {
          if (logSwitch == LogSwitch::on) {
            platform::logLine("Made some eliminations based on box-box interaction over rows");
          }
          return true;
        }
      }
      match = findSingleBoxMatch(stack, boxColCandidates, boxColCandidatesCounts, v, target);
      if (match >= 0) {
        bool changed = false;
        for (int m = 0; m < 3; ++m) {
          // Column segment m: the box's cells m, m + 3, m + 6.
          if (boxColCandidates[match][m][v]) changed |= clearInBox(target, m, 3, v);
        }
        if (changed) {
          if (logSwitch == LogSwitch::on) {
            platform::logLine("Made some eliminations based on box-box interaction over columns");
          }
          return true;
        }
      }
    }
  }
  return false;
}
