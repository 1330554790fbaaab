/*
 * Breaks text into lines and draws them as a vertically centred block, ending in an ellipsis when
 * text had to be dropped. layOutLines serves both sizeThatFits and drawRect, so measuring and
 * painting break lines by the same rules. Only drawRect also limits the lines to what the height
 * holds; sizeThatFits uses the given width and the line limit alone.
 */
#include "platform/ui/controls/Label.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace platform {
namespace {

struct LaidOutLine {
  QString text;
  double width = 0.0;
};

// The space at which a line wrapped would otherwise count towards its width and push centred and
// right-aligned text to the left.
QString withoutTrailingSpace(QString text) {
  while (!text.isEmpty() && text.back().isSpace()) text.chop(1);
  return text;
}

// `text` cut so that it and a trailing ellipsis fit `width`.
QString cutAtTail(const QString& text, const QFontMetricsF& metrics, double width) {
  const QString ellipsis(QChar(0x2026));
  QString kept = withoutTrailingSpace(text);
  while (!kept.isEmpty() && metrics.horizontalAdvance(kept + ellipsis) > width) kept.chop(1);
  // Trimmed again because the cutting may have stopped just after a space. When not even one
  // character fits, the ellipsis alone is returned, whatever its width.
  return withoutTrailingSpace(kept) + ellipsis;
}

// Breaks `text` at "\n" and wraps each paragraph at word boundaries within
// `width` (no wrapping for a one-line label); at most `maximumLines` lines,
// the last one cut at its tail when text was left over or it is too wide.
std::vector<LaidOutLine> layOutLines(const QString& text, const QFont& font, double width,
                                     int maximumLines) {
  const QFontMetricsF metrics(font);
  std::vector<QString> lines;
  bool leftOver = false;
  const QStringList paragraphs = text.split(QLatin1Char('\n'));
  for (const QString& paragraph : paragraphs) {
    // A paragraph remains but no line is free, so the last line gets an ellipsis even if it fits
    // the width by itself.
    if (static_cast<int>(lines.size()) == maximumLines) {
      leftOver = true;
      break;
    }
    QTextLayout layout(paragraph, font);
    QTextOption option;
    // Without wrapping, a one-line label gets its whole paragraph as a single line, which the
    // width check below then cuts. Otherwise words stay whole unless one is wider than the label.
    option.setWrapMode(maximumLines == 1 ? QTextOption::NoWrap
                                         : QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    bool empty = true;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(width);
      // A valid line beyond the limit proves that the paragraph has more text, so the limit is
      // tested after createLine and before the line is stored.
      if (static_cast<int>(lines.size()) == maximumLines) {
        leftOver = true;
        break;
      }
      lines.push_back(withoutTrailingSpace(paragraph.mid(line.textStart(), line.textLength())));
      empty = false;
    }
    layout.endLayout();
    if (leftOver) break;
    // A paragraph that produced no line still takes up one, so blank lines in the text keep their
    // height.
    if (empty) lines.push_back(QString());
  }
  if (!lines.empty() && (leftOver || metrics.horizontalAdvance(lines.back()) > width)) {
    lines.back() = cutAtTail(lines.back(), metrics, width);
  }
  std::vector<LaidOutLine> laidOut;
  for (const QString& line : lines) laidOut.push_back({line, metrics.horizontalAdvance(line)});
  return laidOut;
}

}  // namespace

Label::Label(QWidget* parent) : View(parent) { setUserInteractionEnabled(false); }

Label::Label(const Rect& frame, QWidget* parent) : View(frame, parent) {
  setUserInteractionEnabled(false);
}

Label::~Label() = default;

void Label::setText(const QString& text) {
  if (text == text_) return;
  text_ = text;
  setNeedsDisplay();
}

void Label::setTextColor(const Color& color) {
  textColor_ = color;
  setNeedsDisplay();
}

Font Label::textFont() const {
  if (hasTextFont_) return textFont_;
  // A font the layout file set, else the label's default.
  return testAttribute(Qt::WA_SetFont) ? Font::fromQFont(font())
                                       : Font::systemFont(kDefaultPointSize);
}

void Label::setTextFont(const Font& font) {
  textFont_ = font;
  hasTextFont_ = true;
  setNeedsDisplay();
}

void Label::setNumberOfLines(int lines) {
  // Zero means no limit, and negative numbers are treated the same way.
  numberOfLines_ = lines < 0 ? 0 : lines;
  setNeedsDisplay();
}

void Label::setTextAlignment(TextAlignment alignment) {
  alignment_ = alignment;
  setNeedsDisplay();
}

void Label::setTextAlignment(int alignment) {
  switch (alignment) {
    case 1:
      setTextAlignment(TextAlignment::Center);
      break;
    case 2:
      setTextAlignment(TextAlignment::Right);
      break;
    default:
      setTextAlignment(TextAlignment::Left);
      break;
  }
}

Size Label::sizeThatFits(const Size& size) const {
  if (text_.isEmpty()) return {0.0, 0.0};
  const QFont font = textFont().qfont();
  const QFontMetricsF metrics(font);
  // layOutLines compares its line count with the limit, so a zero passed on as it is would stop it
  // before the first line.
  const int maximumLines = numberOfLines_ == 0 ? std::numeric_limits<int>::max() : numberOfLines_;
  const std::vector<LaidOutLine> lines = layOutLines(text_, font, size.width, maximumLines);
  double width = 0.0;
  for (const LaidOutLine& line : lines) width = std::max(width, line.width);
  // Rounded up so that a label given this size is not a fraction too small for its own text.
  return {std::ceil(width), std::ceil(metrics.lineSpacing() * static_cast<double>(lines.size()))};
}

void Label::drawRect(DrawingContext& context, const Rect& /*rect*/) {
  if (text_.isEmpty()) return;
  QPainter& painter = context.painter();
  const QFont font = textFont().qfont(painter.device());
  const QFontMetricsF metrics(font);
  const double width = bounds().width();
  const double height = bounds().height();
  const double lineHeight = metrics.lineSpacing();

  // Lines that do not fit the label's height are dropped like a limit.
  int maximumLines = numberOfLines_;
  // A height of 50 with 20-point lines gives 2.5, so two lines fit. The small addend keeps a
  // height of exactly two lines from being truncated to one by rounding error, and the minimum of
  // one still draws something in a label lower than a line.
  const int fittingLines = std::max(1, static_cast<int>(height / lineHeight + 1e-6));
  if (maximumLines == 0 || maximumLines > fittingLines) maximumLines = fittingLines;

  const std::vector<LaidOutLine> lines = layOutLines(text_, font, width, maximumLines);
  const double blockHeight = lineHeight * static_cast<double>(lines.size());
  // Negative when a single line is taller than the label: a 20-high line in a height of 10 starts
  // at -5 and stays centred.
  double top = (height - blockHeight) / 2.0;

  painter.save();
  painter.setFont(font);
  painter.setPen(toQColor(textColor_));
  for (const LaidOutLine& line : lines) {
    double x = 0.0;
    if (alignment_ == TextAlignment::Center) x = (width - line.width) / 2.0;
    if (alignment_ == TextAlignment::Right) x = width - line.width;
    // drawText places text by its baseline, so the ascent is added to the top of the line.
    painter.drawText(QPointF(x, top + metrics.ascent()), line.text);
    top += lineHeight;
  }
  painter.restore();
}

}  // namespace platform
