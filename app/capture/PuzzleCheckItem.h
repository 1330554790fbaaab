#pragma once
// One repeat found by the check screen: a digit that occurs again in a unit.
#include <cstdint>

struct PuzzleCheckItem {
  enum Kind : int32_t { row = 0, column = 1, box = 2 };

  PuzzleCheckItem(int32_t itemType, int32_t location, int32_t value)
      : itemType(itemType), location(location), value(value) {}

  int32_t itemType;  // Kind: the unit is a row, a column or a box
  int32_t location;  // the unit's index, 0..8 (box = (row / 3) × 3 + column / 3)
  int32_t value;     // the repeated digit minus one, 0..8
};
