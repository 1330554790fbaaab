/*
 * Draws twelve spokes around a centre and turns them by moving the brightest one a step on each
 * timer tick. startAnimating and stopAnimating run the timer and control visibility, the tick
 * advances step_ and asks for a repaint, and drawRect derives the opacity of each spoke from
 * step_.
 */
#include "platform/ui/controls/ActivityIndicatorView.h"

#include <QPainter>
#include <cmath>
#include <numbers>

#include "platform/graphics/DrawingContext.h"

namespace platform {
namespace {

constexpr int kSpokes = 12;
// Integer division gives 83 ms, so a full turn takes 996 ms.
constexpr int kStepMilliseconds = 1000 / kSpokes;
constexpr double kLargeSize = 37.0;
constexpr double kSmallSize = 20.0;

}  // namespace

ActivityIndicatorView::ActivityIndicatorView(QWidget* parent)
    : ActivityIndicatorView(Style::White, parent) {}

ActivityIndicatorView::ActivityIndicatorView(Style style, QWidget* parent) : View(parent) {
  setUserInteractionEnabled(false);
  stepTimer_.setInterval(kStepMilliseconds);
  connect(&stepTimer_, &QTimer::timeout, this, [this] {
    step_ = (step_ + 1) % kSpokes;
    setNeedsDisplay();
  });
  setStyle(style);
  setHidden(true);
}

ActivityIndicatorView::~ActivityIndicatorView() = default;

void ActivityIndicatorView::setStyle(Style style) {
  style_ = style;
  const double size = style == Style::WhiteLarge ? kLargeSize : kSmallSize;
  // The centre is read before the frame changes, so the spinner stays in place: centred at (50,
  // 50), the large style gets the origin (31.5, 31.5).
  const Point centre = center();
  setFrame(Rect(centre.x - size / 2.0, centre.y - size / 2.0, size, size));
  setNeedsDisplay();
}

void ActivityIndicatorView::startAnimating() {
  if (animating_) return;
  animating_ = true;
  setHidden(false);
  stepTimer_.start();
}

void ActivityIndicatorView::stopAnimating() {
  if (!animating_) return;
  animating_ = false;
  stepTimer_.stop();
  if (hidesWhenStopped_) setHidden(true);
}

void ActivityIndicatorView::setHidesWhenStopped(bool hides) {
  hidesWhenStopped_ = hides;
  if (!animating_) setHidden(hides);
}

void ActivityIndicatorView::drawRect(DrawingContext& context, const Rect& /*rect*/) {
  QPainter& painter = context.painter();
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  const double size = std::min(bounds().width(), bounds().height());
  const QPointF centre(bounds().width() / 2.0, bounds().height() / 2.0);
  const double outer = size / 2.0;
  const double inner = outer * 0.45;
  const double thickness = size * 0.09;
  const QColor base =
      style_ == Style::Gray ? QColor::fromRgbF(0.35f, 0.35f, 0.35f) : QColor(Qt::white);
  for (int spoke = 0; spoke < kSpokes; ++spoke) {
    // The leading spoke is solid; the ones behind it fade out.
    const int age = (step_ - spoke + kSpokes) % kSpokes;
    QColor colour = base;
    // Age 0 gives alpha 1.0 and age 11 gives 0.2, so the oldest spoke stays faintly visible.
    colour.setAlphaF(static_cast<float>(1.0 - 0.8 * age / (kSpokes - 1)));
    // Spoke 0 points straight up, and later ones follow clockwise because y grows downwards.
    const double angle = 2.0 * std::numbers::pi * spoke / kSpokes - std::numbers::pi / 2.0;
    const QPointF direction(std::cos(angle), std::sin(angle));
    painter.setPen(QPen(colour, thickness, Qt::SolidLine, Qt::RoundCap));
    // The round cap adds half the thickness, so the line stops short by that much: at 20 points it
    // runs from 4.5 to 9.1.
    painter.drawLine(centre + direction * inner, centre + direction * (outer - thickness / 2.0));
  }
  painter.restore();
}

}  // namespace platform
