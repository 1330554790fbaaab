#pragma once
// One 3×3 box of the board. It keeps, for each of its nine cells, the value,
// the given flag, the incorrect flag and nine pencil marks, and draws them.
// Every cell operation acts on the current cell (cellToBeUpdated), which the
// screen sets first. Cells inside the box are 0..8 row by row:
// cell = (row % 3) × 3 + column % 3.
//
// The caller keeps the current cell in 0..8, values in 0..9 (0 empty) and
// pencil-mark digits in 1..9; the box does not check them.
//
// Touches: began and moved go on to the next responder (the screen selects
// cells); ended and cancelled stop here.
#include <array>
#include <cstdint>

#include "platform/graphics/Color.h"
#include "platform/ui/View.h"

class Sudoku3x3BoxView : public platform::View {
  Q_OBJECT

 public:
  // Drawing: cells 34 points square at a pitch of 35, 1-point black lines between them.
  static constexpr double kCellSize = 34.0;
  static constexpr double kCellPitch = 35.0;
  // Background of the box holding the selected cell, a pale yellow.
  static constexpr platform::Color kHighlightedBackground =
      platform::Color::rgba(235.0 / 255.0, 235.0 / 255.0, 184.0 / 255.0);
  // Backgrounds of boxes with an odd and an even position.
  static constexpr platform::Color kOddBackground = platform::Color::white(0.9);
  static constexpr platform::Color kEvenBackground = platform::Color::white(0.95);
  static constexpr platform::Color kLineColor = platform::Color::black();
  // Digit colours: a given; an entry flagged incorrect while highlightErrors is
  // on; any other entry; pencil marks.
  static constexpr platform::Color kGivenColor = platform::Color::black();
  static constexpr platform::Color kIncorrectColor = platform::Color::rgba(1, 0, 0);
  static constexpr platform::Color kEntryColor = platform::Color::rgba(0, 0, 1);
  static constexpr platform::Color kPencilMarkColor = platform::Color::black();
  static constexpr const char* kDigitFontName = "Arial Rounded MT Bold";
  static constexpr double kDigitFontSize = 30.0;
  static constexpr const char* kPencilMarkFontName = "Helvetica-Bold";
  static constexpr double kPencilMarkFontSize = 10.0;

  explicit Sudoku3x3BoxView(QWidget* parent = nullptr);
  ~Sudoku3x3BoxView() override;

  // Set-up once the layout has made the box: stores its board index (0..8, row
  // by row) and empties the four tables. Sent once, before the box is drawn or
  // asked anything; leaves highlighted and cellToBeUpdated alone.
  virtual void initAtPosition(int position);
  int position() const { return position_; }

  // The current cell, 0..8; no redraw.
  int cellToBeUpdated() const { return cellToBeUpdated_; }
  void setCellToBeUpdated(int cell);

  // The box holds the selected cell; redraws only when the value changes.
  bool highlighted() const { return highlighted_; }
  void setHighlighted(bool highlighted);

  // Queries on the current cell.
  int getCellValue() const;                  // 0 empty, 1..9
  bool isFixedCell() const;                  // a given
  bool isIncorrectCell() const;              // flagged
  bool currentCellHasValue() const;          // value is not 0
  bool getPencilMarkingOf(int digit) const;  // mark of digit 1..9

  // On a given: nothing. Otherwise stores the value (0 empties the cell; the
  // pencil marks stay stored) and redraws, also when the value is unchanged.
  // A screen stores a given by setting the value first and the flag after it.
  void setCellValue(int value);
  // Store the current cell's given / incorrect flag and redraw.
  void setFixedCell(bool fixed);
  void setIncorrectCell(bool incorrect);
  // Stores mark `digit` (1..9) of the current cell; redraws only when it changes.
  void setPencilMarkingOf(int digit, bool marked);
  // On a given: nothing, no redraw. With a value: the value becomes 0 and the
  // marks show again. Without a value: all nine marks go. Then redraws.
  void clearCell();

 protected:
  // Read access to the tables for drawing (also by subclasses), by cell 0..8.
  int cellValueAt(int cell) const { return boxContents_[cell]; }
  bool isFixedCellAt(int cell) const { return boxFixedCells_[cell]; }
  bool isIncorrectCellAt(int cell) const { return boxIncorrectCells_[cell]; }
  bool pencilMarkAt(int cell, int digit) const { return boxPencilMarks_[cell][digit - 1]; }

  // Top left of cell 0..8 in the box's own coordinates: (35 × column, 35 × row).
  static platform::Point cellOrigin(int cell);

  // Background, inner lines, digits and pencil marks.
  void drawRect(platform::DrawingContext& context, const platform::Rect& rect) override;

  // Began and moved go on to the screen; ended and cancelled are swallowed.
  void touchesEnded(const platform::Touches& touches) override;
  void touchesCancelled(const platform::Touches& touches) override;

 private:
  void drawCell(platform::DrawingContext& context, int cell) const;

  int32_t position_ = 0;
  bool highlighted_ = false;
  int32_t cellToBeUpdated_ = 0;
  std::array<int32_t, 9> boxContents_{};                 // [cell]: 0 empty, 1..9
  std::array<bool, 9> boxFixedCells_{};                  // [cell]: a given
  std::array<bool, 9> boxIncorrectCells_{};              // [cell]: flagged
  std::array<std::array<bool, 9>, 9> boxPencilMarks_{};  // [cell][digit − 1]
};
