#pragma once
// Controls: views that track a touch and send target-action messages with
// themselves as the sender. Layout files connect the signals below to a
// controller's slots (e.g. touchUpInside(platform::Control*) to
// startNewGame(platform::Control*)); code may add std::function targets.
#include <QPointer>
#include <functional>
#include <vector>

#include "platform/ui/View.h"

namespace platform {

class Control : public View {
  Q_OBJECT

 public:
  enum State : unsigned {
    StateNormal = 0,
    StateHighlighted = 1u << 0,
    StateDisabled = 1u << 1,
    StateSelected = 1u << 2,
  };
  enum Event : unsigned {
    EventTouchDown = 1u << 0,
    EventTouchUpInside = 1u << 6,
    EventTouchUpOutside = 1u << 7,
    EventTouchCancel = 1u << 8,
    EventValueChanged = 1u << 12,
    EventEditingDidEndOnExit = 1u << 19,
  };
  using Action = std::function<void(Control* sender)>;

  explicit Control(QWidget* parent = nullptr);
  ~Control() override;

  // Enabled is QWidget's (setEnabled / isEnabled); a disabled control takes
  // no touches, they go on to its superview.
  bool isHighlighted() const { return highlighted_; }
  void setHighlighted(bool highlighted);
  bool isSelected() const { return selected_; }
  void setSelected(bool selected);
  unsigned state() const;  // the State bits that apply now

  // Calls `action` for each of `events` while `target` lives (nullptr: for
  // as long as the control lives).
  void addTarget(QObject* target, Action action, unsigned events);
  void removeTarget(QObject* target);

  // Emits the signals of `events` and calls the matching targets.
  void sendActionsForControlEvents(unsigned events);

 signals:
  void touchDown(platform::Control* sender);
  void touchUpInside(platform::Control* sender);
  void valueChanged(platform::Control* sender);
  void editingDidEndOnExit(platform::Control* sender);

 protected:
  // Called when highlighted, selected or enabled changes; the default redraws.
  virtual void stateDidChange();

  // Tracking: began highlights and sends touch-down; the touch is inside
  // while it stays within the bounds; ended sends touch-up-inside (or
  // outside). Touches are not passed on.
  void touchesBegan(const Touches& touches) override;
  void touchesMoved(const Touches& touches) override;
  void touchesEnded(const Touches& touches) override;
  void touchesCancelled(const Touches& touches) override;

  void changeEvent(QEvent* event) override;

 private:
  struct Target {
    QPointer<QObject> target;
    bool hasTarget = false;
    Action action;
    unsigned events = 0;
  };
  bool touchIsInside(const Touches& touches) const;

  std::vector<Target> targets_;
  bool highlighted_ = false;
  bool selected_ = false;
  bool tracking_ = false;
};

}  // namespace platform
