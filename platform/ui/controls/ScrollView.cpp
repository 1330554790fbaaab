/*
 * Scrolls by moving child widgets. Drags, wheel turns, resizes and content size changes all go
 * through setContentOffset, which clamps the offset, has contentOffsetDidChange shift the children
 * by the difference and then places the indicator. A child's frame is therefore its position in
 * the view with the current offset already applied. The indicator is a child as well but is left
 * out of the shifting; user scrolling shows it and a single-shot timer hides it.
 */
#include "platform/ui/controls/ScrollView.h"

#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "platform/graphics/DrawingContext.h"

namespace platform {
namespace {

constexpr double kIndicatorThickness = 5.0;
constexpr double kIndicatorInset = 2.0;
constexpr double kIndicatorMinimumLength = 20.0;
constexpr int kIndicatorHideDelayMilliseconds = 600;
constexpr double kWheelPointsPerNotch = 40.0;

}  // namespace

// The bar at the right edge; not part of the content.
class ScrollIndicator : public View {
 public:
  explicit ScrollIndicator(QWidget* parent) : View(parent) { setUserInteractionEnabled(false); }
  ScrollView::IndicatorStyle style = ScrollView::IndicatorStyle::Default;

 protected:
  void drawRect(DrawingContext& context, const Rect& /*rect*/) override {
    QPainter& painter = context.painter();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-point inset keeps the 1-point outline inside the view: a 5-point-wide indicator
    // gets a bar 4 wide, so the radius is 2 and the ends are fully round.
    const QRectF bar(0.5, 0.5, bounds().width() - 1.0, bounds().height() - 1.0);
    const double radius = bar.width() / 2.0;
    QColor fill = QColor::fromRgbF(0, 0, 0, 0.5);
    QColor edge = QColor::fromRgbF(1, 1, 1, 0.5);
    if (style == ScrollView::IndicatorStyle::Black) edge = Qt::transparent;
    if (style == ScrollView::IndicatorStyle::White) {
      fill = QColor::fromRgbF(1, 1, 1, 0.8);
      edge = Qt::transparent;
    }
    painter.setPen(edge == Qt::transparent ? QPen(Qt::NoPen) : QPen(edge, 1.0));
    painter.setBrush(fill);
    painter.drawRoundedRect(bar, radius, radius);
    painter.restore();
  }
};

ScrollView::ScrollView(QWidget* parent) : ScrollView(Rect(), parent) {}

ScrollView::ScrollView(const Rect& frame, QWidget* parent) : View(frame, parent) {
  indicator_ = new ScrollIndicator(this);
  indicator_->hide();
  indicatorHideTimer_.setSingleShot(true);
  indicatorHideTimer_.setInterval(kIndicatorHideDelayMilliseconds);
  connect(&indicatorHideTimer_, &QTimer::timeout, this, [this] { indicator_->hide(); });
}

ScrollView::~ScrollView() = default;

void ScrollView::setContentSize(const Size& size) {
  contentSize_ = size;
  // Applying the current offset again pulls it back if the content shrank. An unchanged offset
  // returns early there, so the indicator needs its own call to take the new length.
  setContentOffset(contentOffset_);
  placeIndicator();
}

// Content smaller than the view gives a maximum of 0, which pins it to the top left. Content 1000
// high in a view 460 high allows y from 0 to 540.
Point ScrollView::clampedOffset(const Point& offset) const {
  const double maxX = std::max(0.0, contentSize_.width - bounds().width());
  const double maxY = std::max(0.0, contentSize_.height - bounds().height());
  return {std::clamp(offset.x, 0.0, maxX), std::clamp(offset.y, 0.0, maxY)};
}

void ScrollView::setContentOffset(const Point& offset, bool /*animated*/) {
  const Point clamped = clampedOffset(offset);
  if (clamped == contentOffset_) return;
  const Point previous = contentOffset_;
  // Must be stored before the hook runs, which works from contentOffset_ as the new value.
  contentOffset_ = clamped;
  contentOffsetDidChange(previous);
  placeIndicator();
}

void ScrollView::contentOffsetDidChange(const Point& previousOffset) {
  const double dx = contentOffset_.x - previousOffset.x;
  const double dy = contentOffset_.y - previousOffset.y;
  for (QObject* child : children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    if (widget == nullptr || widget == indicator_) continue;
    if (auto* view = qobject_cast<View*>(widget)) {
      Rect frame = view->frame();
      frame.origin.x -= dx;
      frame.origin.y -= dy;
      view->setFrame(frame);
    } else {
      // Widget positions are whole pixels, so the shift is rounded here, while a View keeps its
      // fractional frame.
      widget->move(widget->pos() -
                   QPoint(static_cast<int>(std::lround(dx)), static_cast<int>(std::lround(dy))));
    }
  }
}

void ScrollView::setIndicatorStyle(IndicatorStyle style) {
  indicatorStyle_ = style;
  indicator_->style = style;
  indicator_->setNeedsDisplay();
}

void ScrollView::showIndicator() {
  if (contentSize_.height <= bounds().height()) return;
  placeIndicator();
  indicator_->show();
  indicator_->raise();
  // Starting a running timer restarts it, so the bar hides 600 ms after the last scroll step.
  indicatorHideTimer_.start();
}

void ScrollView::placeIndicator() {
  const double visible = bounds().height();
  if (contentSize_.height <= visible || visible <= 0.0) {
    indicator_->hide();
    return;
  }
  const double track = visible - 2 * kIndicatorInset;
  // The bar is to its track as the view is to the content, but at least 20 long. With a view 460
  // high, content 920 and offset 230, the track is 456, the length 228, the fraction 0.5 and the
  // top 2 + 114 = 116.
  const double length = std::max(kIndicatorMinimumLength, track * visible / contentSize_.height);
  const double travel = track - length;
  const double fraction = contentOffset_.y / (contentSize_.height - visible);
  indicator_->setFrame(Rect(bounds().width() - kIndicatorThickness - kIndicatorInset,
                            kIndicatorInset + travel * fraction, kIndicatorThickness, length));
}

void ScrollView::touchesBegan(const Touches& touches) {
  if (touches.empty()) return;
  tracking_ = true;
  dragging_ = false;
  touchStart_ = touches.front().locationInView(this);
  offsetAtTouchStart_ = contentOffset_;
}

void ScrollView::touchesMoved(const Touches& touches) {
  if (!tracking_ || touches.empty() || !scrollEnabled_) return;
  const Point location = touches.front().locationInView(this);
  const double dx = location.x - touchStart_.x;
  const double dy = location.y - touchStart_.y;
  // The threshold holds until the drag begins; after that, small moves back towards the start
  // still scroll.
  if (!dragging_ && std::hypot(dx, dy) < kDragThreshold) return;
  dragging_ = true;
  // Measured from the start of the touch, not the last move, so clamping at an edge adds no drift.
  setContentOffset({offsetAtTouchStart_.x - dx, offsetAtTouchStart_.y - dy});
  showIndicator();
}

void ScrollView::touchesEnded(const Touches& /*touches*/) {
  tracking_ = false;
  dragging_ = false;
}

void ScrollView::touchesCancelled(const Touches& /*touches*/) {
  tracking_ = false;
  dragging_ = false;
}

void ScrollView::wheelEvent(QWheelEvent* event) {
  if (!scrollEnabled_) {
    View::wheelEvent(event);
    return;
  }
  double dy = 0.0;
  if (!event->pixelDelta().isNull()) {
    dy = event->pixelDelta().y();
  } else {
    // One wheel notch reports 120 units and so scrolls 40 points; a positive delta lowers the
    // offset.
    dy = event->angleDelta().y() / 120.0 * kWheelPointsPerNotch;
  }
  const Point before = contentOffset_;
  setContentOffset({contentOffset_.x, contentOffset_.y - dy});
  if (contentOffset_ == before) {
    event->ignore();  // at an edge: let an enclosing scroll view have it
    return;
  }
  showIndicator();
  event->accept();
}

void ScrollView::resizeEvent(QResizeEvent* event) {
  View::resizeEvent(event);
  setContentOffset(contentOffset_);
  placeIndicator();
}

}  // namespace platform
