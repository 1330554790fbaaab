/*
 * Paints a library row from the strings its setters have stored, turning score and best time into
 * numbers only while drawing. Highlighting and editing are flags that request a redraw when they
 * change, and drawRect reads them to choose the text colour and to leave the texts out. The
 * background is kept apart as a resting colour, so it survives a highlight. Each drawing also
 * records what it showed in lastDrawn_.
 */
#include "app/library/StoredPuzzlesTableViewCellView.h"

#include <QString>
#include <cctype>
#include <climits>
#include <cstdio>

#include "platform/graphics/DrawingContext.h"
#include "platform/graphics/Font.h"

namespace {

constexpr double kThumbnailInset = 7.0;
constexpr double kThumbnailSize = 79.0;
constexpr double kDigitsLeft = 10.0;  // from the left edge
constexpr double kDigitsTop = 6.0;
constexpr double kDigitPitch = 8.0;  // cells apart; 2 more after every third
constexpr double kDigitWidth = 130.0;
constexpr double kDigitPointSize = 10.0;
constexpr double kDigitMinimumPointSize = 8.0;
constexpr double kTextsLeft = 140.0;  // from the left edge
constexpr double kTextWidth = 180.0;
constexpr double kTextPointSize = 12.0;
constexpr double kLineMinimumPointSize = 10.0;
constexpr double kTagTop = 6.0;
constexpr double kDateTop = 34.0;
constexpr double kScoreTop = 48.0;
constexpr double kBestTimeTop = 62.0;

}  // namespace

platform::Color libraryDifficultyColour(int difficulty) {
  switch (difficulty) {
    case 0:
      return platform::Color::rgba(1.0, 1.0, 0.5);
    case 1:
      return platform::Color::rgba(1.0, 0.67, 0.22);
    case 2:
      return platform::Color::rgba(1.0, 0.53, 0.27);
    case 3:
      return platform::Color::rgba(1.0, 0.5, 0.4);
    default:
      return platform::Color::whiteColor();
  }
}

