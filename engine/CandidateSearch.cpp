// Exact search for the completions of a grid: singles and box-line
// interactions to a fixed point, then a branch on the fewest alternatives.
#include "engine/CandidateSearch.h"

#include <cassert>
#include <cstring>

#include "engine/UnitTables.h"

namespace engine {
namespace {

constexpr uint16_t kAllValues = 0x1FF;
constexpr uint32_t kAllUnits = (1u << 27) - 1;

// [cell]: the cell's three units as bits of a 27-bit set.
struct UnitSets {
  uint32_t of[81] = {};
  constexpr UnitSets() {
    for (int cell = 0; cell < 81; ++cell) {
      for (const int8_t unit : kUnitTables.unitsOfCell[cell]) of[cell] |= 1u << unit;
    }
  }
};

constexpr UnitSets kUnitSets;

// One value in a non-empty mask.
bool isSingleValue(uint16_t mask) { return (mask & (mask - 1)) == 0; }

class Search {
 public:
  explicit Search(int8_t (&solution)[81]) : solution_(solution) {}

  SearchAnswer run(const SearchGrid& start) {
    SearchGrid grid = start;
    for (int cell = 0; cell < 81; ++cell) {
      if (grid.values[cell] >= 0) continue;
      const uint16_t mask = grid.open[cell];
      if (mask == 0) return SearchAnswer::noSolution;
      if (isSingleValue(mask)) pending_[pendingCount_++] = static_cast<int8_t>(cell);
    }
    unitsToScan_ = kAllUnits;
    unitsToLock_ = kAllUnits;
    if (propagate(grid)) explore(grid);
    if (solutionCount_ == 0) return SearchAnswer::noSolution;
    return solutionCount_ == 1 ? SearchAnswer::uniqueSolution : SearchAnswer::manySolutions;
  }

 private:
  // A cell's mask changed: its units are due for both scans.
  void touch(int cell) {
    unitsToScan_ |= kUnitSets.of[cell];
    unitsToLock_ |= kUnitSets.of[cell];
  }

  // Takes `values` off an open cell; false when it has none left.
  bool eliminate(SearchGrid& grid, int cell, uint16_t values) {
    const uint16_t mask = grid.open[cell];
    if ((mask & values) == 0) return true;
    const uint16_t rest = static_cast<uint16_t>(mask & ~values);
    if (rest == 0) return false;
    grid.open[cell] = rest;
    touch(cell);
    if (isSingleValue(rest)) {
      assert(pendingCount_ < 81);
      pending_[pendingCount_++] = static_cast<int8_t>(cell);
    }
    return true;
  }

  // Places `value` in an open cell and takes it off the cell's peers; false
  // when the value is gone from the cell or a peer is left without values.
  bool place(SearchGrid& grid, int cell, int value) {
    const uint16_t bit = static_cast<uint16_t>(1u << value);
    if ((grid.open[cell] & bit) == 0) return false;
    grid.open[cell] = 0;
    grid.values[cell] = static_cast<int8_t>(value);
    --grid.openCells;
    touch(cell);
    for (const int8_t unit : kUnitTables.unitsOfCell[cell]) grid.placed[unit] |= bit;
    for (const int8_t peer : kUnitTables.peerCells[cell]) {
      if (!eliminate(grid, peer, bit)) return false;
    }
    return true;
  }

  // Deductions until none applies; false at a dead end. Only the units whose
  // cells changed since their last scan are scanned again.
  bool propagate(SearchGrid& grid) {
    for (;;) {
      while (pendingCount_ > 0) {
        const int cell = pending_[--pendingCount_];
        const uint16_t mask = grid.open[cell];
        if (mask == 0) continue;  // placed meanwhile
        if (!place(grid, cell, __builtin_ctz(mask))) return false;
      }
      if (unitsToScan_ != 0) {
        if (!scanUnits(grid)) return false;
        continue;
      }
      if (unitsToLock_ == 0) return true;
      if (!lockCandidates(grid)) return false;
    }
  }

