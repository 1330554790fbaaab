#include "platform/ui/Application.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <csignal>

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Window.h"

namespace platform {

namespace {

Application* theApplication = nullptr;
int signalSockets[2] = {-1, -1};

void onTerminationSignal(int) {
  const char byte = 1;
  // Only async-signal-safe work here: wake the run loop.
  [[maybe_unused]] const ssize_t written = ::write(signalSockets[0], &byte, 1);
}

}  // namespace

Application::Application(std::unique_ptr<ApplicationDelegate> delegate)
    : delegate_(std::move(delegate)) {
  if (theApplication) logLine("a second application object replaces the first");
  theApplication = this;
  // Work performed on the main thread goes to this run loop from now on.
  installMainRunLoop();
  if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    gui->setQuitOnLastWindowClosed(false);
    connect(gui, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
              if (state == Qt::ApplicationActive)
                becomeActive();
              else
                resignActive();
            });
  }
}

Application::~Application() {
  // In turns: what goes may release more.
  drainReleases();
  delegate_.reset();
  if (theApplication == this) theApplication = nullptr;
}

Application* Application::shared() { return theApplication; }

void Application::launch() {
  if (launched_) return;
  launched_ = true;
  if (delegate_) delegate_->applicationDidFinishLaunching(*this);
}

void Application::resignActive() {
  if (!active_ || terminating_) return;
  active_ = false;
  if (delegate_) delegate_->applicationWillResignActive(*this);
}

void Application::becomeActive() {
  if (active_ || terminating_ || !launched_) return;
  active_ = true;
  if (delegate_) delegate_->applicationDidBecomeActive(*this);
}

void Application::terminate() {
  if (terminating_) return;
  terminating_ = true;
  if (delegate_) delegate_->applicationWillTerminate(*this);
  if (!UserDefaults::standard()->synchronize()) logLine("the user defaults could not be written");
  QCoreApplication::exit(0);
}

void Application::releaseLater(std::shared_ptr<void> object) {
  if (!object) return;
  releases_.push_back(std::move(object));
  scheduleDrain();
}

void Application::scheduleDrain() {
  if (drainScheduled_) return;
  drainScheduled_ = true;
  const int level = QThread::currentThread()->loopLevel();
  QTimer::singleShot(0, this, [this, level] {
    drainScheduled_ = false;
    // Inside a nested loop started by the handler that released the
    // objects, that handler is still running: wait for it to return.
    if (QThread::currentThread()->loopLevel() > level) {
      drainScheduled_ = true;
      QTimer::singleShot(20, this, [this] {
        drainScheduled_ = false;
        scheduleDrain();
      });
      return;
    }
    drainReleases();
  });
}

void Application::drainReleases() {
  // Releasing may release more (a screen's destructor); take them in turns.
  while (!releases_.empty()) {
    std::vector<std::shared_ptr<void>> batch;
    batch.swap(releases_);
    batch.clear();
  }
}

void Application::installSignalHandlers() {
  // The handlers and their socket pair are the process's; each application
  // object listens with a notifier of its own.
  static QPointer<QSocketNotifier> listening;
  if (listening && listening->parent() == this) return;
  if (signalSockets[0] < 0) {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalSockets) != 0) {
      signalSockets[0] = signalSockets[1] = -1;
      logLine("no termination signal handling");
      return;
    }
    ::fcntl(signalSockets[0], F_SETFL, O_NONBLOCK);
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
  }
  delete listening.data();
  auto* notifier = new QSocketNotifier(signalSockets[1], QSocketNotifier::Read, this);
  listening = notifier;
  connect(notifier, &QSocketNotifier::activated, this, [this] {
    char byte = 0;
    [[maybe_unused]] const ssize_t got = ::read(signalSockets[1], &byte, 1);
    terminate();
  });
}

void releaseAfterCurrentEvent(std::shared_ptr<void> object) {
  if (Application* application = Application::shared())
    application->releaseLater(std::move(object));
}

int applicationMain(int argc, char** argv,
                    const std::function<std::unique_ptr<ApplicationDelegate>()>& makeDelegate) {
  QCoreApplication::setOrganizationName(QStringLiteral("Velmora"));
  QCoreApplication::setApplicationName(QStringLiteral("Sudoku Velmora"));
  // Kept to the end of the process: the screens are not disposed of at exit.
  auto* qtApplication = new QApplication(argc, argv);
  auto* application = new Application(makeDelegate ? makeDelegate() : nullptr);
  application->installSignalHandlers();
  application->launch();
  const int code = qtApplication->exec();
  if (!application->isTerminating()) application->terminate();
  return code;
}

}  // namespace platform
