/*
 * Draws a two-halved switch and flips it when a touch ends inside its bounds. The value lives in
 * on_, which both setOn and touchesEnded change, each asking for a redraw; drawRect derives the
 * colours, thumb side and word from it. The action is sent from the touch path alone.
 */
#include "platform/ui/controls/Switch.h"

#include <QPainter>
#include <QPainterPath>

#include "platform/graphics/DrawingContext.h"

namespace platform {
namespace {

const QColor kOnTrack = QColor::fromRgbF(0.0f, 0.5f, 0.92f);
const QColor kOffTrack = QColor::fromRgbF(0.93f, 0.93f, 0.93f);
const QColor kOutline = QColor::fromRgbF(0.55f, 0.55f, 0.55f);

}  // namespace

Switch::Switch(QWidget* parent) : Control(parent) {
  // Keeps the position but replaces the size with the fixed 94 by 27.
  const Rect current = frame();
  setFrame(Rect(current.origin.x, current.origin.y, kWidth, kHeight));
}

Switch::~Switch() = default;

void Switch::setOn(bool on, bool /*animated*/) {
  if (on == on_) return;
  on_ = on;
  setNeedsDisplay();
}

void Switch::touchesEnded(const Touches& touches) {
  const bool inside = !touches.empty() && bounds().contains(touches.front().locationInView(this));
  // The value flips before the base class handles the touch and before value-changed is sent, so a
  // receiver that calls isOn() gets the new state. A touch ending outside, or an empty list,
  // leaves it alone.
  if (inside) {
    on_ = !on_;
    setNeedsDisplay();
  }
  Control::touchesEnded(touches);
  if (inside) sendActionsForControlEvents(EventValueChanged);
}

void Switch::drawRect(DrawingContext& context, const Rect& /*rect*/) {
  QPainter& painter = context.painter();
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF track =
      QRectF(0, 0, bounds().width(), bounds().height()).adjusted(0.5, 0.5, -0.5, -0.5);
  const double radius = 5.0;
  painter.setPen(QPen(kOutline, 1.0));
  painter.setBrush(on_ ? kOnTrack : kOffTrack);
  painter.drawRoundedRect(track, radius, radius);

  // The thumb covers the half opposite the visible word.
  const double half = track.width() / 2.0;
  // At the standard width of 94 the track is 93 wide and each half 46.5: when on, the thumb starts
  // at x = 47 and the word at 0.5; when off, they swap.
  const QRectF thumb(on_ ? track.left() + half : track.left(), track.top(), half, track.height());
  QLinearGradient shade(thumb.topLeft(), thumb.bottomLeft());
  shade.setColorAt(0.0, QColor(Qt::white));
  shade.setColorAt(1.0, QColor::fromRgbF(0.85f, 0.85f, 0.85f));
  painter.setBrush(shade);
  painter.drawRoundedRect(thumb, radius, radius);

  QFont font = Font::boldSystemFont(16.0).qfont(painter.device());
  painter.setFont(font);
  painter.setPen(on_ ? QColor(Qt::white) : QColor::fromRgbF(0.45f, 0.45f, 0.45f));
  const QRectF word(on_ ? track.left() : track.left() + half, track.top(), half, track.height());
  painter.drawText(word, Qt::AlignCenter, on_ ? QStringLiteral("ON") : QStringLiteral("OFF"));
  painter.restore();
}

}  // namespace platform
