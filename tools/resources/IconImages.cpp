// Small icons on transparent ground: the library's four difficulty tabs and the game
// screen's pen, pencil and rubber.

#include <QPainterPath>

#include "tools/resources/ImageCatalogue.h"

namespace resources {

namespace {

using namespace palette;

// The library rows' difficulty colours, so that a tab matches its rows.
QColor difficultyColour(int difficulty) {
  // The icon loop passes 0 to 3, and 3 reaches the default branch, as would any other value.
  switch (difficulty) {
    case 0:
      return QColor::fromRgbF(1.0, 1.0, 0.5);
    case 1:
      return QColor::fromRgbF(1.0, 0.67, 0.22);
    case 2:
      return QColor::fromRgbF(1.0, 0.53, 0.27);
    default:
      return QColor::fromRgbF(1.0, 0.5, 0.4);
  }
}

// A round badge in the difficulty's colour with one to four rising bars.
void difficultyIcon(QPainter& painter, const QSize& size, int difficulty) {
  // The inset of 1.5 leaves room for the outline: its pen is 1.5 wide and centred on the edge, so
  // 0.75 falls outside the ellipse and 0.75 of clear ground remains.
  const QRectF badge(1.5, 1.5, size.width() - 3.0, size.height() - 3.0);
  // The focus sits up and left of the centre, at (11, 10) in a 30-point icon, so the badge looks
  // lit from that corner.
  QRadialGradient gradient(badge.center() - QPointF(4, 5), badge.width() * 0.75);
  gradient.setColorAt(0.0, difficultyColour(difficulty).lighter(112));
  gradient.setColorAt(1.0, difficultyColour(difficulty).darker(112));
  painter.setPen(QPen(kSlate, 1.5));
  painter.setBrush(gradient);
  painter.drawEllipse(badge);

  const double barWidth = 3.2;
  const double gap = 1.6;
  const double baseline = 21.5;
  // Centres the group of bars: four of 3.2 and three gaps of 1.6 make 17.6, so at width 30 the
  // first bar starts at 15 - 8.8 = 6.2.
  const double left = size.width() / 2.0 - (4 * barWidth + 3 * gap) / 2.0;
  for (int bar = 0; bar < 4; ++bar) {
    // Heights run 4.0, 7.2, 10.4 and 13.6. The baseline is fixed, so a different icon height would
    // need a new one.
    const double height = 4.0 + 3.2 * bar;
    const QRectF rect(left + bar * (barWidth + gap), baseline - height, barWidth, height);
    painter.setPen(Qt::NoPen);
    // Difficulty 0 fills one bar and 3 fills all four; the rest stay as faint slate, so the
    // scale's full length still shows.
    painter.setBrush(bar <= difficulty ? kSlate
                                       : QColor(kSlate.red(), kSlate.green(), kSlate.blue(), 55));
    painter.drawRoundedRect(rect, 0.8, 0.8);
  }
}

// A fountain-pen nib pointing down-left.
void penIcon(QPainter& painter, const QSize& size) {
  // Moving the origin to the centre before rotating makes the icon turn about its own middle.
  // Positive angles turn clockwise on screen, so the point at (0, 11) lands about 7.8 left of and
  // 7.8 below the centre.
  painter.translate(size.width() / 2.0, size.height() / 2.0);
  painter.rotate(45.0);
  QPainterPath nib;
  nib.moveTo(0.0, 11.0);
  nib.cubicTo(-5.5, 3.0, -5.5, -2.0, -4.5, -5.0);
  nib.lineTo(4.5, -5.0);
  nib.cubicTo(5.5, -2.0, 5.5, 3.0, 0.0, 11.0);
  nib.closeSubpath();
  painter.setPen(QPen(kInk, 1.0));
  painter.setBrush(kCyan);
  painter.drawPath(nib);
  painter.setPen(QPen(kInk, 1.1));
  painter.drawLine(QPointF(0.0, 10.0), QPointF(0.0, 0.5));
  painter.setBrush(kInk);
  // Drawn after the slit so that the breather hole covers the slit's upper end.
  painter.drawEllipse(QPointF(0.0, 0.0), 1.3, 1.3);
  painter.setPen(Qt::NoPen);
  painter.setBrush(kMist);
  painter.drawRoundedRect(QRectF(-4.5, -11.0, 9.0, 5.2), 1.2, 1.2);
}

// A wooden pencil lying diagonally, tip at the bottom left.
void pencilIcon(QPainter& painter, const QSize& size) {
  painter.translate(size.width() / 2.0, size.height() / 2.0);
  painter.rotate(45.0);
  // Half the barrel's width, shared by the wood, tip, metal band and rubber so that their sides
  // line up.
  const double half = 3.2;
  painter.setPen(QPen(kInk, 1.0));
  painter.setBrush(kGold);
  painter.drawRect(QRectF(-half, -8.0, 2 * half, 13.0));
  painter.setBrush(QColor(0xf0, 0xd9, 0xb5));
  QPainterPath tip;
  tip.moveTo(-half, 5.0);
  tip.lineTo(half, 5.0);
  tip.lineTo(0.0, 11.0);
  tip.closeSubpath();
  painter.drawPath(tip);
  painter.setPen(Qt::NoPen);
  painter.setBrush(kInk);
  QPainterPath lead;
  // At y = 9.3 the wooden tip is about 0.9 wide on either side, so 1.1 lets the lead cover the
  // inner part of the outline too.
  lead.moveTo(-1.1, 9.3);
  lead.lineTo(1.1, 9.3);
  lead.lineTo(0.0, 11.0);
  lead.closeSubpath();
  painter.drawPath(lead);
  painter.setPen(QPen(kInk, 1.0));
  painter.setBrush(kStone);
  painter.drawRect(QRectF(-half, -10.0, 2 * half, 2.0));
  painter.setBrush(QColor(0xe8, 0x9a, 0xa6));
  // Starts at -12 and ends at -9.5, overlapping the metal band by half a point so that no gap
  // shows.
  painter.drawRoundedRect(QRectF(-half, -12.0, 2 * half, 2.5), 1.0, 1.0);
}

// A two-tone rubber block tilted to the right.
void rubberIcon(QPainter& painter, const QSize& size) {
  painter.translate(size.width() / 2.0, size.height() / 2.0 + 1.0);
  painter.rotate(-30.0);
  painter.setPen(QPen(kInk, 1.0));
  painter.setBrush(QColor(0xe8, 0x9a, 0xa6));
  painter.drawRoundedRect(QRectF(-9.0, -4.5, 9.5, 9.0), 1.5, 1.5);
  painter.setBrush(kSky);
  painter.drawRoundedRect(QRectF(0.5, -4.5, 8.5, 9.0), 1.5, 1.5);
  // Back to untransformed coordinates, so that the line under the rubber stays level and is
  // measured from the icon's edges.
  painter.resetTransform();
  painter.setPen(QPen(kMist, 1.2, Qt::SolidLine, Qt::RoundCap));
  painter.drawLine(QPointF(3.0, size.height() - 3.0),
                   QPointF(size.width() - 3.0, size.height() - 3.0));
}

}  // namespace

std::vector<NamedImage> iconImages() {
  std::vector<NamedImage> images;
  // The order must follow the difficulty numbers, because the index picks the name, the colour and
  // the count of filled bars.
  const char* names[] = {"EasyDifficultyIcon.png", "MediumDifficultyIcon.png",
                         "HardDifficultyIcon.png", "ExtremeDifficultyIcon.png"};
  for (int difficulty = 0; difficulty < 4; ++difficulty) {
    // Captured by value, because the stored function can run after the loop variable is gone.
    images.push_back({names[difficulty], {30, 30}, [difficulty](QPainter& p, const QSize& s) {
                        difficultyIcon(p, s, difficulty);
                      }});
  }
  images.push_back({"PenIcon.png", {24, 24}, penIcon});
  images.push_back({"PencilIcon.png", {24, 24}, pencilIcon});
  images.push_back({"RubberIcon.png", {24, 24}, rubberIcon});
  return images;
}

}  // namespace resources
