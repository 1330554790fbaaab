#pragma once
// Headless harness for screen tests: Qt's offscreen platform, SDL's dummy
// audio driver, and fresh documents and settings folders per harness. It
// starts the application (or a window showing one screen), taps at points,
// waits for conditions, reads texts and alerts and saves screenshots.
//
//   platform::testing::AppHarness harness;            // before any Qt object
//   harness.start(std::make_unique<MyDelegate>());    // launches the app
//   harness.tap({160, 200});                          // window points
//   ASSERT_TRUE(harness.waitFor([&] { return ...; }));
//   EXPECT_EQ(harness.textOf("titleLabel"), "Library - Easy");
//   harness.saveScreenshot("library");                 // build/screenshots/library.png
#include <QImage>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/Geometry.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace platform::testing {

// An alert on screen: its texts and its buttons in index order.
struct AlertInfo {
  QString title;
  QString message;
  QStringList buttonTitles;
  QWidget* widget = nullptr;
};

class AppHarness {
 public:
  // Sets the environment (QT_QPA_PLATFORM=offscreen, SDL_AUDIODRIVER=dummy,
  // VELMORA_DOCUMENTS and VELMORA_SETTINGS in a new temporary folder,
  // VELMORA_RESOURCES to the build tree's resources unless set) and makes
  // the process's QApplication the first time. Screens change without
  // sliding (NavigationController::setTransitionDuration(0)) unless a test
  // sets a duration.
  AppHarness();
  // Tears the application down (screens disposed of), restores the
  // environment and removes the temporary folders.
  ~AppHarness();
  AppHarness(const AppHarness&) = delete;
  AppHarness& operator=(const AppHarness&) = delete;

  // Makes the application with `delegate` and launches it.
  void start(std::unique_ptr<ApplicationDelegate> delegate);
  // Without an application delegate of the program's: a window with a
  // navigation controller whose root is `root`, shown.
  NavigationController& startWithRoot(std::shared_ptr<ViewController> root);

  Application* application() const { return application_; }
  Window* window() const;
  // The navigation controller made by startWithRoot (nullptr otherwise).
  NavigationController* navigationController() const { return navigation_.get(); }

  const std::string& documentsFolder() const { return documentsFolder_; }
  const std::string& settingsFile() const { return settingsFile_; }

  // Touches at window points (fractions kept): a press and release at the
  // same point, or a press, moves and a release. False when no view is
  // at the point.
  bool tap(Point windowPoint);
  bool press(Point windowPoint);
  void moveTo(Point windowPoint);
  void release(Point windowPoint);
  // Taps the centre of a widget (in its own window, e.g. an alert).
  bool tapWidget(QWidget* widget);
  // Taps the visible widget with this object name.
  bool tapObject(const QString& objectName);

  // Runs the event loop until `condition` holds or the timeout passes.
  bool waitFor(const std::function<bool()>& condition, double timeoutSeconds = 5.0);
  // Runs the event loop for a while (deferred releases run too).
  void processEvents(double seconds = 0.0);

  // The visible widget with this object name, in any of our windows.
  QWidget* findObject(const QString& objectName) const;
  // Text of a label ("text") or title of a button ("title"); empty when absent.
  QString textOf(const QString& objectName) const;
  // Texts and titles of every visible widget, top-left first.
  QStringList visibleTexts() const;

  // The alert on screen, if any (the frontmost).
  std::optional<AlertInfo> visibleAlert() const;
  // Taps the alert's button with this title; false when there is none.
  bool tapAlertButton(const QString& title);

  // The window as drawn.
  QImage screenshot() const;
  // Saves screenshot() as <build dir>/screenshots/<name>.png; returns the path.
  std::string saveScreenshot(const std::string& name) const;

  // Activation changes and the end of the app, as the desktop would send them.
  void resignActive();
  void becomeActive();
  void terminate();

 private:
  QWidget* touchTarget(Point windowPoint, QPointF& local) const;
  void sendMouse(QWidget* target, int type, Point windowPoint);

  std::string folder_;
  std::string documentsFolder_;
  std::string settingsFile_;
  std::vector<std::pair<std::string, std::optional<std::string>>> savedEnvironment_;
  Application* application_ = nullptr;
  std::shared_ptr<NavigationController> navigation_;
  std::unique_ptr<Window> ownWindow_;
  QPointer<QWidget> pressed_;
  double transitionDuration_ = 0.0;
};

}  // namespace platform::testing
