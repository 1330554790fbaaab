/*
 * Holds the values, flags and pencil marks of one box and draws them. The accessors that take no
 * cell work on cellToBeUpdated_, so setCellToBeUpdated has to come before them. The setters change
 * the arrays and ask for a redraw; drawRect later paints the background, the lines and the nine
 * cells from those arrays. A value hides the pencil marks of its cell without erasing them.
 */
#include "app/game/Sudoku3x3BoxView.h"

#include <QString>
#include <cassert>

#include "app/UserSettings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/DrawingContext.h"
#include "platform/graphics/Font.h"

namespace {

// The two stroked rectangles whose sides are the box's four inner lines, at
// 34.5 and 69.5; their other sides lie on or outside the box's border.
constexpr platform::Rect kInnerRowLines{-0.5, 34.5, 108.0, 35.0};
constexpr platform::Rect kInnerColumnLines{34.5, -0.5, 35.0, 108.0};
// Baseline origins inside a cell: a digit's, and pencil mark 1's (the marks
// form a 3 × 3 pattern 10 points apart).
constexpr double kDigitX = 8.0;
constexpr double kDigitY = 28.0;
constexpr double kPencilMarkX = 4.0;
constexpr double kPencilMarkY = 11.0;
constexpr double kPencilMarkPitch = 10.0;

constexpr bool isCell(int cell) { return cell >= 0 && cell < 9; }
constexpr bool isDigit(int digit) { return digit >= 1 && digit <= 9; }

}  // namespace

Sudoku3x3BoxView::Sudoku3x3BoxView(QWidget* parent) : View(parent) {}

Sudoku3x3BoxView::~Sudoku3x3BoxView() = default;

// Empties the box for a new puzzle position; the chosen cell and the highlight keep their values.
void Sudoku3x3BoxView::initAtPosition(int position) {
  assert(position >= 0 && position < 9);
  position_ = position;
  boxContents_.fill(0);
  boxFixedCells_.fill(false);
  boxIncorrectCells_.fill(false);
  for (auto& marks : boxPencilMarks_) marks.fill(false);
}

// `cell` must be 0..8, because the accessors index the arrays with it directly.
void Sudoku3x3BoxView::setCellToBeUpdated(int cell) {
  assert(isCell(cell));
  cellToBeUpdated_ = cell;
}

void Sudoku3x3BoxView::setHighlighted(bool highlighted) {
  if (highlighted == highlighted_) return;
  highlighted_ = highlighted;
  setNeedsDisplay();
}

int Sudoku3x3BoxView::getCellValue() const { return boxContents_[cellToBeUpdated_]; }

bool Sudoku3x3BoxView::isFixedCell() const { return boxFixedCells_[cellToBeUpdated_]; }

bool Sudoku3x3BoxView::isIncorrectCell() const { return boxIncorrectCells_[cellToBeUpdated_]; }

bool Sudoku3x3BoxView::currentCellHasValue() const { return boxContents_[cellToBeUpdated_] != 0; }

bool Sudoku3x3BoxView::getPencilMarkingOf(int digit) const {
  assert(isDigit(digit));
  return boxPencilMarks_[cellToBeUpdated_][digit - 1];
}

void Sudoku3x3BoxView::setCellValue(int value) {
  assert(value >= 0 && value <= 9);
  // A fixed cell ignores new values, so a given is entered value first, then setFixedCell(true).
  if (boxFixedCells_[cellToBeUpdated_]) return;
  // The incorrect flag stays as it was; the caller sets it to suit the new value.
  boxContents_[cellToBeUpdated_] = value;
  setNeedsDisplay();
}

void Sudoku3x3BoxView::setFixedCell(bool fixed) {
  boxFixedCells_[cellToBeUpdated_] = fixed;
  setNeedsDisplay();
}

void Sudoku3x3BoxView::setIncorrectCell(bool incorrect) {
  boxIncorrectCells_[cellToBeUpdated_] = incorrect;
  setNeedsDisplay();
}

void Sudoku3x3BoxView::setPencilMarkingOf(int digit, bool marked) {
  assert(isDigit(digit));
  // A reference, so that the assignment below reaches the array.
  bool& mark = boxPencilMarks_[cellToBeUpdated_][digit - 1];
  if (mark == marked) return;
  mark = marked;
  setNeedsDisplay();
}

void Sudoku3x3BoxView::clearCell() {
  if (boxFixedCells_[cellToBeUpdated_]) return;
  // One layer goes per call: with a 5 over marks 1 and 2, the first call removes the 5 and a
  // second the marks.
  if (boxContents_[cellToBeUpdated_] != 0) {
    boxContents_[cellToBeUpdated_] = 0;  // the marks under the value show again
  } else {
    boxPencilMarks_[cellToBeUpdated_].fill(false);
  }
  setNeedsDisplay();
}

// Cell 5 is column 2, row 1, so its origin is (2 * kCellPitch, kCellPitch).
platform::Point Sudoku3x3BoxView::cellOrigin(int cell) {
  return {kCellPitch * (cell % 3), kCellPitch * (cell / 3)};
}

void Sudoku3x3BoxView::drawRect(platform::DrawingContext& context, const platform::Rect& rect) {
  context.clearRect(rect);
  if (highlighted_) {
    context.setFillColor(kHighlightedBackground);
  } else {
    // Odd positions are 1, 3, 5 and 7, which makes the nine boxes a chequerboard.
    context.setFillColor(position_ % 2 == 1 ? kOddBackground : kEvenBackground);
  }
  context.fillRect(rect);

  context.setStrokeColor(kLineColor);
  // One point wide and centred on a half point, the line at 34.5 fills exactly 34 to 35.
  context.setLineWidth(1.0);
  context.strokeRect(kInnerRowLines);
  context.strokeRect(kInnerColumnLines);

  for (int cell = 0; cell < 9; ++cell) drawCell(context, cell);
}

void Sudoku3x3BoxView::drawCell(platform::DrawingContext& context, int cell) const {
  const platform::Point origin = cellOrigin(cell);
  const int value = boxContents_[cell];
  if (value != 0) {
    platform::Color color = kEntryColor;
    // Fixed is tested first, so a given keeps its colour even if flagged incorrect. The setting is
    // read at each draw, so a change of it shows at the next redraw.
    if (boxFixedCells_[cell]) {
      color = kGivenColor;
    } else if (boxIncorrectCells_[cell] &&
               platform::UserDefaults::standard()->boolForKey(settings::highlightErrors)) {
      color = kIncorrectColor;
    }
    context.setFillColor(color);
    context.selectFont(platform::Font::named(kDigitFontName, kDigitFontSize));
    context.showTextAtPoint(origin.x + kDigitX, origin.y + kDigitY, QString::number(value));
    return;
  }
  context.setFillColor(kPencilMarkColor);
  context.selectFont(platform::Font::named(kPencilMarkFontName, kPencilMarkFontSize));
  for (int digit = 1; digit <= 9; ++digit) {
    if (!boxPencilMarks_[cell][digit - 1]) continue;
    // Mark 6 is column 2, row 1 of the pattern: 4 + 20 = 24 across and 11 + 10 = 21 down from the
    // cell's origin.
    context.showTextAtPoint(origin.x + kPencilMarkX + kPencilMarkPitch * ((digit - 1) % 3),
                            origin.y + kPencilMarkY + kPencilMarkPitch * ((digit - 1) / 3),
                            QString::number(digit));
  }
}

void Sudoku3x3BoxView::touchesEnded(const platform::Touches& /*touches*/) {}

void Sudoku3x3BoxView::touchesCancelled(const platform::Touches& /*touches*/) {}
