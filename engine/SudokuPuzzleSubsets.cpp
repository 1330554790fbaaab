// Naked subsets (pairs, triples, quads of identical candidate sets), hidden
// subsets (the first combination of values per unit only) and XY-wing.
#include "engine/FirstCombination.h"
#include "engine/SudokuPuzzle.h"
#include "engine/UnitTables.h"
#include "platform/foundation/Log.h"

namespace {

using engine::CellSet;
using engine::kUnitTables;

// Indexed by unit / 9, so the texts must stay in the unit table's order of rows, columns, boxes.
const char* const kNakedSubsetTexts[3] = {
    "Made some eliminations due to a naked subset of size %d in a row",
    "Made some eliminations due to a naked subset of size %d in a column",
    "Made some eliminations due to a naked subset of size %d in a box",
};

}  // namespace

// For a caller without masks at hand; runPass builds one set and shares it between its steps.
bool SudokuPuzzle::findNakedSubset(LogSwitch logSwitch, int size) {
  CandidateMasks masks;
  calculateCandidateMasks(masks);
  return findNakedSubset(logSwitch, size, masks);
}

// Looks for exactly size cells of a unit with the same size candidates. Those cells use up these
// values, so the unit's other cells lose them. Only the masks are read and only the flags written,
// so after a true result both masks and counts are out of date.
bool SudokuPuzzle::findNakedSubset(LogSwitch logSwitch, int size, const CandidateMasks& masks) {
  if (size < 2 || size > 4) return false;
  const uint16_t* values = &masks.cell[0][0];
  // Rows, then columns, then boxes: the order of the unit table.
  for (int unit = 0; unit < 27; ++unit) {
    const int8_t* unitCells = kUnitTables.unitCells[unit];
    const uint16_t ofSize = masks.cellsWithCount[size][unit];
    // Fewer cells with that many candidates than size cannot form a subset, which spares most of
    // the work for the unit.
    if (engine::countBits(ofSize) < size) continue;
    for (int x = 0; x < 9; ++x) {
      if (!(ofSize & (1u << x))) continue;
      const uint16_t valuesX = values[unitCells[x]];
      uint16_t members = 0;
      int memberCount = 0;
      for (int k = 0; k < 9; ++k) {
        if ((ofSize & (1u << k)) && values[unitCells[k]] == valuesX) {
          members |= static_cast<uint16_t>(1u << k);
          ++memberCount;
        }
      }
      // Also passes over a larger group, such as three cells sharing the same two candidates,
      // which no valid filling allows.
      if (memberCount != size) continue;
      bool changed = false;
      for (int k = 0; k < 9; ++k) {
        if (members & (1u << k)) continue;
        const int cell = unitCells[k];
        // Each round clears the lowest set bit. With valuesX holding bits 2 and 5, a cell with
        // bits 2, 4 and 5 loses 2 and 5 and keeps 4.
        for (uint16_t lost = values[cell] & valuesX; lost != 0;
             lost &= static_cast<uint16_t>(lost - 1)) {
          candidates[cell / 9][cell % 9][__builtin_ctz(lost)] = false;
          changed = true;
        }
      }
      // Stops at the first change because the masks no longer match the flags. A subset that
      // removes nothing is not a success, and the search goes on.
      if (changed) {
        if (logSwitch == LogSwitch::on) platform::logLine(kNakedSubsetTexts[unit / 9], size);
        return true;
      }
    }
  }
  return false;
}

namespace {

// Indexed by kind in findHiddenSubset: 0 row, 1 column, 2 box.
const char* const kHiddenSubsetTexts[3] = {
    "Eliminated some candidates due to a hidden subset of size %d in a row",
    "Eliminated some candidates due to a hidden subset of size %d in a column",
    "Eliminated some candidates due to a hidden subset of size %d in a box",
};

}  // namespace

bool SudokuPuzzle::findHiddenSubsetHelper(const uint16_t* unitPositions,
                                          const int8_t* unitCandidateCounts,
                                          uint16_t& subsetMembers, int* subsetCandidates, int ssc,
                                          int size) {
  // The bounds are 1 and size: a value with no place in the unit cannot take part, and one with
  // more than size places cannot be confined to size cells.
  const uint16_t eligible = engine::eligibleSet(unitCandidateCounts, 1, size);
  return engine::findFirstCombination(unitPositions, eligible, subsetMembers, subsetCandidates, ssc,
                                      size);
}

bool SudokuPuzzle::findHiddenSubset(LogSwitch logSwitch, int size) {
  CandidateMasks masks;
  calculateCandidateMasks(masks);
  return findHiddenSubset(logSwitch, size, masks);
}