  // Hidden singles, and the dead end of a value without a place in a unit.
  bool scanUnits(SearchGrid& grid) {
    while (unitsToScan_ != 0) {
      const int unit = __builtin_ctz(unitsToScan_);
      unitsToScan_ &= unitsToScan_ - 1;
      const int8_t* cells = kUnitTables.unitCells[unit];
      uint16_t once = 0;
      uint16_t twice = 0;
      for (int k = 0; k < 9; ++k) {
        const uint16_t mask = grid.open[cells[k]];
        twice |= once & mask;
        once |= mask;
      }
      if ((once | grid.placed[unit]) != kAllValues) return false;
      for (uint16_t single = once & static_cast<uint16_t>(~twice); single != 0;
           single &= static_cast<uint16_t>(single - 1)) {
        const int value = __builtin_ctz(single);
        int k = 0;
        while (k < 9 && (grid.open[cells[k]] & (1u << value)) == 0) ++k;
        // Gone when another single of this unit took the same cell.
        if (k == 9 || !place(grid, cells[k], value)) return false;
      }
    }
    return true;
  }

  // Box-line interactions: a value that a box holds only in one of its rows
  // (columns) leaves the rest of that row (column), and a value that a row
  // (column) holds only inside one box leaves the rest of that box. One sweep
  // over the lines due; masks that shrink during the sweep still give sound
  // eliminations (a value missing from a stale mask is missing from the
  // current one, and one gone from here as well has no place in the box).
  bool lockCandidates(SearchGrid& grid) {
    const uint32_t due = unitsToLock_;
    unitsToLock_ = 0;
    // [line][third]: the values of row (column) `line` inside the third-th
    // box that it crosses.
    uint16_t rowSegments[9][3];
    uint16_t columnSegments[9][3];
    for (int line = 0; line < 9; ++line) {
      for (int third = 0; third < 3; ++third) {
        const uint16_t* row = grid.open + line * 9 + 3 * third;
        rowSegments[line][third] = row[0] | row[1] | row[2];
        const uint16_t* column = grid.open + 27 * third + line;
        columnSegments[line][third] = column[0] | column[9] | column[18];
      }
    }
    return lockLines(
               grid, due, rowSegments, [](int line, int k) { return line * 9 + k; },
               [](int band, int third) { return 3 * band + third; }, 0) &&
           lockLines(
               grid, due, columnSegments, [](int line, int k) { return k * 9 + line; },
               [](int band, int third) { return 3 * third + band; }, 9);
  }

  // The box-line interactions of the rows or of the columns: `cellAt`(line,
  // k) is cell k of a line, `boxAt`(band, third) the box where lines of the
  // band cross the third-th stack, `firstLineUnit` the unit number of line 0.
  template <typename CellAt, typename BoxAt>
  bool lockLines(SearchGrid& grid, uint32_t due, const uint16_t (&segments)[9][3], CellAt cellAt,
                 BoxAt boxAt, int firstLineUnit) {
    for (int line = 0; line < 9; ++line) {
      const int band = line / 3;
      for (int third = 0; third < 3; ++third) {
        const uint32_t units = (1u << (firstLineUnit + line)) | (1u << (18 + boxAt(band, third)));
        if ((due & units) == 0) continue;
        const uint16_t here = segments[line][third];
        const uint16_t restOfLine =
            segments[line][(third + 1) % 3] | segments[line][(third + 2) % 3];
        const uint16_t restOfBox =
            segments[3 * band + (line + 1) % 3][third] | segments[3 * band + (line + 2) % 3][third];
        // Only here within the box: off the rest of the line.
        const uint16_t pointing = here & static_cast<uint16_t>(~restOfBox) & restOfLine;
        // Only here within the line: off the rest of the box.
        const uint16_t claiming = here & static_cast<uint16_t>(~restOfLine) & restOfBox;
        if (pointing != 0) {
          for (int k = 0; k < 9; ++k) {
            if (k / 3 != third && !eliminate(grid, cellAt(line, k), pointing)) return false;
          }
        }
        if (claiming != 0) {
          for (int other = 1; other < 3; ++other) {
            const int otherLine = 3 * band + (line + other) % 3;
            for (int k = 3 * third; k < 3 * third + 3; ++k) {
              if (!eliminate(grid, cellAt(otherLine, k), claiming)) return false;
            }
          }
        }
      }
    }
    return true;
  }

