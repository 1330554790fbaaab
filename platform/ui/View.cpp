/*
 * Adapts a QWidget to fractional frames, shared resizing of subviews and touch phases. Setting a
 * frame stores the exact rectangle, gives Qt a rounded one and resizes the subviews; resizeEvent
 * runs the same resizing, and laidOutSize_ keeps one change from being applied twice. Mouse events
 * pass through deliverTouch, with touching_ marking a press in progress, and what a view does not
 * handle climbs through nextResponder. Painting fills the background and then calls drawRect.
 */
#include "platform/ui/View.h"

#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "platform/graphics/DrawingContext.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace platform {

namespace {

// Views ignore all but the primary button.
bool isPrimary(const QMouseEvent* event) {
  // Move events report no button of their own, so the held buttons are checked as well.
  return event->button() == Qt::LeftButton || (event->buttons() & Qt::LeftButton);
}

// A widget not yet shown also counts as hidden in Qt; the second attribute tells a deliberate
// hide() from that initial state.
bool isExplicitlyHidden(const QWidget* widget) {
  return widget->testAttribute(Qt::WA_WState_ExplicitShowHide) &&
         widget->testAttribute(Qt::WA_WState_Hidden);
}

View* nearestView(QWidget* widget) {
  while (widget) {
    if (auto* view = qobject_cast<View*>(widget)) return view;
    widget = widget->parentWidget();
  }
  return nullptr;
}

}  // namespace