// When size values fit only into size cells of a unit, those cells can hold nothing else and lose
// their other candidates. Unlike the naked search it also reads the row, column and box counts, so
// these must match the masks. If a unit's combination removes nothing, the search moves to the
// next unit.
bool SudokuPuzzle::findHiddenSubset(LogSwitch logSwitch, int size, const CandidateMasks& masks) {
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
      // The masks are laid out value first, the counts unit first; this gathers one unit's column
      // so both can be indexed by value.
      for (int w = 0; w < 9; ++w) unitPositions[w] = positions[w][unit];
      uint16_t members = 0;
      int picks[9];
      if (!findHiddenSubsetHelper(unitPositions, counts[unit], members, picks, 0, size)) continue;
      uint16_t picked = 0;
      // Only the first size entries of picks are read. Values 0 and 3 give the bits 0b1001.
      for (int i = 0; i < size; ++i) picked |= static_cast<uint16_t>(1u << picks[i]);
      // Turns kind and unit into a unit number: box 4 is 18 + 4 = 22.
      const int8_t* unitCells = kUnitTables.unitCells[9 * kind + unit];
      const uint16_t* values = &masks.cell[0][0];
      bool changed = false;
      for (int k = 0; k < 9; ++k) {
        if (!(members & (1u << k))) continue;
        const int cell = unitCells[k];
        // Everything outside the picked values goes: with 0 and 3 picked, a cell holding 0, 3 and
        // 7 loses 7. The 0x1FF keeps the inverted set to the nine value bits.
        for (uint16_t lost = values[cell] & static_cast<uint16_t>(~picked & 0x1FF); lost != 0;
             lost &= static_cast<uint16_t>(lost - 1)) {
          cellFlags(cell)[__builtin_ctz(lost)] = false;
          changed = true;
        }
      }
      if (changed) {
        if (logSwitch == LogSwitch::on) platform::logLine(kHiddenSubsetTexts[kind], size);
        return true;
      }
    }
  }
  return false;
}

bool SudokuPuzzle::findXYWing(LogSwitch logSwitch) {
  CandidateMasks masks;
  calculateCandidateMasks(masks);
  return findXYWing(logSwitch, masks);
}

// Finds a pivot {x, y} with two peers {x, z} and {y, z}. Whichever value the pivot takes, one wing
// becomes z, so a cell seeing both wings cannot be z. With pivot {1, 2} and wings {1, 5} and {2,
// 5}, 5 is cleared. Needs current cell counts as well as masks.
bool SudokuPuzzle::findXYWing(LogSwitch logSwitch, const CandidateMasks& masks) {
  // Pivots and wings are cells with exactly two candidates; the sets below
  // are walked in ascending cell index, which is row-major order.
  CellSet bivalue;
  for (int cell = 0; cell < 81; ++cell) {
    if (cellCandidatesCount[cell / 9][cell % 9] == 2) bivalue.add(cell);
  }
  const uint16_t* values = &masks.cell[0][0];
  bool found = false;
  bivalue.forEach([&](int pivotCell) {
    const uint16_t pivot = values[pivotCell];
    // forEach cannot be left early, so once found is set the remaining visits return at once; the
    // masks are outdated by then.
    if (found || pivot == 0 || (pivot & (pivot - 1)) == 0)
      return;  // the latter only with stale counts
    const int x = __builtin_ctz(pivot);
    const int y = __builtin_ctz(pivot & (pivot - 1));
    // The peer set includes the pivot itself, but it drops out below: as first wing it holds both
    // x and y, as second it lacks z.
    const CellSet wings = kUnitTables.peers[pivotCell] & bivalue;
    wings.forEach([&](int wing1Cell) {
      if (found) return;
      const uint16_t wing1 = values[wing1Cell];
      const bool hasX = (wing1 >> x) & 1u;
      const bool hasY = (wing1 >> y) & 1u;
      // A wing must share exactly one value with the pivot. Sharing both makes it a copy of the
      // pivot, sharing none gives no link.
      if (hasX == hasY) return;
      const uint16_t others = wing1 & static_cast<uint16_t>(~((1u << x) | (1u << y)));
      if (others == 0) return;
      const int z = __builtin_ctz(others);
      // w is the pivot value the first wing lacks, which the second wing has to supply together
      // with z.
      const int w = hasX ? y : x;
      const uint16_t wantedInWing2 = static_cast<uint16_t>((1u << w) | (1u << z));
      CellSet holdingZ{masks.holdingLow[z], masks.holdingHigh[z]};
      // A cell counts among its own peers, so the wing has to be taken out or it could lose the z
      // the argument rests on.
      holdingZ.remove(wing1Cell);
      const CellSet seeWing1 = kUnitTables.peers[wing1Cell] & holdingZ;
      if (seeWing1.empty()) return;
      wings.forEach([&](int wing2Cell) {
        if (found || (values[wing2Cell] & wantedInWing2) != wantedInWing2) return;
        CellSet losing = seeWing1 & kUnitTables.peers[wing2Cell];
        // The second wing holds z and is its own peer; when the wings see each other it would
        // otherwise be cleared too.
        losing.remove(wing2Cell);
        if (losing.empty()) return;
        losing.forEach([&](int cell) { candidates[cell / 9][cell % 9][z] = false; });
        found = true;
      });
    });
  });
  if (found && logSwitch == LogSwitch::on)
    platform::logLine("Eliminated some candidates due to an XYWing");
  return found;
}
