/*
 * Appends to four parallel lists that share an index, so they must grow together; the asserts
 * vanish under NDEBUG.
 */
#include "app/game/MoveItem.h"

#include <cassert>

void MoveItem::addCell(int row, int column, int prevValue, int newValue) {
  assert(row >= 0 && row < 9 && column >= 0 && column < 9);
  assert(prevValue >= 0 && prevValue <= 9 && newValue >= 0 && newValue <= 9);
  rows_.push_back(row);
  cols_.push_back(column);
  prevValues_.push_back(prevValue);
  newValues_.push_back(newValue);
}
