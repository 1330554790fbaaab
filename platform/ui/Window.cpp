/*
 * Keeps the key window in one pointer shared by every window, starts the appearance of the
 * controllers whose views the window already holds, and turns closing it into the application's
 * end.
 */
#include "platform/ui/Window.h"

#include <QCloseEvent>
#include <QDialog>
#include <QGuiApplication>

#include "platform/ui/Application.h"
#include "platform/ui/ViewController.h"

namespace platform {

namespace {
QPointer<Window> theKeyWindow;
}  // namespace

Window::Window(QWidget* parent) : View(parent) {
  setWindowTitle(QStringLiteral("Sudoku Velmora"));
  setFrame(Rect(0, 0, kWidth, kHeight));
  setFixedSize(int(kWidth), int(kHeight));
  setBackgroundColor(Color::black());
  // The first window claims the role before it is shown; the pointer empties itself when its
  // window is destroyed.
  if (!theKeyWindow) theKeyWindow = this;
}

Window::~Window() = default;

void Window::makeKeyAndVisible() {
  theKeyWindow = this;
  const bool wasVisible = isVisible();
  show();
  if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
    raise();
    activateWindow();
  }
  // Calling this again on a visible window must not repeat viewWillAppear; a window hidden since
  // then sends it again.
  if (wasVisible && appeared_) return;
  appeared_ = true;
  // Controllers' views already in the window appear now.
  for (View* child : subviews()) {
    if (child->viewController() && !child->isHidden())
      child->viewController()->beginAppearance(false);
  }
}

bool Window::isKeyWindow() const { return theKeyWindow == this; }

Window* Window::keyWindow() { return theKeyWindow.data(); }

void Window::closeEvent(QCloseEvent* event) {
  // Dialogs over the window (the photo picker's file dialog) go first, each
  // with its cancel answer.
  for (QDialog* dialog : findChildren<QDialog*>()) {
    if (dialog->isVisible()) dialog->reject();
  }
  if (Application* application = Application::shared()) {
    application->terminate();
  }
  event->accept();
}

}  // namespace platform
