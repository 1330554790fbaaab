/*
 * Converts stored window positions into the coordinates of whichever widget asks, and passes
 * unhandled touches up the responder chain. Conversion happens on request, so responders along the
 * chain can each read the same touch in their own coordinates.
 */
#include "platform/ui/Touch.h"

#include "platform/ui/View.h"

namespace platform {

Touch::Touch(QWidget* window, QPointF windowLocation, QPointF previousWindowLocation,
             TouchPhase phase, int tapCount, View* view)
    : window_(window),
      windowLocation_(windowLocation),
      previousWindowLocation_(previousWindowLocation),
      phase_(phase),
      tapCount_(tapCount),
      view_(view) {}

Point Touch::map(QPointF windowLocation, const QWidget* view) const {
  // With no view asked for, or the window already destroyed, the stored window coordinates are
  // returned unchanged.
  if (!view || !window_ || view == window_) return {windowLocation.x(), windowLocation.y()};
  QPointF local;
  // mapFrom needs the window to be an ancestor of the view; other widgets are reached through
  // global coordinates.
  if (window_->isAncestorOf(view)) {
    local = view->mapFrom(window_.data(), windowLocation);
  } else {
    local = view->mapFromGlobal(window_->mapToGlobal(windowLocation));
  }
  return {local.x(), local.y()};
}

Point Touch::locationInView(const QWidget* view) const { return map(windowLocation_, view); }

Point Touch::previousLocationInView(const QWidget* view) const {
  return map(previousWindowLocation_, view);
}

View* Touch::view() const { return view_.data(); }

void Responder::touchesBegan(const Touches& touches) {
  // The chain ends where nextResponder is nullptr, and the touch is then dropped. An override that
  // does not call this stops it earlier.
  if (Responder* next = nextResponder()) next->touchesBegan(touches);
}

void Responder::touchesMoved(const Touches& touches) {
  if (Responder* next = nextResponder()) next->touchesMoved(touches);
}

void Responder::touchesEnded(const Touches& touches) {
  if (Responder* next = nextResponder()) next->touchesEnded(touches);
}

void Responder::touchesCancelled(const Touches& touches) {
  if (Responder* next = nextResponder()) next->touchesCancelled(touches);
}

}  // namespace platform