namespace {

QRect widgetGeometry(const Rect& frame) {
  const int left = int(std::lround(frame.minX()));
  const int top = int(std::lround(frame.minY()));
  const int right = int(std::lround(frame.maxX()));
  const int bottom = int(std::lround(frame.maxY()));
  return QRect(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

}  // namespace

View::View(QWidget* parent) : QWidget(parent) {
  frame_ = Rect(geometry().x(), geometry().y(), geometry().width(), geometry().height());
  laidOutSize_ = size();
  // A view made in code inside a shown view is shown, as views are by default.
  if (parent && parent->isVisible()) show();
}

View::View(const Rect& frame, QWidget* parent) : View(parent) { setFrame(frame); }

View::~View() = default;

Rect View::frame() const {
  // The fractional frame holds while the widget keeps its rounding; after
  // a change the Qt way (layout files, setGeometry) the widget's counts.
  const QRect current = geometry();
  // A stored x of 10.4 is returned while the widget sits at 10; once Qt moves it to 12, the answer
  // is 12.
  if (widgetGeometry(frame_) == current) return frame_;
  return Rect(current.x(), current.y(), current.width(), current.height());
}

void View::setFrame(const Rect& frame) {
  frame_ = frame;
  applyFrameToWidget();
}

void View::applyFrameToWidget() {
  setGeometry(widgetGeometry(frame_));
  // Qt holds back the resize event of a hidden widget until it is shown, so subviews are resized
  // here at once. The later event finds the size already handled.
  resizeSubviewsIfNeeded();
}

Rect View::bounds() const {
  const Rect current = frame();
  return Rect(0, 0, current.width(), current.height());
}

Point View::center() const { return frame().center(); }

void View::setCenter(const Point& center) {
  const Rect current = frame();
  // Works from the exact frame and keeps its size, so repeated moves do not build up rounding
  // errors.
  frame_ = Rect(center.x - current.width() / 2.0, center.y - current.height() / 2.0,
                current.width(), current.height());
  applyFrameToWidget();
}

void View::setAlpha(double alpha) {
  alpha = std::clamp(alpha, 0.0, 1.0);
  if (alpha == alpha_) return;
  alpha_ = alpha;
  if (alpha_ >= 1.0) {
    // Qt deletes the old effect here, which spares a fully opaque view the cost of drawing through
    // one.
    setGraphicsEffect(nullptr);
  } else {
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(graphicsEffect());
    if (!effect) {
      effect = new QGraphicsOpacityEffect(this);
      setGraphicsEffect(effect);
    }
    effect->setOpacity(alpha_);
  }
  updateTouchTransparency();
  update();
}

void View::setBackgroundColor(const Color& color) {
  backgroundColor_ = color;
  update();
}

void View::setBackgroundColor(const QColor& color) { setBackgroundColor(fromQColor(color)); }

void View::setOpaque(bool opaque) { opaque_ = opaque; }

void View::setUserInteractionEnabled(bool enabled) {
  userInteractionEnabled_ = enabled;
  updateTouchTransparency();
}

void View::updateTouchTransparency() {
  // Both conditions are worked out together, so raising the alpha again does not re-enable a view
  // whose interaction was turned off.
  setAttribute(Qt::WA_TransparentForMouseEvents, !userInteractionEnabled_ || alpha_ < 0.01);
}

void View::setNeedsDisplay() {
  ++displayRequestCount_;
  update();
}

void View::setNeedsDisplayInRect(const Rect& rect) {
  ++displayRequestCount_;
  // toAlignedRect rounds outward, so pixels partly covered by a fractional rectangle are redrawn
  // too.
  update(QRectF(rect.origin.x, rect.origin.y, rect.size.width, rect.size.height).toAlignedRect());
}

void View::addSubview(View* view) {
  if (!view || view == this) return;
  // Must be read before setParent, which hides the widget itself and would blur the difference
  // between that and a deliberate hide.
  const bool hidden = isExplicitlyHidden(view);
  if (view->parentWidget() != this) view->setParent(this);
  view->raise();
  if (!hidden) view->show();
  // A controller's view put straight into a shown window appears.
  auto* window = qobject_cast<Window*>(this);
  if (window && window->isVisible() && view->viewController())
    view->viewController()->beginAppearance(false);
}

// The index counts the other subviews, without the view itself. With a, b, c present, index 1
// first puts the view on top and then under b, giving a, view, b, c. A negative index or one past
// the end leaves it on top.
void View::insertSubviewAtIndex(View* view, int index) {
  if (!view || view == this) return;
  const std::vector<View*> existing = subviews();
  addSubview(view);
  std::vector<View*> others;
  for (View* other : existing) {
    if (other != view) others.push_back(other);
  }
  if (index >= 0 && std::size_t(index) < others.size())
    view->stackUnder(others[std::size_t(index)]);
}

void View::removeFromSuperview() {
  if (!parentWidget()) return;
  const bool hidden = isExplicitlyHidden(this);
  setParent(nullptr);
  // Records the deliberate hide again after the change of parent, so that a later addSubview
  // leaves the view hidden.
  if (hidden) setHidden(true);
}

View* View::superview() const { return qobject_cast<View*>(parentWidget()); }

// Qt keeps children in stacking order, so the result runs from the bottom view to the top one.
// Child widgets that are not Views are left out.
std::vector<View*> View::subviews() const {
  std::vector<View*> views;
  for (QObject* child : children()) {
    if (auto* view = qobject_cast<View*>(child)) views.push_back(view);
  }
  return views;
}

Point View::convertPointToView(const Point& point, const QWidget* view) const {
  // Going through global coordinates lets the two views lie in different branches or windows. With
  // nullptr the result is in this view's window.
  const QPointF global = mapToGlobal(QPointF(point.x, point.y));
  if (!view) {
    const QPointF inWindow = window()->mapFromGlobal(global);
    return {inWindow.x(), inWindow.y()};
  }
  const QPointF local = view->mapFromGlobal(global);
  return {local.x(), local.y()};
}

Responder* View::nextResponder() const {
  // A root view hands touches to its controller first; the controller's own nextResponder then
  // carries on with the views above.
  if (viewController_) return viewController_;
  return nearestView(parentWidget());
}

void View::drawRect(DrawingContext& /*context*/, const Rect& /*rect*/) {}

void View::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  if (backgroundColor_.alpha > 0.0) painter.fillRect(rect(), toQColor(backgroundColor_));
  // The context draws with this painter, so it must not outlive this call.
  DrawingContext context(painter, false);
  const QRect area = event->rect();
  drawRect(context, Rect(area.x(), area.y(), area.width(), area.height()));
}

void View::deliverTouch(TouchPhase phase, QPointF windowLocation, int tapCount) {
  // A new touch has no earlier position, so its previous location equals its current one. Later
  // phases use the position saved by the call before.
  const QPointF previous = phase == TouchPhase::Began ? windowLocation : lastTouchWindowLocation_;
  lastTouchWindowLocation_ = windowLocation;
  const Touches touches{Touch(window(), windowLocation, previous, phase, tapCount, this)};
  switch (phase) {
    case TouchPhase::Began:
      touchesBegan(touches);
      break;
    case TouchPhase::Moved:
      touchesMoved(touches);
      break;
    case TouchPhase::Ended:
      touchesEnded(touches);
      break;
    case TouchPhase::Cancelled:
      touchesCancelled(touches);
      break;
  }
}

void View::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    event->ignore();
    return;
  }
  event->accept();
  touching_ = true;
  // Qt's default double-click handler calls this method, so the second press of a double click
  // arrives here with tap count 2.
  deliverTouch(TouchPhase::Began, event->scenePosition(),
               event->type() == QEvent::MouseButtonDblClick ? 2 : 1);
}

