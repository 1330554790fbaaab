#pragma once
// Touches and the responder chain. Mouse and touch-screen input both arrive
// as touches; locations are in points of whichever view asks.
#include <QPointF>
#include <QPointer>
#include <QWidget>
#include <vector>

#include "platform/graphics/Geometry.h"

namespace platform {

class View;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

class Touch {
 public:
  // `windowLocation` in points of `window`; `view` is the view hit first.
  Touch(QWidget* window, QPointF windowLocation, QPointF previousWindowLocation, TouchPhase phase,
        int tapCount, View* view);

  // Location in `view`'s coordinates; in the window's for nullptr.
  Point locationInView(const QWidget* view) const;
  Point previousLocationInView(const QWidget* view) const;
  TouchPhase phase() const { return phase_; }
  int tapCount() const { return tapCount_; }
  View* view() const;

 private:
  Point map(QPointF windowLocation, const QWidget* view) const;

  QPointer<QWidget> window_;
  QPointF windowLocation_;
  QPointF previousWindowLocation_;
  TouchPhase phase_;
  int tapCount_;
  QPointer<View> view_;
};

// The touches of one event; the Parts take "the first of the touches passed in".
using Touches = std::vector<Touch>;

// Receives touches; whatever a responder does not handle goes on to its
// next responder (a view's superview, or the controller of a root view).
class Responder {
 public:
  virtual ~Responder() = default;
  virtual Responder* nextResponder() const = 0;

  // The defaults pass the touches on to the next responder.
  virtual void touchesBegan(const Touches& touches);
  virtual void touchesMoved(const Touches& touches);
  virtual void touchesEnded(const Touches& touches);
  virtual void touchesCancelled(const Touches& touches);
};

}  // namespace platform
