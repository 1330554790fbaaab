#pragma once
// An on/off switch. Setting the value in code sends no action; a tap by the
// user flips it and sends value-changed (Control) with the switch as sender.
#include "platform/ui/Control.h"

namespace platform {

class Switch : public Control {
  Q_OBJECT
  Q_PROPERTY(bool on READ isOn WRITE setOn)

 public:
  static constexpr double kWidth = 94.0;
  static constexpr double kHeight = 27.0;

  explicit Switch(QWidget* parent = nullptr);
  ~Switch() override;

  bool isOn() const { return on_; }
  void setOn(bool on) { setOn(on, false); }
  void setOn(bool on, bool animated);

 protected:
  void touchesEnded(const Touches& touches) override;
  void drawRect(DrawingContext& context, const Rect& rect) override;

 private:
  bool on_ = false;
};

}  // namespace platform
