/*
 * Turns the touches a view receives into highlight changes and into events for Qt signals and
 * added targets. A touch that begins on an enabled control sets tracking_; moves only adjust the
 * highlight, and the end or cancellation clears both before sending its event, so that a handler
 * finds the control at rest. Changes of state end in stateDidChange(), which a subclass can
 * override.
 */
#include "platform/ui/Control.h"

#include <QEvent>

namespace platform {

namespace {
// How far outside its bounds a dragged touch still counts as inside.
constexpr double kTrackingMargin = 70.0;
}  // namespace

Control::Control(QWidget* parent) : View(parent) {}

Control::~Control() = default;

void Control::setHighlighted(bool highlighted) {
  if (highlighted_ == highlighted) return;
  highlighted_ = highlighted;
  stateDidChange();
}

void Control::setSelected(bool selected) {
  if (selected_ == selected) return;
  selected_ = selected;
  stateDidChange();
}

unsigned Control::state() const {
  unsigned state = StateNormal;
  if (highlighted_) state |= StateHighlighted;
  if (!isEnabled()) state |= StateDisabled;
  if (selected_) state |= StateSelected;
  return state;
}

void Control::addTarget(QObject* target, Action action, unsigned events) {
  if (!action || events == 0) return;
  // The flag records whether a target was given, since a QPointer to a dead object is null just
  // like one to no object.
  targets_.push_back(Target{target, target != nullptr, std::move(action), events});
}

void Control::removeTarget(QObject* target) {
  std::erase_if(targets_, [target](const Target& t) { return t.hasTarget && t.target == target; });
}

void Control::sendActionsForControlEvents(unsigned events) {
  // A handler may delete this control; `self` is then null, and is tested before members are
  // touched again.
  QPointer<Control> self(this);
  const auto emitIf = [&](unsigned event, void (Control::*signal)(Control*)) {
    if (self && (events & event)) emit(this->*signal)(this);
  };
  // Touch-up-outside and touch-cancel have no signal: they reach added targets only.
  emitIf(EventTouchDown, &Control::touchDown);
  emitIf(EventTouchUpInside, &Control::touchUpInside);
  emitIf(EventValueChanged, &Control::valueChanged);
  emitIf(EventEditingDidEndOnExit, &Control::editingDidEndOnExit);
  if (!self) return;
  // A copy: an action may add or remove targets.
  const std::vector<Target> targets = targets_;
  for (const Target& target : targets) {
    if (!self) return;
    if (!(target.events & events)) continue;
    if (target.hasTarget && !target.target) continue;
    target.action(this);
  }
  if (self) std::erase_if(targets_, [](const Target& t) { return t.hasTarget && !t.target; });
}

void Control::stateDidChange() { update(); }

bool Control::touchIsInside(const Touches& touches) const {
  if (touches.empty()) return false;
  const Point location = touches.front().locationInView(this);
  const Rect area = bounds();
  // For bounds from x 0 to 100, a touch from -70 to 170 still counts as inside.
  return location.x >= area.minX() - kTrackingMargin &&
         location.x <= area.maxX() + kTrackingMargin &&
         location.y >= area.minY() - kTrackingMargin && location.y <= area.maxY() + kTrackingMargin;
}

void Control::touchesBegan(const Touches& touches) {
  if (!isEnabled()) {
    View::touchesBegan(touches);
    return;
  }
  tracking_ = true;
  setHighlighted(true);
  sendActionsForControlEvents(EventTouchDown);
}

void Control::touchesMoved(const Touches& touches) {
  if (!tracking_) return;
  setHighlighted(touchIsInside(touches));
}

void Control::touchesEnded(const Touches& touches) {
  if (!tracking_) return;
  tracking_ = false;
  const bool inside = touchIsInside(touches);
  setHighlighted(false);
  sendActionsForControlEvents(inside ? EventTouchUpInside : EventTouchUpOutside);
}

void Control::touchesCancelled(const Touches& /*touches*/) {
  if (!tracking_) return;
  tracking_ = false;
  setHighlighted(false);
  sendActionsForControlEvents(EventTouchCancel);
}

void Control::changeEvent(QEvent* event) {
  View::changeEvent(event);
  if (event->type() == QEvent::EnabledChange) {
    // Disabling in mid-touch sends no event, and the later end of the touch is ignored.
    // highlighted_ is set directly so that stateDidChange() runs once, below.
    if (!isEnabled() && tracking_) {
      tracking_ = false;
      highlighted_ = false;
    }
    stateDidChange();
  }
}

}  // namespace platform
