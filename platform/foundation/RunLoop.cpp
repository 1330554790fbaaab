#include "platform/foundation/RunLoop.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QObject>
#include <QThread>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "platform/foundation/MainThread.h"

namespace platform {
namespace {

// Completion of one waited-for call. The event's destructor marks it done,
// so a waiter is released also when the event is dropped unrun (the run
// loop's receiver went away).
struct Completion {
  std::mutex mutex;
  std::condition_variable condition;
  bool done = false;

  void markDone() {
    std::lock_guard<std::mutex> guard(mutex);
    done = true;
    condition.notify_all();
  }
  void waitDone() {
    std::unique_lock<std::mutex> lock(mutex);
    condition.wait(lock, [this] { return done; });
  }
};

const QEvent::Type workEventType = static_cast<QEvent::Type>(QEvent::registerEventType());

// Made on the calling thread, run on the main thread. Qt's event queue hands
// it over under locks of its own, which the thread sanitizer does not see;
// the release and acquire on `handedOver` make the hand-over visible to it.
class WorkEvent : public QEvent {
 public:
  WorkEvent(std::function<void()> work, std::shared_ptr<Completion> completion)
      : QEvent(workEventType), work(std::move(work)), completion(std::move(completion)) {
    handedOver.store(true, std::memory_order_release);
  }
  ~WorkEvent() override {
    if (completion) completion->markDone();
  }
  void run() {
    [[maybe_unused]] const bool fromTheConstructor = handedOver.load(std::memory_order_acquire);
    std::function<void()> toRun = std::move(work);
    work = nullptr;
    if (toRun) toRun();
  }

 private:
  std::function<void()> work;
  std::shared_ptr<Completion> completion;
  std::atomic<bool> handedOver{false};
};

class MainWorkReceiver;

// The receiver of main-thread work and its thread, guarded by receiverMutex so
// that no thread posts to a receiver that is being destroyed.
std::mutex receiverMutex;
MainWorkReceiver* receiver = nullptr;
QThread* mainThread = nullptr;

class MainWorkReceiver : public QObject {
 public:
  ~MainWorkReceiver() override {
    setMainThreadPerformer(nullptr);
    std::lock_guard<std::mutex> guard(receiverMutex);
    receiver = nullptr;
    mainThread = nullptr;
  }
  bool event(QEvent* event) override {
    if (event->type() != workEventType) return QObject::event(event);
    static_cast<WorkEvent*>(event)->run();
    return true;
  }
};

void performWithQt(std::function<void()> work, bool waitUntilDone) {
  std::shared_ptr<Completion> completion;
  bool runInline;
  {
    std::unique_lock<std::mutex> lock(receiverMutex);
    runInline = receiver == nullptr || (waitUntilDone && QThread::currentThread() == mainThread);
    if (!runInline) {
      if (waitUntilDone) completion = std::make_shared<Completion>();
      // Events posted to one receiver are delivered in order: calls stay FIFO.
      QCoreApplication::postEvent(receiver, new WorkEvent(std::move(work), completion));
    }
  }
  if (runInline) {
    work();
  } else if (completion) {
    completion->waitDone();
  }
}

}  // namespace

void installMainRunLoop() {
  QCoreApplication* application = QCoreApplication::instance();
  if (application == nullptr || QThread::currentThread() != application->thread()) return;
  {
    std::lock_guard<std::mutex> guard(receiverMutex);
    if (receiver != nullptr) return;
    // A child of the application: destroyed with it, dropping pending work
    // (whose waiters are then released).
    receiver = new MainWorkReceiver();
    receiver->setParent(application);
    mainThread = application->thread();
  }
  setMainThreadPerformer(&performWithQt);
}

bool isMainThread() {
  QCoreApplication* application = QCoreApplication::instance();
  if (application == nullptr) return true;
  return QThread::currentThread() == application->thread();
}

bool runLoopUntil(const std::function<bool()>& condition, double timeoutSeconds) {
  QDeadlineTimer deadline(static_cast<qint64>(timeoutSeconds * 1000.0), Qt::PreciseTimer);
  if (condition()) return true;
  // Events are processed at least once, also with no time to wait.
  while (true) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // As at the top of the event loop: run deferred deletions too.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (condition()) return true;
    if (deadline.hasExpired()) return false;
    QThread::msleep(1);
  }
}

void runLoopFor(double seconds) {
  runLoopUntil([] { return false; }, seconds);
}

}  // namespace platform

namespace {
void installAtApplicationStart() { platform::installMainRunLoop(); }
}  // namespace
Q_COREAPP_STARTUP_FUNCTION(installAtApplicationStart)
