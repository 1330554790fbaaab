#pragma once
// The check screen's box: draws only its digits, small in the top left corner
// of their cells over the photo behind the board, coloured by where they came
// from, and marks duplicated digits. Of the base box it uses the values and
// the incorrect flags, which here mark a digit read from the photo.
#include <array>

#include "app/game/Sudoku3x3BoxView.h"
#include "platform/graphics/Color.h"

class Checker3x3BoxView : public Sudoku3x3BoxView {
  Q_OBJECT

 public:
  // A white veil over the photo, so that it shows through slightly lightened.
  static constexpr platform::Color kVeilColor = platform::Color::white(1.0, 0.2);
  // Digit colours: a duplicate; a digit read from the photo; a digit the user entered.
  static constexpr platform::Color kDuplicateColor = platform::Color::rgba(1.0, 0.63, 0.24);
  static constexpr platform::Color kFromPhotoColor = platform::Color::rgba(1.0, 1.0, 0.2);
  static constexpr platform::Color kUserColor = platform::Color::rgba(0.2, 1.0, 0.2);
  // A dark shadow under each digit, so that yellow and green stay legible on white paper.
  static constexpr platform::Color kDigitShadowColor =
      platform::Color::rgba(0.09, 0.12, 0.17, 0.85);
  static constexpr double kDigitShadowOffset = 1.0;
  static constexpr const char* kDigitFontName = "Trebuchet MS";
  static constexpr double kDigitFontSize = 17.0;
  // A digit's baseline origin inside its cell.
  static constexpr double kDigitX = 2.0;
  static constexpr double kDigitY = 14.0;

  explicit Checker3x3BoxView(QWidget* parent = nullptr);
  ~Checker3x3BoxView() override;

  // The base set-up, then every cell not a duplicate.
  void initAtPosition(int position) override;

  // The current cell's digit repeats in its row, column or box; redraws only
  // when the flag changes.
  bool isDuplicateCell() const { return boxDuplicateCells_[cellToBeUpdated()]; }
  void setDuplicateCell(bool duplicate);

  // The colour the digit of `cell` (0..8) is drawn in (meaningful for a cell
  // with a value).
  platform::Color digitColorAt(int cell) const;

 protected:
  // The veil and the digits; no lines, marks or selection.
  void drawRect(platform::DrawingContext& context, const platform::Rect& rect) override;

 private:
  std::array<bool, 9> boxDuplicateCells_{};  // [cell]
};
