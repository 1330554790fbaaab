#pragma once
// Geometry of the board shared by the game screen and the check screen: nine
// 104-point boxes 2 points from the screen view's top left and 2 points
// apart, each of nine 34-point cells with 1-point lines between them; and the
// touch map from a point of the screen's view to a board cell.
//
// Board rows and columns run 0..8 from the top left. A cell is also named by
// its box (0..8, row by row) and its place inside the box (0..8, row by row).
#include <optional>
#include <vector>

#include "platform/graphics/Geometry.h"

// Declared only: programs built on Qt Core alone read the geometry too.
class QWidget;
namespace platform {
class Touch;
}  // namespace platform

namespace board {

inline constexpr int kOrigin = 2;          // the first box's top left, on both axes
inline constexpr int kBoxSize = 104;       // a box's width and height
inline constexpr int kBoxPitch = 106;      // from one box's start to the next one's
inline constexpr int kCellSize = 34;       // a cell's width and height
inline constexpr int kCellPitch = 35;      // from one cell's start to the next one's inside a box
inline constexpr int kHighlightSize = 34;  // the selection's bars are this many points across
inline constexpr int kBoardEnd = 317;      // the last point column (and row) of a cell

inline constexpr int boxOf(int row, int column) { return (row / 3) * 3 + column / 3; }
inline constexpr int cellInBoxOf(int row, int column) { return (row % 3) * 3 + column % 3; }
inline constexpr int rowOf(int box, int cellInBox) { return (box / 3) * 3 + cellInBox / 3; }
inline constexpr int columnOf(int box, int cellInBox) { return (box % 3) * 3 + cellInBox % 3; }
inline constexpr int cellIndexOf(int row, int column) { return row * 9 + column; }

// A cell of the board by row and column, with its box coordinates.
struct BoardCell {
  int row = 0;
  int column = 0;

  constexpr int box() const { return boxOf(row, column); }
  constexpr int cellInBox() const { return cellInBoxOf(row, column); }
  friend constexpr bool operator==(const BoardCell&, const BoardCell&) = default;
};

// The first point of board row or column `index` (0..8) in the screen's view:
// 2, 37, 72, 108, 143, 178, 214, 249, 284.
inline constexpr int cellStart(int index) {
  return kOrigin + kBoxPitch * (index / 3) + kCellPitch * (index % 3);
}

// The middle of board row or column `index`: 19, 54, 89, 125, 160, 195, 231, 266, 301.
inline constexpr int cellCentre(int index) { return cellStart(index) + kCellSize / 2; }

// Frame of box `box` (0..8) in the screen's view.
platform::Rect boxFrame(int box);

// Frame of cell (row, column) in the screen's view.
platform::Rect cellFrame(int row, int column);

// The board row (for y) or column (for x) of one coordinate of a touch, or
// nothing on a grid line or beside the board. The coordinate is rounded down
// to a whole point first.
std::optional<int> indexForTouchCoordinate(double coordinate);

// The cell under a touch at `location` (points of the screen's view), or
// nothing when either coordinate falls outside the touch map.
std::optional<BoardCell> cellAtTouch(platform::Point location);

// The cell a touch newly selects: the cell under the first of `touches` in
// the screen's view `view`, or nothing when there is no touch, it falls
// outside the touch map or it is the selected cell (`selectedBox`,
// `selectedCellInBox`).
std::optional<BoardCell> newlySelectedCell(const std::vector<platform::Touch>& touches,
                                           const QWidget* view, int selectedBox,
                                           int selectedCellInBox);

}  // namespace board
