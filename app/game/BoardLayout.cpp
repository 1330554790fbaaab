/*
 * Turns box and cell indices into frames, and touch points back into cells. Frames come from the
 * header's pitch arithmetic but touches from a separate table, so a change of geometry must be
 * made in both.
 */
#include "app/game/BoardLayout.h"

#include <array>
#include <cmath>

#include "platform/ui/Touch.h"

namespace board {

namespace {

// The touch map: whole points accepted for each row or column index. The
// points between the ranges are the grid lines and a few points beside them.
struct AcceptedRange {
  int first;
  int last;
};
// Both ends are inclusive and the ranges do not overlap, so a point matches one index at most.
constexpr std::array<AcceptedRange, 9> kTouchRanges{{
    {2, 35},
    {37, 70},
    {72, 105},
    {108, 141},
    {144, 176},
    {180, 211},
    {216, 247},
    {252, 282},
    {288, 317},
}};

}  // namespace

// Box 5 is column 2, row 1: its origin is (2 + 212, 2 + 106) = (214, 108).
platform::Rect boxFrame(int box) {
  return platform::Rect(kOrigin + kBoxPitch * (box % 3), kOrigin + kBoxPitch * (box / 3), kBoxSize,
                        kBoxSize);
}

platform::Rect cellFrame(int row, int column) {
  return platform::Rect(cellStart(column), cellStart(row), kCellSize, kCellSize);
}

std::optional<int> indexForTouchCoordinate(double coordinate) {
  if (!std::isfinite(coordinate)) return std::nullopt;
  // 35.9 becomes 35 and still counts as index 0; 36.0 lies between two ranges and gives nothing.
  const double whole = std::floor(coordinate);
  for (int index = 0; index < 9; ++index) {
    if (whole >= kTouchRanges[index].first && whole <= kTouchRanges[index].last) return index;
  }
  return std::nullopt;
}

std::optional<BoardCell> cellAtTouch(platform::Point location) {
  // x picks the column and y the row, the reverse of BoardCell's order.
  const std::optional<int> column = indexForTouchCoordinate(location.x);
  const std::optional<int> row = indexForTouchCoordinate(location.y);
  if (!column || !row) return std::nullopt;
  return BoardCell{*row, *column};
}

std::optional<BoardCell> newlySelectedCell(const platform::Touches& touches, const QWidget* view,
                                           int selectedBox, int selectedCellInBox) {
  if (touches.empty()) return std::nullopt;
  const std::optional<BoardCell> cell = cellAtTouch(touches.front().locationInView(view));
  if (!cell || (cell->box() == selectedBox && cell->cellInBox() == selectedCellInBox))
    return std::nullopt;
  return cell;
}

}  // namespace board
