#pragma once
// Grid geometry as tables, for the techniques' inner loops: the cells of the
// 27 units and, per cell, the set of cells it shares a unit with.
#include <cstdint>

namespace engine {

// A set of the 81 cells by index row * 9 + column.
struct CellSet {
  uint64_t low = 0;   // cells 0..63
  uint64_t high = 0;  // cells 64..80

  constexpr void add(int cell) {
    if (cell < 64) {
      low |= uint64_t{1} << cell;
    } else {
      high |= uint64_t{1} << (cell - 64);
    }
  }
  constexpr void remove(int cell) {
    if (cell < 64) {
      low &= ~(uint64_t{1} << cell);
    } else {
      high &= ~(uint64_t{1} << (cell - 64));
    }
  }
  constexpr bool contains(int cell) const {
    return cell < 64 ? (low >> cell) & 1 : (high >> (cell - 64)) & 1;
  }
  constexpr CellSet operator&(const CellSet& other) const {
    return {low & other.low, high & other.high};
  }
  constexpr bool empty() const { return low == 0 && high == 0; }

  // Calls visit(cell) for every member in ascending order (row-major order).
  template <typename Visit>
  void forEach(Visit visit) const {
    for (uint64_t rest = low; rest != 0; rest &= rest - 1) visit(__builtin_ctzll(rest));
    for (uint64_t rest = high; rest != 0; rest &= rest - 1) visit(64 + __builtin_ctzll(rest));
  }
};

struct UnitTables {
  // [unit][k]: rows 0..8, then columns 0..8, then boxes 0..8 (cells row by row).
  int8_t unitCells[27][9] = {};
  // [cell][kind]: the cell's row, column and box as unit numbers (row,
  // 9 + column, 18 + box).
  int8_t unitsOfCell[81][3] = {};
  // [cell][kind]: the cell's position k in those three units (its column, its
  // row, and 3 * (row % 3) + column % 3 in its box).
  int8_t indexInUnit[81][3] = {};
  // [cell][k]: the cell's 20 peers (itself excluded) in ascending order.
  int8_t peerCells[81][20] = {};
  // [cell]: every cell in its row, column or box, the cell itself included.
  CellSet peers[81] = {};

  constexpr UnitTables() {
    for (int i = 0; i < 9; ++i) {
      for (int k = 0; k < 9; ++k) {
        unitCells[i][k] = static_cast<int8_t>(i * 9 + k);
        unitCells[9 + i][k] = static_cast<int8_t>(k * 9 + i);
        unitCells[18 + i][k] = static_cast<int8_t>((3 * (i / 3) + k / 3) * 9 + 3 * (i % 3) + k % 3);
      }
    }
    for (int unit = 0; unit < 27; ++unit) {
      for (int k = 0; k < 9; ++k) {
        const int cell = unitCells[unit][k];
        unitsOfCell[cell][unit / 9] = static_cast<int8_t>(unit);
        indexInUnit[cell][unit / 9] = static_cast<int8_t>(k);
      }
    }
    for (int a = 0; a < 81; ++a) {
      int peerCount = 0;
      for (int b = 0; b < 81; ++b) {
        const bool sameRow = a / 9 == b / 9;
        const bool sameColumn = a % 9 == b % 9;
        const bool sameBox = (a / 27) == (b / 27) && (a % 9) / 3 == (b % 9) / 3;
        if (!sameRow && !sameColumn && !sameBox) continue;
        peers[a].add(b);
        if (b != a) peerCells[a][peerCount++] = static_cast<int8_t>(b);
      }
    }
  }
};

inline constexpr UnitTables kUnitTables;

// Bit counts of all 9-bit sets (the build does not assume a popcount instruction).
struct BitCounts {
  uint8_t of[512] = {};
  constexpr BitCounts() {
    for (int set = 1; set < 512; ++set) of[set] = static_cast<uint8_t>(of[set >> 1] + (set & 1));
  }
};

inline constexpr BitCounts kBitCounts;

inline int countBits(uint16_t set) { return kBitCounts.of[set & 0x1FF]; }

}  // namespace engine
