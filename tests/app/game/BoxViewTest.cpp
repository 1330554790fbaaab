/*
 * Checks the game board from three sides: the state a 3x3 box keeps for its nine cells, the pixels
 * it draws from that state, and the geometry that ties boxes, cells and touch points together. A
 * box is edited through a current cell: setCellToBeUpdated picks it, and the value, flag and mark
 * calls that follow act on it. A value has to go in before the fixed flag, which locks the cell.
 * State tests use a lone box and its count of redraw requests, while drawing tests put a whole
 * screen up, run the events and read the grabbed image. The geometry tests need no view and
 * compare the layout functions with written-out formulas and with each other.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <cmath>
#include <functional>
#include <string>

#include "GameViewsTestScreen.h"
#include "app/UserSettings.h"
#include "app/game/BoardLayout.h"
#include "app/game/Sudoku3x3BoxView.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/testing/AppHarness.h"

namespace {

using platform::Point;
using platform::Rect;

// A box of its own, set up at `position`, with cell `cell` current.
struct LoneBox {
  Sudoku3x3BoxView view;
  explicit LoneBox(int position = 0, int cell = 0) {
    view.initAtPosition(position);
    view.setCellToBeUpdated(cell);
  }
};

// A cell stores its value and its nine marks separately, so clearing goes in two steps: with a
// value present only the value goes, and a second clear, now on a cell without one, removes the
// marks.
TEST(BoxViewCells, ValuesAndPencilMarksAreKeptApart) {
  // Declared before the box, so it is built first and destroyed last.
  platform::testing::AppHarness harness;
  LoneBox box(0, 4);
  Sudoku3x3BoxView& view = box.view;
  view.setPencilMarkingOf(1, true);
  view.setPencilMarkingOf(2, true);
  view.setCellValue(5);
  EXPECT_EQ(view.getCellValue(), 5);
  EXPECT_TRUE(view.currentCellHasValue());
  EXPECT_TRUE(view.getPencilMarkingOf(1)) << "a value leaves the marks stored";

  view.clearCell();
  EXPECT_EQ(view.getCellValue(), 0);
  EXPECT_TRUE(view.getPencilMarkingOf(1) && view.getPencilMarkingOf(2))
      << "the first clear takes the value and shows the marks again";
  view.clearCell();
  for (int digit = 1; digit <= 9; ++digit) EXPECT_FALSE(view.getPencilMarkingOf(digit)) << digit;

  view.setCellToBeUpdated(0);
  EXPECT_FALSE(view.currentCellHasValue()) << "other cells are untouched";
}

TEST(BoxViewCells, AGivenIgnoresValuesAndClearing) {
  platform::testing::AppHarness harness;
  LoneBox box(3, 8);
  Sudoku3x3BoxView& view = box.view;
  view.setCellValue(7);  // a given: the value first, then the flag
  view.setFixedCell(true);
  view.setCellValue(2);
  EXPECT_EQ(view.getCellValue(), 7);
  // Read after the set-up calls, so that clearCell alone could move the count.
  const int requests = view.displayRequestCount();
  view.clearCell();
  EXPECT_EQ(view.getCellValue(), 7);
  EXPECT_EQ(view.displayRequestCount(), requests) << "clearing a given asks for no redraw";
}

// The getters read the current cell. As cell 2 stays current across initAtPosition, the checks
// below look at the very cell that was filled, not at one that was empty anyway.
TEST(BoxViewCells, InitAtPositionEmptiesTheTablesButKeepsSelectionState) {
  platform::testing::AppHarness harness;
  LoneBox box(0, 2);
  Sudoku3x3BoxView& view = box.view;
  view.setCellValue(4);
  view.setIncorrectCell(true);
  view.setFixedCell(true);
  view.setPencilMarkingOf(9, true);
  view.setHighlighted(true);
  view.initAtPosition(5);
  EXPECT_EQ(view.position(), 5);
  EXPECT_EQ(view.cellToBeUpdated(), 2);
  EXPECT_TRUE(view.highlighted());
  EXPECT_EQ(view.getCellValue(), 0);
  EXPECT_FALSE(view.isFixedCell());
  EXPECT_FALSE(view.isIncorrectCell());
  EXPECT_FALSE(view.getPencilMarkingOf(9));
}

// Highlight and mark setters compare with the stored state and stay quiet when nothing changes.
// The value, given and incorrect setters and clearCell ask for a redraw even when the result is
// the same, except that a value set on a given is ignored altogether.
TEST(BoxViewCells, RedrawsOnlyWhenSomethingChanged) {
  platform::testing::AppHarness harness;
  struct Case {
    const char* what;
    std::function<void(Sudoku3x3BoxView&)> prepare;
    std::function<void(Sudoku3x3BoxView&)> act;
    bool redraws;
  };
  const auto nothing = [](Sudoku3x3BoxView&) {};
  const Case cases[] = {
      {"current cell", nothing, [](auto& v) { v.setCellToBeUpdated(5); }, false},
      {"highlight unchanged", nothing, [](auto& v) { v.setHighlighted(false); }, false},
      {"highlight on", nothing, [](auto& v) { v.setHighlighted(true); }, true},
      {"highlight off", [](auto& v) { v.setHighlighted(true); },
       [](auto& v) { v.setHighlighted(false); }, true},
      {"mark unchanged", nothing, [](auto& v) { v.setPencilMarkingOf(3, false); }, false},
      {"mark set", nothing, [](auto& v) { v.setPencilMarkingOf(3, true); }, true},
      {"mark set again", [](auto& v) { v.setPencilMarkingOf(3, true); },
       [](auto& v) { v.setPencilMarkingOf(3, true); }, false},
      {"same value again", [](auto& v) { v.setCellValue(6); }, [](auto& v) { v.setCellValue(6); },
       true},
      {"value on a given", [](auto& v) { v.setFixedCell(true); },
       [](auto& v) { v.setCellValue(6); }, false},
      {"given flag unchanged", nothing, [](auto& v) { v.setFixedCell(false); }, true},
      {"incorrect flag unchanged", nothing, [](auto& v) { v.setIncorrectCell(false); }, true},
      {"clear an empty cell", nothing, [](auto& v) { v.clearCell(); }, true},
  };
  for (const Case& c : cases) {
    // A fresh box for each case, so no state carries over. The count is taken between `prepare`
    // and `act`, which keeps the requests of the preparation out of the result.
    LoneBox box;
    c.prepare(box.view);
    const int before = box.view.displayRequestCount();
    c.act(box.view);
    // Tests for a rise, not an exact number, so an action may ask more than once.
    EXPECT_EQ(box.view.displayRequestCount() > before, c.redraws) << c.what;
  }
}

TEST(BoxViewTouches, BeganAndMovedReachTheScreenEndedStopsAtTheBox) {
  platform::testing::AppHarness harness;
  auto screen = std::make_shared<GameViewsTestScreen>();
  harness.startWithRoot(screen);
  ASSERT_TRUE(harness.press({50, 50}));
  harness.moveTo({60, 60});
  harness.release({60, 60});
  using platform::TouchPhase;
  // The whole list is compared, so a forwarded release or a doubled event fails as well.
  EXPECT_EQ(screen->touchesReceived,
            (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Moved}));
}

// Counts the pixels of `image` inside `area` (points) within `tolerance` of `color`.
int pixelsNear(const QImage& image, Rect area, QColor color, int tolerance = 40) {
  // `area` is in points and the image in device pixels. At a ratio of 2, the points 35 to 69
  // become pixels 70 to 137, the upper bound being left out.
  const double scale = image.devicePixelRatio();
  int count = 0;
  for (int y = int(area.minY() * scale); y < int(area.maxY() * scale); ++y) {
    for (int x = int(area.minX() * scale); x < int(area.maxX() * scale); ++x) {
      const QColor pixel = image.pixelColor(x, y);
      // The three channels have to match separately; the tolerance lets in some of the blended
      // pixels at a digit's edge.
      if (std::abs(pixel.red() - color.red()) <= tolerance &&
          std::abs(pixel.green() - color.green()) <= tolerance &&
          std::abs(pixel.blue() - color.blue()) <= tolerance) {
        ++count;
      }
    }
  }
  return count;
}

// The colour as an 8-bit image stores it.
QColor qcolor(const platform::Color& color) {
  // Rounded, not truncated: 0.5 * 255 = 127.5 gives 128, where a plain cast gives 127. The
  // background checks compare exactly, so one step off would fail. Alpha is dropped and the result
  // is opaque.
  return QColor(int(std::lround(color.red * 255)), int(std::lround(color.green * 255)),
                int(std::lround(color.blue * 255)));
}

// Cells are 34 points wide and repeat every 35, which leaves one point for the inner line. Cell 4
// starts at (35, 35), between the lines at 34 and 69.
Rect cellArea(int cell) { return Rect(35.0 * (cell % 3), 35.0 * (cell / 3), 34, 34); }

TEST(BoxViewDrawing, BackgroundsLinesDigitsAndMarks) {
  platform::testing::AppHarness harness;
  auto screen = std::make_shared<GameViewsTestScreen>();
  harness.startWithRoot(screen);
  Sudoku3x3BoxView* even = screen->form.box0;
  Sudoku3x3BoxView* odd = screen->form.box1;
  Sudoku3x3BoxView* selected = screen->form.box4;
  selected->setHighlighted(true);
  // box 0: a given 5 flagged (still black), a flagged entry 3, a plain entry 8,
  // marks 1 and 9 in cell 4.
  even->setCellToBeUpdated(0);
  // The value goes in before the fixed flag, since a given ignores setCellValue.
  even->setCellValue(5);
  even->setFixedCell(true);
  even->setIncorrectCell(true);
  even->setCellToBeUpdated(1);
  even->setCellValue(3);
  even->setIncorrectCell(true);
  even->setCellToBeUpdated(2);
  even->setCellValue(8);
  even->setCellToBeUpdated(4);
  even->setPencilMarkingOf(1, true);
  even->setPencilMarkingOf(9, true);
  harness.processEvents();

  const QImage plain = even->grab().toImage();
  const Sudoku3x3BoxView& style = *even;
  // The digit checks use lower bounds because the number of matching pixels depends on font and
  // scale; the checks for an absent colour can ask for exactly 0.
  EXPECT_GT(pixelsNear(plain, cellArea(0), qcolor(style.kGivenColor)), 40) << "given in black";
  EXPECT_EQ(pixelsNear(plain, cellArea(0), qcolor(style.kEntryColor)), 0);
  EXPECT_GT(pixelsNear(plain, cellArea(1), qcolor(style.kEntryColor)), 40)
      << "a flagged entry is blue while highlightErrors is off";
  EXPECT_GT(pixelsNear(plain, cellArea(2), qcolor(style.kEntryColor)), 40);
  // Marks: 1 in the cell's top-left ninth, 9 in its bottom-right, nothing in the middle.
  const Rect markCell = cellArea(4);
  // Splits the cell into ninths 10 points apart, inset by 3 across and 2 down. Mark 9 is in column
  // 2, row 2, so its area starts at (35 + 3 + 20, 35 + 2 + 20) = (58, 57) and ends at (67, 67),
  // inside the cell.
  const auto markArea = [&](int digit) {
    return Rect(markCell.origin.x + 3 + 10 * ((digit - 1) % 3),
                markCell.origin.y + 2 + 10 * ((digit - 1) / 3), 9, 10);
  };
  // Marks are much smaller than values, so fewer pixels are asked for and a wider tolerance takes
  // in their blended edges.
  EXPECT_GT(pixelsNear(plain, markArea(1), QColor(0, 0, 0), 60), 3) << "mark 1";
  EXPECT_GT(pixelsNear(plain, markArea(9), QColor(0, 0, 0), 60), 3) << "mark 9";
  EXPECT_EQ(pixelsNear(plain, markArea(5), QColor(0, 0, 0), 60), 0) << "no mark 5";

  // The box looks at the setting when it draws, so a redraw has to be requested and the events run
  // before the next grab shows the change.
  platform::UserDefaults::standard()->setBool(true, settings::highlightErrors);
  even->setNeedsDisplay();
  harness.processEvents();
  const QImage flagged = even->grab().toImage();
  EXPECT_GT(pixelsNear(flagged, cellArea(1), qcolor(style.kIncorrectColor)), 40)
      << "red once highlightErrors is on, at the next redraw";
  EXPECT_EQ(pixelsNear(flagged, cellArea(0), qcolor(style.kIncorrectColor)), 0)
      << "a given stays black whatever its flag";
  EXPECT_EQ(pixelsNear(flagged, cellArea(2), qcolor(style.kIncorrectColor)), 0);

  // Backgrounds: even and odd positions and the selected box; the inner lines
  // cover exactly point columns (and rows) 34 and 69.
  const struct {
    const char* what;
    Sudoku3x3BoxView* box;
    platform::Color background;
  } backgrounds[] = {
      {"even position", screen->form.box8, style.kEvenBackground},
      {"odd position", odd, style.kOddBackground},
      {"highlighted", selected, style.kHighlightedBackground},
  };
  for (const auto& b : backgrounds) {
    const QImage image = b.box->grab().toImage();
    const double s = image.devicePixelRatio();
    // The point (17, 17) is the middle of cell 0, away from the lines and empty in these three
    // boxes.
    EXPECT_EQ(image.pixelColor(int(17 * s), int(17 * s)), qcolor(b.background)) << b.what;
    for (const int line : {34, 69}) {
      EXPECT_EQ(image.pixelColor(int(line * s), int(10 * s)), QColor(0, 0, 0)) << b.what << line;
      EXPECT_EQ(image.pixelColor(int(10 * s), int(line * s)), QColor(0, 0, 0)) << b.what << line;
      EXPECT_EQ(image.pixelColor(int((line + 1) * s), int(10 * s)), qcolor(b.background))
          << b.what << " after line " << line;
      EXPECT_EQ(image.pixelColor(int(line * s) - 1, int(10 * s)), qcolor(b.background))
          << b.what << " before line " << line;
    }
  }
}

// A box is three cells of 34 and two lines of 1, 104 points in all. Boxes repeat every 106, with a
// 2-point line between them and a 2-point margin in front.
TEST(BoardLayoutGeometry, BoxFramesAndCellStartsAgree) {
  for (int box = 0; box < 9; ++box) {
    EXPECT_EQ(board::boxFrame(box), Rect(2 + 106 * (box % 3), 2 + 106 * (box / 3), 104, 104));
  }
  for (int k = 0; k < 9; ++k) {
    // The game screen's formula for the start of cell k.
    const int start = 34 * k + (34 * k + 34) / 108 + 1 + (34 * k + 34) / 36 + 1;
    EXPECT_EQ(board::cellStart(k), start) << k;
    EXPECT_EQ(board::cellStart(k), board::boxFrame(k / 3).minX() + 35 * (k % 3)) << k;
    // Half a cell, 17 points, past the start: 143 + 17 = 160 for k = 4.
    EXPECT_EQ(board::cellCentre(k), 19 + 106 * (k / 3) + 35 * (k % 3)) << k;
  }
}

// The accepted range can be narrower than the cell. Cell 4 starts at 143 but answers from 144 on,
// and cell 8 starts at 284 while 287 is still refused and 288 accepted. At the far end the cell's
// own edge counts: 177 and 318 are already outside.
TEST(BoardLayoutTouchMap, MapsWholePointsToRowsAndColumns) {
  const struct {
    double coordinate;
    std::optional<int> index;
  } cases[] = {
      {1.9, std::nullopt},
      {2.0, 0},
      {35.9, 0},
      {36.0, std::nullopt},
      {37.0, 1},
      {105.5, 2},
      {106.0, std::nullopt},
      {107.9, std::nullopt},
      {108.0, 3},
      {143.0, std::nullopt},
      {144.0, 4},
      {176.9, 4},
      {177.0, std::nullopt},
      {179.9, std::nullopt},
      {180.0, 5},
      {215.0, std::nullopt},
      {216.0, 6},
      {251.0, std::nullopt},
      {252.0, 7},
      {287.0, std::nullopt},
      {288.0, 8},
      {317.5, 8},
      {318.0, std::nullopt},
      {-0.5, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(board::indexForTouchCoordinate(c.coordinate), c.index) << c.coordinate;
  }
  // Every accepted point lies on the cell it selects.
  for (int point = -5; point < 330; ++point) {
    const std::optional<int> index = board::indexForTouchCoordinate(point);
    if (!index) continue;
    EXPECT_GE(point, board::cellStart(*index)) << point;
    EXPECT_LT(point, board::cellStart(*index) + board::kCellSize) << point;
  }
}

TEST(BoardLayoutTouchMap, ATouchSelectsABoxAndACellInIt) {
  // x = 160.5 lies in column 4 (143 to 177) and y = 301.2 in row 8 (284 to 318); BoardCell takes
  // the row first. Box: 3 * (8 / 3) + 4 / 3 = 7. Cell in the box: 3 * (8 % 3) + 4 % 3 = 7.
  EXPECT_EQ(board::cellAtTouch(Point{160.5, 301.2}), (board::BoardCell{8, 4}));
  EXPECT_EQ(board::cellAtTouch(Point{160.5, 301.2})->box(), 7);
  EXPECT_EQ(board::cellAtTouch(Point{160.5, 301.2})->cellInBox(), 7);
  EXPECT_EQ(board::cellAtTouch(Point{300, 20})->box(), 2);
  EXPECT_EQ(board::cellAtTouch(Point{300, 20})->cellInBox(), 2);
  EXPECT_FALSE(board::cellAtTouch(Point{36, 20})) << "a grid line in x";
  EXPECT_FALSE(board::cellAtTouch(Point{20, 400})) << "below the board";
  // Round trip over all 81 cells: box and cell to row and column, to the centre point, and back
  // through the touch map. A centre has to stay inside the narrower accepted range; for index 8 it
  // is 301, past the 288 where touches begin.
  for (int box = 0; box < 9; ++box) {
    for (int cell = 0; cell < 9; ++cell) {
      const int row = board::rowOf(box, cell);
      const int column = board::columnOf(box, cell);
      const auto found = board::cellAtTouch(
          Point{double(board::cellCentre(column)), double(board::cellCentre(row))});
      // Has to stop the test on failure, as the next lines dereference the optional.
      ASSERT_TRUE(found) << box << "/" << cell;
      EXPECT_EQ(found->box(), box);
      EXPECT_EQ(found->cellInBox(), cell);
    }
  }
}

// A game in progress: givens, entries (one wrong), pencil marks and the
// selected box. Saved as game-board-<scale>x.png; run again with
// QT_SCALE_FACTOR=2 for the sharp version.
TEST(BoardScreenshot, AGameInProgress) {
  platform::testing::AppHarness harness;
  // Without this setting the wrong entry below would be drawn blue like the others.
  platform::UserDefaults::standard()->setBool(true, settings::highlightErrors);
  auto screen = std::make_shared<GameViewsTestScreen>();
  harness.startWithRoot(screen);
  // The strings hold the board row by row, 81 characters with row * 9 + column as the index; a 0
  // among the givens is an empty cell.
  const std::string givens =
      "530070000600195000098000060800060003400803001700020006060000280000419005000080079";
  const std::string solution =
      "534678912672195348198342567859761423426853791713924856961537284287419635345286179";
  // Cells the player has filled (from the solution).
  const std::string filled =
      "001100000010000110100110101001101110011000110010101110100111001110000110110101100";
  for (int row = 0; row < 9; ++row) {
    for (int column = 0; column < 9; ++column) {
      Sudoku3x3BoxView* box = screen->boxes()[board::boxOf(row, column)];
      box->setCellToBeUpdated(board::cellInBoxOf(row, column));
      const int given = givens[row * 9 + column] - '0';
      const int entry = filled[row * 9 + column] == '1' ? solution[row * 9 + column] - '0' : 0;
      // A given wins over `filled`, and a cell with neither is left empty.
      if (given) {
        box->setCellValue(given);
        box->setFixedCell(true);
      } else if (entry) {
        box->setCellValue(entry);
      }
    }
  }
  // A wrong entry and pencil marks in some empty cells.
  const auto mark = [&](int row, int column, std::initializer_list<int> digits) {
    Sudoku3x3BoxView* box = screen->boxes()[board::boxOf(row, column)];
    box->setCellToBeUpdated(board::cellInBoxOf(row, column));
    // Takes away an entry filled in above: cell (1, 7) holds a 4 by now, and its marks are to show
    // in place of it. One clear is enough, as no marks are stored yet.
    box->clearCell();
    for (int digit : digits) box->setPencilMarkingOf(digit, true);
  };
  mark(0, 5, {2, 8});
  mark(0, 6, {1, 9});
  mark(1, 7, {1, 4});
  mark(3, 5, {1, 2});
  mark(4, 1, {2, 5, 7});
  mark(8, 0, {3, 4, 6, 9});
  mark(6, 3, {2, 5});
  Sudoku3x3BoxView* wrongBox = screen->boxes()[board::boxOf(4, 4)];
  wrongBox->setCellToBeUpdated(board::cellInBoxOf(4, 4));
  // The solution has 5 here. The wrong value and its flag are set separately, and the flag is what
  // turns the digit red.
  wrongBox->setCellValue(9);
  wrongBox->setIncorrectCell(true);
  wrongBox->setHighlighted(true);
  screen->digitButtons()[1]->setIsInAlternativeState(true);
  screen->digitButtons()[4]->setIsInAlternativeState(true);
  screen->digitButtons()[6]->setIsInAlternativeState(true);
  screen->digitButtons()[8]->setEnabled(false);
  harness.processEvents();

  const QImage shot = harness.screenshot();
  // Adding 0.5 before the cast rounds to the nearest whole scale, which names the file and sets
  // the expected width.
  const int scale = int(shot.devicePixelRatio() + 0.5);
  const std::string path = harness.saveScreenshot("game-board-" + std::to_string(scale) + "x");
  EXPECT_FALSE(path.empty());
  // The image is measured in device pixels: 320 points across make 640 at scale 2.
  EXPECT_EQ(shot.width(), 320 * scale);
}

}  // namespace
