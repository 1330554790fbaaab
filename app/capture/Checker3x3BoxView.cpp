/*
 * Draws one box of the check screen as a translucent veil with coloured digits on top. Values and
 * photo flags come from the base box, duplicate flags are kept here, and a changed duplicate flag
 * asks for a redraw.
 */
#include "app/capture/Checker3x3BoxView.h"

#include <QString>

#include "platform/graphics/DrawingContext.h"
#include "platform/graphics/Font.h"

Checker3x3BoxView::Checker3x3BoxView(QWidget* parent) : Sudoku3x3BoxView(parent) {}

Checker3x3BoxView::~Checker3x3BoxView() = default;

void Checker3x3BoxView::initAtPosition(int position) {
  Sudoku3x3BoxView::initAtPosition(position);
  boxDuplicateCells_.fill(false);
}

// Acts on the base box's current cell, so the caller selects that first.
void Checker3x3BoxView::setDuplicateCell(bool duplicate) {
  bool& flag = boxDuplicateCells_[cellToBeUpdated()];
  if (flag == duplicate) return;
  flag = duplicate;
  setNeedsDisplay();
}

// A duplicate outranks the digit's origin.
platform::Color Checker3x3BoxView::digitColorAt(int cell) const {
  if (boxDuplicateCells_[cell]) return kDuplicateColor;
  if (isIncorrectCellAt(cell)) return kFromPhotoColor;
  return kUserColor;
}

void Checker3x3BoxView::drawRect(platform::DrawingContext& context, const platform::Rect& rect) {
  // Clearing first keeps the translucent veil from building up over redraws.
  context.clearRect(rect);
  context.setFillColor(kVeilColor);
  context.fillRect(rect);

  context.selectFont(platform::Font::named(kDigitFontName, kDigitFontSize));
  for (int cell = 0; cell < 9; ++cell) {
    const int value = cellValueAt(cell);
    if (value < 1 || value > 9) continue;
    const platform::Point origin = cellOrigin(cell);
    const QString digit = QString::number(value);
    // The shadow goes first so that the digit covers it: for a cell at (30, 30) it lands at (33,
    // 45), the digit at (32, 44).
    context.setFillColor(kDigitShadowColor);
    context.showTextAtPoint(origin.x + kDigitX + kDigitShadowOffset,
                            origin.y + kDigitY + kDigitShadowOffset, digit);
    context.setFillColor(digitColorAt(cell));
    context.showTextAtPoint(origin.x + kDigitX, origin.y + kDigitY, digit);
  }
}