int libraryIntegerValue(const std::string& text) {
  size_t at = 0;
  while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
  bool negative = false;
  // Either sign is stepped over, but only a minus is remembered.
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
  long long value = 0;
  for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at) {
    value = value * 10 + (text[at] - '0');
    // Stops before a long run of digits can overflow: "99999999999" ends at 9999999999 and is
    // clamped to INT_MAX. The limit is one above INT_MAX so that "-2147483648" is still read in
    // full.
    if (value > static_cast<long long>(INT_MAX) + 1) break;
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

std::string bestTimeLine(int seconds) {
  if (seconds <= -1) return "Best time: --:--";
  char text[48];
  // 65 seconds gives "01:05" and 6000 gives "100:00"; even INT_MAX seconds needs only 22
  // characters, well within the buffer.
  std::snprintf(text, sizeof text, "Best time: %02d:%02d", seconds / 60, seconds % 60);
  return text;
}

StoredPuzzlesTableViewCellView::StoredPuzzlesTableViewCellView(const platform::Rect& frame,
                                                               QWidget* parent)
    : View(frame, parent),
      sudokuBackground_(platform::Image::named(kThumbnailImage)),
      sudokuBackgroundCaptured_(platform::Image::named(kCapturedThumbnailImage)) {
  setOpaque(true);
  View::setBackgroundColor(restingColour_);
}

StoredPuzzlesTableViewCellView::~StoredPuzzlesTableViewCellView() = default;

void StoredPuzzlesTableViewCellView::setHighlighted(bool highlighted) {
  if (highlighted == highlighted_) return;
  highlighted_ = highlighted;
  // Calls the base class directly: this class's own setBackgroundColor would store the clear
  // colour as the resting one, and the row's colour would be lost.
  View::setBackgroundColor(highlighted_ ? platform::Color::clear() : restingColour_);
  setNeedsDisplay();
}

void StoredPuzzlesTableViewCellView::setEditing(bool editing) {
  if (editing == editing_) return;
  editing_ = editing;
  setNeedsDisplay();
}

void StoredPuzzlesTableViewCellView::setBackgroundColor(const platform::Color& color) {
  restingColour_ = color;
  // During a highlight the new colour is only remembered; setHighlighted applies it when the
  // highlight ends.
  if (!highlighted_) View::setBackgroundColor(color);
}

void StoredPuzzlesTableViewCellView::drawRect(platform::DrawingContext& context,
                                              const platform::Rect& /*rect*/) {
  const double left = bounds().minX();
  const platform::Font digitFont = platform::Font::named("Helvetica-Bold", kDigitPointSize);
  const platform::Font textFont = platform::Font::systemFont(kTextPointSize);
  const platform::Color textColour =
      highlighted_ ? platform::Color::whiteColor() : platform::Color::black();
  // Cleared first, so that a drawing made while editing leaves the four texts empty.
  lastDrawn_ = DrawnTexts{};
  lastDrawn_.capturedThumbnail = isCaptured();
  lastDrawn_.textColour = textColour;
  context.setFillColor(platform::Color::black());

  context.drawImage(
      isCaptured() ? sudokuBackgroundCaptured_ : sudokuBackground_,
      platform::Rect(left + kThumbnailInset, kThumbnailInset, kThumbnailSize, kThumbnailSize));
  // The size test lets a string shorter than 81 characters draw just the digits it has.
  for (int i = 0; i < 81 && i < static_cast<int>(fixedCells_.size()); ++i) {
    const char digit = fixedCells_[i];
    if (digit == '0') continue;
    const int row = i / 9;
    const int column = i % 9;
    // The extra 2 after every third cell follows the grid's box lines: column 4 lies at 10 + 32 +
    // 2 = 44 from the left edge, row 8 at 64 + 4 + 6 = 74 from the top.
    const platform::Point at{left + kDigitsLeft + kDigitPitch * column + 2 * (column / 3),
                             kDigitPitch * row + 2 * (row / 3) + kDigitsTop};
    context.drawTextAtPoint(QString(QChar(digit)), at, kDigitWidth, digitFont,
                            kDigitMinimumPointSize, platform::LineBreakMode::TruncateTail);
    ++lastDrawn_.digits;
  }
  if (editing_) return;

  // Set only now, after the digits, so the givens stay black on the thumbnail even while the row
  // is highlighted.
  context.setFillColor(textColour);
  // The placeholder goes into the member itself, so tagString() returns it too after this drawing.
  if (tagString_.empty()) tagString_ = kEmptyTag;
  // Measures the text within the column's width first, so that the rectangle is as tall as the
  // wrapped lines need.
  const auto drawWrapped = [&](const std::string& text, double top) {
    const QString line = QString::fromStdString(text);
    const platform::Size size = context.measureText(line, textFont, platform::Size{kTextWidth, 0});
    context.drawTextInRect(line, platform::Rect(left + kTextsLeft, top, size.width, size.height),
                           textFont, platform::LineBreakMode::WordWrap,
                           platform::TextAlignment::Left);
  };
  const auto drawLine = [&](const std::string& text, double top) {
    context.drawTextAtPoint(QString::fromStdString(text), platform::Point{left + kTextsLeft, top},
                            kTextWidth, textFont, kLineMinimumPointSize,
                            platform::LineBreakMode::TruncateTail);
  };
  drawWrapped(tagString_, kTagTop);
  drawWrapped(dateAdded_, kDateTop);
  const std::string scoreLine = "Score: " + std::to_string(libraryIntegerValue(score_));
  drawLine(scoreLine, kScoreTop);
  // A stored "-1" shows as "--:--", whereas an empty string parses as 0 and shows as "00:00".
  const std::string timeLine = bestTimeLine(libraryIntegerValue(bestTime_));
  drawLine(timeLine, kBestTimeTop);
  lastDrawn_.tag = tagString_;
  lastDrawn_.date = dateAdded_;
  lastDrawn_.score = scoreLine;
  lastDrawn_.bestTime = timeLine;
}
