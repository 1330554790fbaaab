#pragma once
// The application object and its delegate. Activation changes of the window
// are the resign-active / become-active callbacks; quitting (closing the
// window, SIGTERM, SIGINT, Application::terminate) sends will-terminate once,
// flushes the user defaults and ends the run loop without disposing of the
// screens.
#include <QObject>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

class Application;
class Window;

class ApplicationDelegate {
 public:
  virtual ~ApplicationDelegate() = default;
  virtual void applicationDidFinishLaunching(Application& /*application*/) {}
  virtual void applicationWillResignActive(Application& /*application*/) {}
  virtual void applicationDidBecomeActive(Application& /*application*/) {}
  virtual void applicationWillTerminate(Application& /*application*/) {}
};

class Application : public QObject {
  Q_OBJECT

 public:
  // Needs a QApplication. Only one Application exists at a time.
  explicit Application(std::unique_ptr<ApplicationDelegate> delegate);
  ~Application() override;

  static Application* shared();  // nullptr when there is none

  ApplicationDelegate* delegate() const { return delegate_.get(); }
  template <class Delegate>
  Delegate* delegateAs() const {
    return dynamic_cast<Delegate*>(delegate_.get());
  }

  // Sends applicationDidFinishLaunching once; then the delegate shows the window.
  void launch();
  bool hasLaunched() const { return launched_; }

  // Recorded only (the window has no status bar).
  int statusBarStyle() const { return statusBarStyle_; }
  void setStatusBarStyle(int style) { statusBarStyle_ = style; }

  bool isActive() const { return active_; }
  // Activation changes; each sends its callback only on a real change.
  void resignActive();
  void becomeActive();
  // Sends applicationWillTerminate (once), flushes the user defaults and
  // leaves the run loop.
  void terminate();
  bool isTerminating() const { return terminating_; }

  // Keeps `object` alive until the current event has been handled.
  void releaseLater(std::shared_ptr<void> object);
  // Releases what releaseLater holds now (the run loop does this itself).
  void drainReleases();

  // SIGTERM and SIGINT end the application as terminate() does.
  void installSignalHandlers();

 private:
  void scheduleDrain();

  std::unique_ptr<ApplicationDelegate> delegate_;
  std::vector<std::shared_ptr<void>> releases_;
  bool drainScheduled_ = false;
  bool launched_ = false;
  bool active_ = false;
  bool terminating_ = false;
  int statusBarStyle_ = 0;
};

// Keeps `object` alive until the current event has been handled (at once
// when there is no application).
void releaseAfterCurrentEvent(std::shared_ptr<void> object);

// Process entry: makes the QApplication, the application with the delegate
// from `makeDelegate`, launches it and runs the loop; returns the exit code.
// The screens are not disposed of at exit.
int applicationMain(int argc, char** argv,
                    const std::function<std::unique_ptr<ApplicationDelegate>()>& makeDelegate);

}  // namespace platform
