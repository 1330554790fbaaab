#pragma once
// The view of one library row, drawn in one pass without subviews: a 79 × 79
// thumbnail of the grid with the puzzle's givens, and beside it the tag, the
// date line, the score and the best time. The values arrive as the library's
// strings; setting one does not redraw, the row asks for that.
#include <string>

#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"
#include "platform/ui/View.h"
#include "platform/ui/controls/TableViewCell.h"

// The row colour of a difficulty index; white for any other value.
platform::Color libraryDifficultyColour(int difficulty);

// The integer at the start of a library string (leading blanks and a sign
// allowed), 0 when there is none; values beyond int's range are clamped.
int libraryIntegerValue(const std::string& text);

// The best-time line: "Best time: --:--" for -1 or less, else minutes (not
// capped) and seconds, each at least two digits.
std::string bestTimeLine(int seconds);

class StoredPuzzlesTableViewCellView : public platform::View, public platform::Highlightable {
  Q_OBJECT

 public:
  static constexpr const char* kEmptyTag = "-----";
  static constexpr const char* kThumbnailImage = "StoredPuzzleSudokuBackground.png";
  static constexpr const char* kCapturedThumbnailImage = "StoredPuzzleSudokuBackgroundCaptured.png";

  // Opaque, with the two thumbnails loaded for the view's life.
  explicit StoredPuzzlesTableViewCellView(const platform::Rect& frame, QWidget* parent = nullptr);
  ~StoredPuzzlesTableViewCellView() override;

  const std::string& tagString() const { return tagString_; }
  void setTagString(const std::string& value) { tagString_ = value; }
  // 81 characters in row order: "1".."9" a given, "0" an empty cell.
  const std::string& fixedCells() const { return fixedCells_; }
  void setFixedCells(const std::string& value) { fixedCells_ = value; }
  // The finished date line.
  const std::string& dateAdded() const { return dateAdded_; }
  void setDateAdded(const std::string& value) { dateAdded_ = value; }
  const std::string& score() const { return score_; }
  void setScore(const std::string& value) { score_ = value; }
  const std::string& difficulty() const { return difficulty_; }
  void setDifficulty(const std::string& value) { difficulty_ = value; }
  // Seconds; -1 when there is none.
  const std::string& bestTime() const { return bestTime_; }
  void setBestTime(const std::string& value) { bestTime_ = value; }
  // Held, not drawn.
  const std::string& numTimesSolved() const { return numTimesSolved_; }
  void setNumTimesSolved(const std::string& value) { numTimesSolved_ = value; }
  // "1": the captured thumbnail; "0" and "" the plain one.
  const std::string& capturedFromPhoto() const { return capturedFromPhoto_; }
  void setCapturedFromPhoto(const std::string& value) { capturedFromPhoto_ = value; }
  bool isCaptured() const { return capturedFromPhoto_ == "1"; }

  // While highlighted the texts turn white over the row's selection colour
  // (the view's own colour gives way); redraws only on a change.
  bool isHighlighted() const { return highlighted_; }
  void setHighlighted(bool highlighted) override;
  // While editing only the thumbnail with its digits is drawn.
  bool isEditing() const { return editing_; }
  void setEditing(bool editing);

  // The colour behind the row when it is not highlighted.
  using View::setBackgroundColor;
  void setBackgroundColor(const platform::Color& color) override;
  platform::Color restingBackgroundColor() const { return restingColour_; }

  // The texts as the last drawing showed them ("" before the first, and
  // for the texts an editing row leaves out), for tests.
  struct DrawnTexts {
    std::string tag, date, score, bestTime;
    int digits = 0;
    bool capturedThumbnail = false;
    platform::Color textColour;
  };
  const DrawnTexts& lastDrawn() const { return lastDrawn_; }

 protected:
  void drawRect(platform::DrawingContext& context, const platform::Rect& rect) override;

 private:
  std::string tagString_;
  std::string fixedCells_;
  std::string dateAdded_;
  std::string score_;
  std::string difficulty_;
  std::string bestTime_;
  std::string numTimesSolved_;
  std::string capturedFromPhoto_;
  platform::Image sudokuBackground_;
  platform::Image sudokuBackgroundCaptured_;
  bool highlighted_ = false;
  bool editing_ = false;
  platform::Color restingColour_ = platform::Color::whiteColor();
  DrawnTexts lastDrawn_;
};