void View::mouseMoveEvent(QMouseEvent* event) {
  // Moves without a press that began in this view are ignored, which lets Qt offer them to the
  // parent widget.
  if (!touching_ || !isPrimary(event)) {
    event->ignore();
    return;
  }
  event->accept();
  deliverTouch(TouchPhase::Moved, event->scenePosition(), 1);
}

void View::mouseReleaseEvent(QMouseEvent* event) {
  if (!touching_ || event->button() != Qt::LeftButton) {
    event->ignore();
    return;
  }
  event->accept();
  // Cleared before delivery, so a handler that hides the view does not also cause a Cancelled for
  // a touch that has ended.
  touching_ = false;
  deliverTouch(TouchPhase::Ended, event->scenePosition(), 1);
}

void View::moveEvent(QMoveEvent* event) { QWidget::moveEvent(event); }

void View::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  resizeSubviewsIfNeeded();
}

void View::resizeSubviewsIfNeeded() {
  const QSize now = size();
  if (now == laidOutSize_) return;
  const double dw = now.width() - laidOutSize_.width();
  const double dh = now.height() - laidOutSize_.height();
  // Stored before the subviews change, so a nested call sees this size as handled and does not add
  // the difference again.
  laidOutSize_ = now;
  for (View* child : subviews()) {
    const unsigned mask = child->autoresizingMask_;
    if (mask == AutoresizingNone) continue;
    Rect frame = child->frame();
    // The change is shared equally by the flexible parts of each axis.
    auto share = [](double delta, bool before, bool size, bool after, double& origin,
                    double& length) {
      const int parts = int(before) + int(size) + int(after);
      if (parts == 0) return;
      // If the superview grows by 30 and the left margin and width are flexible, each takes 15:
      // the subview moves right by 15 and widens by 15. With no flexible part it keeps its place
      // and size.
      const double part = delta / parts;
      if (before) origin += part;
      if (size) length += part;
    };
    share(dw, mask & AutoresizingFlexibleLeftMargin, mask & AutoresizingFlexibleWidth,
          mask & AutoresizingFlexibleRightMargin, frame.origin.x, frame.size.width);
    share(dh, mask & AutoresizingFlexibleTopMargin, mask & AutoresizingFlexibleHeight,
          mask & AutoresizingFlexibleBottomMargin, frame.origin.y, frame.size.height);
    // Shrinking by more than a subview's size would otherwise leave a negative length.
    frame.size.width = std::max(0.0, frame.size.width);
    frame.size.height = std::max(0.0, frame.size.height);
    child->setFrame(frame);
  }
}

bool View::event(QEvent* event) {
  // A touch in progress is cancelled when the view goes away from the screen.
  if (event->type() == QEvent::Hide && touching_) {
    // Cleared first, so a release arriving afterwards is ignored and the touch ends just once.
    touching_ = false;
    deliverTouch(TouchPhase::Cancelled, lastTouchWindowLocation_, 1);
  }
  return QWidget::event(event);
}

}  // namespace platform