  // One alternative of a branch, on a copy of the node's grid.
  void tryPlacing(const SearchGrid& grid, int cell, int value) {
    SearchGrid branch = grid;
    pendingCount_ = 0;
    unitsToScan_ = 0;
    unitsToLock_ = 0;
    if (place(branch, cell, value) && propagate(branch)) explore(branch);
  }

  // `grid` is at a fixed point of the deductions. Branches on the open cell
  // with the fewest values (the last such cell in row order: on sparse grids
  // without a solution it measured markedly smaller trees than the first),
  // or on the places of a value in a unit when it has fewer of them (2 or 3).
  void explore(const SearchGrid& grid) {
    if (grid.openCells == 0) {
      if (solutionCount_++ == 0) std::memcpy(solution_, grid.values, sizeof grid.values);
      return;
    }
    int branchCell = -1;
    int fewest = 10;
    for (int cell = 0; cell < 81; ++cell) {
      const uint16_t mask = grid.open[cell];
      if (mask == 0) continue;
      const int count = countBits(mask);
      if (count <= fewest) {
        fewest = count;
        branchCell = cell;
      }
    }
    int branchUnit = -1;
    int branchValue = -1;
    for (int unit = 0; unit < 27 && fewest > 2; ++unit) {
      const int8_t* cells = kUnitTables.unitCells[unit];
      uint16_t once = 0;
      uint16_t twice = 0;
      uint16_t thrice = 0;
      uint16_t more = 0;
      for (int k = 0; k < 9; ++k) {
        const uint16_t mask = grid.open[cells[k]];
        more |= thrice & mask;
        thrice |= twice & mask;
        twice |= once & mask;
        once |= mask;
      }
      const uint16_t two = twice & static_cast<uint16_t>(~thrice);
      const uint16_t three = thrice & static_cast<uint16_t>(~more);
      if (two != 0) {
        fewest = 2;
        branchUnit = unit;
        branchValue = __builtin_ctz(two);
      } else if (three != 0 && fewest > 3) {
        fewest = 3;
        branchUnit = unit;
        branchValue = __builtin_ctz(three);
      }
    }
    if (branchUnit >= 0) {
      for (const int8_t cell : kUnitTables.unitCells[branchUnit]) {
        if ((grid.open[cell] & (1u << branchValue)) == 0) continue;
        tryPlacing(grid, cell, branchValue);
        if (solutionCount_ > 1) return;
      }
      return;
    }
    for (uint16_t rest = grid.open[branchCell]; rest != 0;
         rest &= static_cast<uint16_t>(rest - 1)) {
      tryPlacing(grid, branchCell, __builtin_ctz(rest));
      if (solutionCount_ > 1) return;
    }
  }

  int8_t (&solution_)[81];
  int solutionCount_ = 0;
  // Cells narrowed to one value, still to be placed. A mask only shrinks, so
  // a cell narrows to one value at most once per node: 81 entries do.
  int8_t pending_[81];
  int pendingCount_ = 0;
  // Units (bits as in UnitTables) whose cells changed since the unit scan
  // and since the box-line pass last looked at them.
  uint32_t unitsToScan_ = 0;
  uint32_t unitsToLock_ = 0;
};

}  // namespace

SearchAnswer searchSolutions(const SearchGrid& start, int8_t (&solution)[81]) {
  Search search(solution);
  return search.run(start);
}

}  // namespace engine
