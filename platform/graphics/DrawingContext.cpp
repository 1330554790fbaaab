/*
 * Draws shapes, text and images through a QPainter, keeping its own fill and stroke colours, line
 * width, selected font and current path beside the painter's state. The setters only record
 * values; these reach the painter when something is drawn, as a colour, pen or font built for that
 * call. Path calls gather segments in path_ until drawPath paints and empties it. Text methods get
 * a QFont adjusted to the device from fontFor, and drawImage cuts a stretchable image into pieces
 * with slicesFor.
 */
#include "platform/graphics/DrawingContext.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

#include "platform/graphics/ImageQt.h"

namespace platform {

// Components are clamped before the conversion, so 1.2 is passed as 1.0 and -0.1 as 0.0; fromRgbF
// does not clamp them itself.
QColor toQColor(const Color& color) {
  return QColor::fromRgbF(
      float(std::clamp(color.red, 0.0, 1.0)), float(std::clamp(color.green, 0.0, 1.0)),
      float(std::clamp(color.blue, 0.0, 1.0)), float(std::clamp(color.alpha, 0.0, 1.0)));
}

Color fromQColor(const QColor& color) {
  return Color{color.redF(), color.greenF(), color.blueF(), color.alphaF()};
}

namespace {

int alignmentFlags(TextAlignment alignment) {
  switch (alignment) {
    case TextAlignment::Center:
      return Qt::AlignHCenter;
    case TextAlignment::Right:
      return Qt::AlignRight;
    case TextAlignment::Left:
      break;
  }
  return Qt::AlignLeft;
}

// Clip and the three truncating modes share the single-line flag; elideMode tells them apart.
int wrapFlags(LineBreakMode mode) {
  switch (mode) {
    case LineBreakMode::WordWrap:
      return Qt::TextWordWrap;
    case LineBreakMode::CharacterWrap:
      return Qt::TextWrapAnywhere;
    default:
      return Qt::TextSingleLine;
  }
}

Qt::TextElideMode elideMode(LineBreakMode mode) {
  switch (mode) {
    case LineBreakMode::TruncateHead:
      return Qt::ElideLeft;
    case LineBreakMode::TruncateMiddle:
      return Qt::ElideMiddle;
    case LineBreakMode::TruncateTail:
      return Qt::ElideRight;
    default:
      return Qt::ElideNone;
  }
}

// A large but finite extent for layout when a constraint sets no limit.
constexpr double kUnlimited = 1.0e6;

// Slices of one axis of a stretchable image: source start and length, and
// destination length, for the cap, the stretched pixel and the far cap.
struct Slice {
  int sourceStart;
  int sourceLength;
  double destinationLength;
};

// With a source of 20 pixels and a cap of 8, pixel 8 is the one that stretches and the far cap is
// 20 - 8 - 1 = 11. Drawn 50 long, the pieces are 8, 31 and 11. Drawn 9.5 long, the middle would be
// negative, so it is dropped and the caps are scaled by 9.5 / 19 = 0.5 to 4 and 5.5. Without a cap
// the whole axis stretches as one slice.
std::vector<Slice> slicesFor(int sourceLength, int cap, double destinationLength) {
  if (cap <= 0 || sourceLength < 2) return {{0, sourceLength, destinationLength}};
  const int farCap = sourceLength - cap - 1;
  const double middle = destinationLength - cap - farCap;
  if (middle >= 0) {
    return {{0, cap, double(cap)}, {cap, 1, middle}, {cap + 1, farCap, double(farCap)}};
  }
  // Narrower than the caps: the caps share the space in proportion.
  const double scale = destinationLength / double(cap + farCap);
  // The divisor cannot be zero: cap + farCap is sourceLength - 1, and lengths below 2 returned
  // earlier.
  return {{0, cap, cap * scale}, {cap + 1, farCap, farCap * scale}};
}

}  // namespace

// The painter is held by reference and must outlive the context. Winding fill has to be set
// because a new QPainterPath defaults to odd-even, which would leave holes where shapes of the
// same direction overlap.
DrawingContext::DrawingContext(QPainter& painter, bool clearingMakesTransparent)
    : painter_(painter), clearingMakesTransparent_(clearingMakesTransparent) {
  painter_.setRenderHint(QPainter::Antialiasing, true);
  painter_.setRenderHint(QPainter::TextAntialiasing, true);
  path_.setFillRule(Qt::WindingFill);
}

// Both stacks are pushed together, one for the context's values and one for the painter's own
// state such as clip and transform. The current path is not part of the saved state.
void DrawingContext::saveState() {
  saved_.push_back({fillColor_, strokeColor_, lineWidth_, font_});
  painter_.save();
}

void DrawingContext::restoreState() {
  // An unmatched restore does nothing, and leaves the painter's stack alone too.
  if (saved_.empty()) return;
  // A reference into the vector, so the values must be copied out before pop_back destroys the
  // element.
  const SavedState& state = saved_.back();
  fillColor_ = state.fill;
  strokeColor_ = state.stroke;
  lineWidth_ = state.lineWidth;
  font_ = state.font;
  saved_.pop_back();
  painter_.restore();
}

void DrawingContext::setFillColor(const Color& color) { fillColor_ = color; }

void DrawingContext::setStrokeColor(const Color& color) { strokeColor_ = color; }

void DrawingContext::setLineWidth(double width) { lineWidth_ = width; }

void DrawingContext::clearRect(const Rect& rect) {
  if (!clearingMakesTransparent_) return;
  // The mode is put back afterwards; left at Clear, later drawing would erase instead of paint.
  const QPainter::CompositionMode mode = painter_.compositionMode();
  painter_.setCompositionMode(QPainter::CompositionMode_Clear);
  painter_.fillRect(QRectF(rect.origin.x, rect.origin.y, rect.size.width, rect.size.height),
                    Qt::transparent);
  painter_.setCompositionMode(mode);
}

void DrawingContext::fillRect(const Rect& rect) {
  painter_.fillRect(QRectF(rect.origin.x, rect.origin.y, rect.size.width, rect.size.height),
                    toQColor(fillColor_));
}

// Uses a local path, so a current path under construction is not disturbed.
void DrawingContext::strokeRect(const Rect& rect) {
  QPainterPath path;
  path.addRect(QRectF(rect.origin.x, rect.origin.y, rect.size.width, rect.size.height));
  QPen pen(toQColor(strokeColor_), lineWidth_, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
  painter_.strokePath(path, pen);
}

void DrawingContext::beginPath() {
  // The fill rule belongs to the path object, so replacing the path means setting it again.
  path_ = QPainterPath();
  path_.setFillRule(Qt::WindingFill);
}

void DrawingContext::moveToPoint(double x, double y) { path_.moveTo(x, y); }

void DrawingContext::addLineToPoint(double x, double y) {
  // On an empty path the first point becomes the start; QPainterPath would otherwise draw a line
  // from (0, 0).
  if (path_.elementCount() == 0)
    path_.moveTo(x, y);
  else
    path_.lineTo(x, y);
}

// The arc's centre lies on the bisector of the corner at (x1, y1). Example: from (0, 0) with
// corner (10, 0), end (10, 10) and radius 5, the angle is 90 degrees and the tangent distance 5,
// so the tangent points are (5, 0) and (10, 5) and the centre is (5, 5). The start angle is 90,
// the end angle 0 and the sweep -90. The current point ends at the second tangent point, not at
// (x2, y2).
void DrawingContext::addArcToPoint(double x1, double y1, double x2, double y2, double radius) {
  if (path_.elementCount() == 0) {
    path_.moveTo(x1, y1);
    return;
  }
  const QPointF p0 = path_.currentPosition();
  const QPointF p1(x1, y1);
  const QPointF p2(x2, y2);
  const QPointF d1 = p0 - p1;
  const QPointF d2 = p2 - p1;
  const double l1 = std::hypot(d1.x(), d1.y());
  const double l2 = std::hypot(d2.x(), d2.y());
  // Zero-length edges have no direction and would divide by zero below, so the corner is kept
  // sharp.
  if (radius <= 0 || l1 == 0 || l2 == 0) {
    path_.lineTo(p1);
    return;
  }
  const QPointF u1 = d1 / l1;
  const QPointF u2 = d2 / l2;
  const double cosine = std::clamp(u1.x() * u2.x() + u1.y() * u2.y(), -1.0, 1.0);
  const double angle = std::acos(cosine);  // between the two edges at p1
  // At angle 0 the tangent below is zero, and at 180 degrees the two unit vectors cancel and the
  // bisector has no length to normalise.
  if (angle < 1e-9 || std::abs(angle - M_PI) < 1e-9) {
    path_.lineTo(p1);  // collinear: no arc fits
    return;
  }
  const double tangentDistance = radius / std::tan(angle / 2.0);
  const QPointF t1 = p1 + u1 * tangentDistance;
  const QPointF t2 = p1 + u2 * tangentDistance;
  QPointF bisector = u1 + u2;
  bisector /= std::hypot(bisector.x(), bisector.y());
  const QPointF centre = p1 + bisector * (radius / std::sin(angle / 2.0));
  // Qt's angles grow counter-clockwise as seen on screen (y downward).
  const double startAngle = std::atan2(-(t1.y() - centre.y()), t1.x() - centre.x()) * 180.0 / M_PI;
  const double endAngle = std::atan2(-(t2.y() - centre.y()), t2.x() - centre.x()) * 180.0 / M_PI;
  // The sweep is brought into the range above -180 up to 180 to take the short way round: from 170
  // to -170 the difference of -340 becomes 20.
  double sweep = endAngle - startAngle;
  while (sweep > 180.0) sweep -= 360.0;
  while (sweep <= -180.0) sweep += 360.0;
  path_.lineTo(t1);
  path_.arcTo(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), startAngle,
              sweep);
}

void DrawingContext::addRect(const Rect& rect) {
  path_.addRect(QRectF(rect.origin.x, rect.origin.y, rect.size.width, rect.size.height));
}

void DrawingContext::closePath() { path_.closeSubpath(); }

// The fill goes first so that the inner half of the stroke stays visible on top of it. The path is
// emptied whatever the mode, so painting the same outline twice means building it twice.
void DrawingContext::drawPath(PathDrawingMode mode) {
  if (mode == PathDrawingMode::Fill || mode == PathDrawingMode::FillStroke) {
    painter_.fillPath(path_, toQColor(fillColor_));
  }
  if (mode == PathDrawingMode::Stroke || mode == PathDrawingMode::FillStroke) {
    QPen pen(toQColor(strokeColor_), lineWidth_, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    painter_.strokePath(path_, pen);
  }
  beginPath();
}

void DrawingContext::selectFont(const Font& font) { font_ = font; }

// The size depends on the painter's device, so a QFont from here fits only this context's painter.
QFont DrawingContext::fontFor(const Font& font) const { return font.qfont(painter_.device()); }

// The painter's font and pen stay changed afterwards; this does no harm to the other text methods,
// as each sets both again before drawing.
void DrawingContext::showTextAtPoint(double x, double y, const QString& text) {
  painter_.setFont(fontFor(font_));
  painter_.setPen(toQColor(fillColor_));
  painter_.drawText(QPointF(x, y), text);
}

// Measures without touching the painter's state. A constraint of {100, 0} lays the text out 100
// wide with no height limit; the result is cut to the constraint, so a single long word never
// reports more than 100.
Size DrawingContext::measureText(const QString& text, const Font& font, Size constraint,
                                 LineBreakMode mode) const {
  const QFontMetricsF metrics(fontFor(font), painter_.device());
  const double width = constraint.width > 0 ? constraint.width : kUnlimited;
  const double height = constraint.height > 0 ? constraint.height : kUnlimited;
  const QRectF bounds =
      metrics.boundingRect(QRectF(0, 0, width, height), wrapFlags(mode) | Qt::AlignLeft, text);
  return Size{std::min(bounds.width(), width), std::min(bounds.height(), height)};
}

Size DrawingContext::drawTextInRect(const QString& text, const Rect& rect, const Font& font,
                                    LineBreakMode mode, TextAlignment alignment) {
  painter_.setFont(fontFor(font));
  painter_.setPen(toQColor(fillColor_));
  QString shown = text;
  const int flags = wrapFlags(mode) | alignmentFlags(alignment) | Qt::AlignTop;
  // Only the truncating modes shorten the string beforehand. The painter's font must already be
  // set here, since the metrics are taken from it.
  if (wrapFlags(mode) == Qt::TextSingleLine && elideMode(mode) != Qt::ElideNone) {
    shown = QFontMetricsF(painter_.font(), painter_.device())
                .elidedText(text, elideMode(mode), rect.size.width);
  }
  QRectF drawn;
  painter_.drawText(QRectF(rect.origin.x, rect.origin.y, rect.size.width, rect.size.height), flags,
                    shown, &drawn);
  return Size{drawn.width(), drawn.height()};
}

// Shrinks first, then elides what still does not fit. Example: a 20 point text 200 wide, with a
// width of 150 and a minimum of 10, is first tried at 20 * 150 / 200 = 15 points, then at 14.75,
// 14.5 and so on. A minimum of 0 or less, or not below the font's size, turns shrinking off.
Size DrawingContext::drawTextAtPoint(const QString& text, Point point, double width,
                                     const Font& font, double minimumPointSize, LineBreakMode mode,
                                     double* actualPointSize) {
  const QFont fullFont = fontFor(font);
  const QFontMetricsF fullMetrics(fullFont, painter_.device());
  Font used = font;
  double textWidth = fullMetrics.horizontalAdvance(text);
  if (textWidth > width && minimumPointSize > 0 && minimumPointSize < font.pointSize()) {
    // Advance grows about linearly with the size: start from the ratio,
    // then step down until it fits or reaches the minimum.
    double size = std::max(minimumPointSize, font.pointSize() * width / textWidth);
    // The loop ends because the size falls by 0.25 each round and max() lands it exactly on the
    // minimum, where the second condition stops it.
    for (;;) {
      used = font.withPointSize(size);
      textWidth = QFontMetricsF(fontFor(used), painter_.device()).horizontalAdvance(text);
      if (textWidth <= width || size <= minimumPointSize) break;
      size = std::max(minimumPointSize, size - 0.25);
    }
  }
  QFont drawnFont = fontFor(used);
  QString shown = text;
  if (textWidth > width && elideMode(mode) != Qt::ElideNone) {
    shown = QFontMetricsF(drawnFont, painter_.device()).elidedText(text, elideMode(mode), width);
    // Measured again so that the returned width is that of the shortened string.
    textWidth = QFontMetricsF(drawnFont, painter_.device()).horizontalAdvance(shown);
  }
  // Baselines aligned: where the full-size font would put it.
  const double baseline = point.y + fullMetrics.ascent();
  // Saved so that the clip set for Clip mode, the font and the pen do not outlast this call.
  painter_.save();
  if (mode == LineBreakMode::Clip)
    painter_.setClipRect(QRectF(point.x, point.y, width, fullMetrics.height()));
  painter_.setFont(drawnFont);
  painter_.setPen(toQColor(fillColor_));
  painter_.drawText(QPointF(point.x, baseline), shown);
  painter_.restore();
  if (actualPointSize) *actualPointSize = used.pointSize();
  // The height is that of the full-size font even when the text shrank, so rows keep the same
  // height whatever their text.
  return Size{std::min(textWidth, width), fullMetrics.height()};
}

void DrawingContext::drawImage(const Image& image, const Rect& rect) {
  if (image.isNull() || rect.isEmpty()) return;
  const QImage picture = displayQImage(image);
  const QRectF target(rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
  painter_.save();
  painter_.setRenderHint(QPainter::SmoothPixmapTransform, true);
  if (!image.isStretchable()) {
    painter_.drawImage(target, picture);
    painter_.restore();
    return;
  }
  // Columns and rows are sliced independently, and each pair gives one piece: three by three
  // normally, two along an axis too short for its caps, one along an axis without a cap.
  const auto columns = slicesFor(picture.width(), image.leftCapWidth(), target.width());
  const auto rows = slicesFor(picture.height(), image.topCapHeight(), target.height());
  double y = target.y();
  for (const Slice& row : rows) {
    double x = target.x();
    for (const Slice& column : columns) {
      // A cap that reaches the last pixel leaves a far slice of length 0, and a target exactly as
      // long as both caps leaves an empty middle; neither has anything to draw.
      if (column.sourceLength > 0 && row.sourceLength > 0 && column.destinationLength > 0 &&
          row.destinationLength > 0) {
        // A copy of the slice, so scaling never samples its neighbours.
        const QImage part = picture.copy(column.sourceStart, row.sourceStart, column.sourceLength,
                                         row.sourceLength);
        painter_.drawImage(QRectF(x, y, column.destinationLength, row.destinationLength), part);
      }
      x += column.destinationLength;
    }
    y += row.destinationLength;
  }
  painter_.restore();
}

}  // namespace platform
