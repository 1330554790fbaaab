// The photo guidelines page's pictures: one small scene per tip, each on the same
// dark tile, drawn with the catalogue's palette.

#include <QPainterPath>

#include "tools/resources/ImageCatalogue.h"

namespace resources {

namespace {

using namespace palette;

// The tile every picture sits on.
void tile(QPainter& painter, const QSize& size) {
  // Half a pixel in from each side, so that the border runs along pixel centres.
  const QRectF rect(0.5, 0.5, size.width() - 1.0, size.height() - 1.0);
  fillRoundedGradient(painter, rect, 10.0, kSlateLight, kSlate, kInk);
  drawTopHighlight(painter, rect, 10.0, 40);
}

// A small printed grid: cream paper, thin cell lines, heavier box lines.
void miniGrid(QPainter& painter, const QRectF& rect, double boxLineWidth = 1.6) {
  // No pen while the paper is filled; the outline comes last, so that it covers the ends of the
  // cell lines.
  painter.setPen(Qt::NoPen);
  painter.setBrush(kCream);
  painter.drawRect(rect);
  // The cell size comes from the width and is used for the rows too, so rect must be square.
  const double cell = rect.width() / 9.0;
  for (int line = 1; line < 9; ++line) {
    const bool boxLine = line % 3 == 0;
    painter.setPen(QPen(boxLine ? kSlate : kStone, boxLine ? boxLineWidth : 0.6));
    painter.drawLine(QPointF(rect.left() + line * cell, rect.top()),
                     QPointF(rect.left() + line * cell, rect.bottom()));
    painter.drawLine(QPointF(rect.left(), rect.top() + line * cell),
                     QPointF(rect.right(), rect.top() + line * cell));
  }
  painter.setPen(QPen(kSlate, boxLineWidth));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(rect);
}

// A few digits in the grid, placed with the board's half-turn symmetry.
void miniDigits(QPainter& painter, const QRectF& rect) {
  const double cell = rect.width() / 9.0;
  painter.setFont(boldFont(cell * 0.9));
  painter.setPen(kSlate);
  // Row, column and digit. The half turn takes (row, column) to (8 - row, 8 - column): (0, 1)
  // pairs with (8, 7) and (3, 0) with (5, 8), while (4, 4) stays in place. A new digit needs its
  // partner to keep the symmetry.
  const int givens[][3] = {{0, 1, 5}, {8, 7, 3}, {1, 4, 8}, {7, 4, 2}, {4, 4, 4},
                           {3, 0, 9}, {5, 8, 1}, {2, 7, 6}, {6, 1, 7}};
  for (const auto& given : givens) {
    const QRectF cellRect(rect.left() + given[1] * cell, rect.top() + given[0] * cell, cell, cell);
    painter.drawText(cellRect, Qt::AlignCenter, QString::number(given[2]));
  }
}

// Draws four corner brackets and leaves the sides open. length is the reach of each arm from its
// corner.
void viewfinder(QPainter& painter, const QRectF& rect, double length, const QColor& colour) {
  painter.setPen(QPen(colour, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.setBrush(Qt::NoBrush);
  const QPointF corners[] = {rect.topLeft(), rect.topRight(), rect.bottomRight(),
                             rect.bottomLeft()};
  // Same order as corners, each pair pointing inwards: from the bottom right, (-1, -1) sends one
  // arm left and the other up.
  const QPointF directions[] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
  for (int i = 0; i < 4; ++i) {
    // Both arms form one path, so that the round join applies at the corner.
    QPainterPath path;
    path.moveTo(corners[i] + QPointF(directions[i].x() * length, 0));
    path.lineTo(corners[i]);
    path.lineTo(corners[i] + QPointF(0, directions[i].y() * length));
    painter.drawPath(path);
  }
}

// A round badge with a tick (good) or a cross (to avoid).
void badge(QPainter& painter, const QPointF& centre, bool good) {
  const double radius = 8.0;
  painter.setPen(QPen(kInk, 1.0));
  painter.setBrush(good ? kGreen : kRed);
  painter.drawEllipse(centre, radius, radius);
  painter.setPen(QPen(Qt::white, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  QPainterPath mark;
  if (good) {
    mark.moveTo(centre + QPointF(-4.0, 0.3));
    mark.lineTo(centre + QPointF(-1.2, 3.2));
    mark.lineTo(centre + QPointF(4.2, -3.2));
  } else {
    mark.moveTo(centre + QPointF(-3.5, -3.5));
    mark.lineTo(centre + QPointF(3.5, 3.5));
    // moveTo starts a second stroke; a lineTo here would join the two bars of the cross.
    mark.moveTo(centre + QPointF(3.5, -3.5));
    mark.lineTo(centre + QPointF(-3.5, 3.5));
  }
  // Without this the badge's brush would also fill the area enclosed by the tick.
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(mark);
}

// The phone held over the page, its screen filled by the grid.
void fillTheFrame(QPainter& painter, const QSize& size) {
  tile(painter, size);
  const QRectF phone(14, 6, 36, 52);
  painter.setPen(QPen(kInk, 1.0));
  painter.setBrush(QColor(0x1d, 0x28, 0x33));
  painter.drawRoundedRect(phone, 6, 6);
  // Leaves a screen from 17 to 47 across and 13 to 51 down. The grid of 26 then sits 2 in from
  // either side, and the viewfinder, 1.5 outside the grid, still stays on the screen.
  const QRectF screen = phone.adjusted(3, 7, -3, -7);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0x0e, 0x15, 0x1c));
  painter.drawRect(screen);
  const QRectF grid(screen.left() + 2, screen.center().y() - 13, 26, 26);
  miniGrid(painter, grid, 1.2);
  viewfinder(painter, grid.adjusted(-1.5, -1.5, 1.5, 1.5), 5.0, kCyan);
  painter.setPen(Qt::NoPen);
  painter.setBrush(kSlateLight);
  painter.drawRoundedRect(QRectF(phone.center().x() - 5, phone.top() + 2.5, 10, 2), 1, 1);
  painter.drawEllipse(QPointF(phone.center().x(), phone.bottom() - 3.5), 2, 2);
}

// A sunlit grid, no shadow across it.
void goodLight(QPainter& painter, const QSize& size) {
  tile(painter, size);
  const QRectF grid(8, 18, 38, 38);
  miniGrid(painter, grid);
  miniDigits(painter, grid);
  const QPointF sun(48, 16);
  painter.setPen(QPen(kGold, 2.0, Qt::SolidLine, Qt::RoundCap));
  // Eight rays, 45 degrees apart, each from 9 to 12.5 from the centre. The disc's radius is 6.5,
  // which leaves a gap between it and the rays.
  for (int ray = 0; ray < 8; ++ray) {
    QTransform turn;
    turn.rotate(45.0 * ray);
    const QPointF direction = turn.map(QPointF(1, 0));
    painter.drawLine(sun + direction * 9.0, sun + direction * 12.5);
  }
  QRadialGradient glow(sun, 7.0);
  glow.setColorAt(0.0, QColor(0xff, 0xec, 0xb3));
  glow.setColorAt(1.0, kGold);
  painter.setPen(QPen(QColor(0xc9, 0x9a, 0x3f), 1.0));
  painter.setBrush(glow);
  painter.drawEllipse(sun, 6.5, 6.5);
  // Light falling on the page.
  painter.setPen(Qt::NoPen);
  // Mostly transparent and painted last, so the sun, the grid and its digits show through the
  // beam.
  painter.setBrush(QColor(0xff, 0xf3, 0xc8, 60));
  QPainterPath beam;
  beam.moveTo(sun);
  beam.lineTo(grid.topLeft() + QPointF(4, 0));
  beam.lineTo(grid.bottomRight() + QPointF(0, -4));
  beam.closeSubpath();
  painter.drawPath(beam);
}

// A flat page seen straight on beside a curled one.
void flatAndSharp(QPainter& painter, const QSize& size) {
  tile(painter, size);
  // The curled page, small and behind.
  painter.save();
  // The opacity fades the whole curled page. The restore below ends it before the badge, which is
  // drawn at full strength.
  painter.setOpacity(0.55);
  QPainterPath curl;
  curl.moveTo(6, 12);
  curl.cubicTo(14, 8, 20, 16, 28, 11);
  curl.lineTo(28, 33);
  curl.cubicTo(20, 38, 14, 30, 6, 34);
  curl.closeSubpath();
  painter.setPen(QPen(kSlate, 1.0));
  painter.setBrush(kMist);
  painter.drawPath(curl);
  painter.setPen(QPen(kStone, 0.8));
  for (int line = 1; line < 4; ++line) {
    const double x = 6 + line * 5.5;
    // The middle line starts one pixel higher, to follow the wavy top edge.
    painter.drawLine(QPointF(x, 11 - (line == 2 ? 1 : 0)), QPointF(x, 34));
  }
  painter.restore();
  badge(painter, QPointF(13, 43), false);
  // The flat page, in front.
  const QRectF grid(26, 18, 32, 32);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0, 0, 0, 70));
  // The shadow goes down before the grid, which covers it except for a strip at the right and
  // bottom.
  painter.drawRect(grid.translated(1.5, 2));
  miniGrid(painter, grid, 1.4);
  miniDigits(painter, grid);
  badge(painter, QPointF(55, 52), true);
}

// One grid inside the viewfinder, its neighbour left out.
void onePuzzle(QPainter& painter, const QSize& size) {
  tile(painter, size);
  painter.save();
  painter.setOpacity(0.4);
  // Drawn first and faded, so the chosen grid's viewfinder, which reaches to 44, lies over its
  // left edge at 40. It runs to 66, past the 64-pixel image, and is cut off there like a puzzle
  // only partly in view.
  miniGrid(painter, QRectF(40, 30, 26, 26), 1.2);
  painter.restore();
  const QRectF grid(7, 8, 34, 34);
  miniGrid(painter, grid, 1.4);
  miniDigits(painter, grid);
  // Three pixels outside the grid: from 4 to 44 across and 5 to 45 down.
  viewfinder(painter, grid.adjusted(-3, -3, 3, 3), 7.0, kCyan);
  badge(painter, QPointF(51, 50), false);
  badge(painter, QPointF(13, 52), true);
}

}  // namespace

// The scene functions already take a painter and a size, so they go into the list without a
// wrapper. Only the tile follows the size; the scenes use fixed coordinates made for 64 by 64, so
// another size here means redrawing them.
std::vector<NamedImage> guidelineImages() {
  return {
      {"GuidelineFrame.png", {64, 64}, fillTheFrame},
      {"GuidelineLight.png", {64, 64}, goodLight},
      {"GuidelineFlat.png", {64, 64}, flatAndSharp},
      {"GuidelineSingle.png", {64, 64}, onePuzzle},
  };
}

}  // namespace resources
