// Background images of the custom buttons. Each button stretches its image around a
// cap column and row, so every image keeps its corners inside the caps:
//   BlackUIButton*, NavBarButtonLeft*: caps 20, 20
//   GreyButtonSmall, BlueButtonSmall: caps 12, 12
//   GreenButton: left cap 12; RedButton: left cap 5 (both stretched whole vertically).

#include <QPainterPath>

#include "tools/resources/ImageCatalogue.h"

namespace resources {

namespace {

using namespace palette;

// The half-pixel inset puts the edges on pixel centres, 0.5 to 40.5 for a 41-pixel image, so that
// a one-pixel border is not smeared over two rows. The radius of 9 fits well inside the caps of
// 20.
void blackButton(QPainter& painter, const QSize& size, bool pressed) {
  const QRectF rect(0.5, 0.5, size.width() - 1.0, size.height() - 1.0);
  if (pressed) {
    fillRoundedGradient(painter, rect, 9.0, QColor(0x1d, 0x40, 0x4d), QColor(0x0e, 0x22, 0x2a),
                        QColor(0x00, 0xcd, 0xff, 170));
    drawTopHighlight(painter, rect, 9.0, 25);
  } else {
    fillRoundedGradient(painter, rect, 9.0, QColor(0x3c, 0x49, 0x57), QColor(0x1a, 0x22, 0x2b),
                        QColor(0x0b, 0x10, 0x15));
    drawTopHighlight(painter, rect, 9.0, 50);
  }
}

// A back button: pointed on the left, rounded on the right. Its tip and slopes lie
// inside the 20-point left cap.
QPainterPath backButtonOutline(const QSize& size) {
  const double left = 0.8;
  const double right = size.width() - 0.5;
  const double top = 0.5;
  const double bottom = size.height() - 0.5;
  const double middle = size.height() / 2.0;
  // The upper edge becomes straight at shoulder + 3, that is 0.8 + 11 + 3 = 14.8, short of the
  // cap's 20. Steeper or longer slopes must stay below that limit or they will be stretched.
  const double shoulder = left + 11.0;
  const double radius = 6.0;
  QPainterPath path;
  path.moveTo(left, middle);
  path.lineTo(shoulder, top + 1.0);
  path.quadTo(shoulder + 1.2, top, shoulder + 3.0, top);
  path.lineTo(right - radius, top);
  // Qt measures arc angles counter-clockwise from three o'clock, so starting at 90 and sweeping
  // -90 runs from the top round to the right edge. The whole outline goes clockwise from the tip.
  path.arcTo(QRectF(right - 2 * radius, top, 2 * radius, 2 * radius), 90.0, -90.0);
  path.lineTo(right, bottom - radius);
  path.arcTo(QRectF(right - 2 * radius, bottom - 2 * radius, 2 * radius, 2 * radius), 0.0, -90.0);
  path.lineTo(shoulder + 3.0, bottom);
  path.quadTo(shoulder + 1.2, bottom, shoulder, bottom - 1.0);
  // Closing draws the lower slope, from the shoulder back to the tip.
  path.closeSubpath();
  return path;
}

void navBarButtonLeft(QPainter& painter, const QSize& size, bool pressed) {
  const QPainterPath outline = backButtonOutline(size);
  QLinearGradient gradient(0, 0, 0, size.height());
  if (pressed) {
    gradient.setColorAt(0.0, QColor(0x1d, 0x40, 0x4d));
    gradient.setColorAt(1.0, QColor(0x0e, 0x22, 0x2a));
  } else {
    gradient.setColorAt(0.0, QColor(0x52, 0x62, 0x72));
    gradient.setColorAt(1.0, QColor(0x26, 0x31, 0x3d));
  }
  painter.setPen(Qt::NoPen);
  painter.setBrush(gradient);
  painter.drawPath(outline);

  // The clip keeps the highlight inside the slanted outline. It must be undone before the border
  // is drawn, or the outer half of that line would be cut away.
  painter.save();
  painter.setClipPath(outline);
  painter.setPen(QPen(QColor(255, 255, 255, pressed ? 25 : 55), 1.0));
  // Starts just past the shoulder at 11.8 and stops before the rounded right corner.
  painter.drawLine(QPointF(12.0, 1.5), QPointF(size.width() - 5.0, 1.5));
  painter.restore();

  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(pressed ? QColor(0x00, 0xcd, 0xff, 170) : QColor(0x0b, 0x10, 0x15), 1.0));
  painter.drawPath(outline);
}

// The grey and the blue key differ only in the colours passed in, so their shape stays the same
// when one replaces the other. The radius of 6 lies inside the cap of 12.
void smallPadButton(QPainter& painter, const QSize& size, const QColor& top, const QColor& bottom,
                    const QColor& border) {
  const QRectF rect(0.5, 0.5, size.width() - 1.0, size.height() - 1.0);
  fillRoundedGradient(painter, rect, 6.0, top, bottom, border);
  drawTopHighlight(painter, rect, 6.0, 90);
}

void wideButton(QPainter& painter, const QSize& size, double radius, const QColor& top,
                const QColor& bottom, const QColor& border) {
  const QRectF rect(0.5, 0.5, size.width() - 1.0, size.height() - 1.0);
  fillRoundedGradient(painter, rect, radius, top, bottom, border);
  drawTopHighlight(painter, rect, radius, 80);
}

}  // namespace

std::vector<NamedImage> buttonImages() {
  return {
      {"BlackUIButton.png",
       {41, 41},
       [](QPainter& p, const QSize& s) { blackButton(p, s, false); }},
      {"BlackUIButtonPressed.png",
       {41, 41},
       [](QPainter& p, const QSize& s) { blackButton(p, s, true); }},
      {"NavBarButtonLeft.png",
       {41, 30},
       [](QPainter& p, const QSize& s) { navBarButtonLeft(p, s, false); }},
      {"NavBarButtonLeftPressed.png",
       {41, 30},
       [](QPainter& p, const QSize& s) { navBarButtonLeft(p, s, true); }},
      {"GreyButtonSmall.png",
       {25, 25},
       [](QPainter& p, const QSize& s) {
         smallPadButton(p, s, QColor(0xf6, 0xf8, 0xfa), QColor(0xd5, 0xdb, 0xe1), kStone);
       }},
      {"BlueButtonSmall.png",
       {25, 25},
       [](QPainter& p, const QSize& s) {
         smallPadButton(p, s, QColor(0xa8, 0xd8, 0xf2), kSkyDeep, QColor(0x35, 0x7f, 0xb0));
       }},
      {"GreenButton.png",
       {25, 37},
       [](QPainter& p, const QSize& s) {
         // 25 wide with a left cap of 12 leaves one column to stretch and 12 for the right cap.
         wideButton(p, s, 5.0, QColor(0xa6, 0xd6, 0xae), kGreen, QColor(0x4b, 0x86, 0x58));
       }},
      {"RedButton.png",
       {11, 37},
       [](QPainter& p, const QSize& s) {
         // 11 wide with a left cap of 5 leaves column 5 to stretch and 5 for the right cap. A
         // larger radius would not fit into this width.
         wideButton(p, s, 5.0, QColor(0xec, 0xaa, 0xaa), kRed, QColor(0xa3, 0x4f, 0x4f));
       }},
  };
}

}  // namespace resources
