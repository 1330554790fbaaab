#pragma once
// The application's one window: 320x460 points (the phone's screen below its
// status bar), fixed size. Controllers' views added to it appear (their
// controller gets viewWillAppear); modal screens are layered above. Closing
// it rejects the dialogs open over it, then ends the application.
#include "platform/ui/View.h"

namespace platform {

class ViewController;

class Window : public View {
  Q_OBJECT

 public:
  static constexpr double kWidth = 320.0;
  static constexpr double kHeight = 460.0;

  explicit Window(QWidget* parent = nullptr);
  ~Window() override;

  // Shows the window and makes it the application's key window.
  void makeKeyAndVisible();
  bool isKeyWindow() const;

  // The window of the running application (nullptr before there is one).
  static Window* keyWindow();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  bool appeared_ = false;
};

}  // namespace platform
