/*
 * Runs a body once on a detached std::thread and tracks its progress in flags guarded by one
 * mutex. start() hands the object to runBody(), which publishes it as the current thread, runs the
 * body, lets go of what the body captured and only then reports the end to waiters. Priorities are
 * a scale laid over Linux nice values, converted in both directions, and apply to the calling
 * thread.
 */
#include "platform/foundation/Thread.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <thread>

#include "platform/foundation/MainThread.h"
#include "platform/foundation/RunLoop.h"

namespace platform {
namespace {
// Weak, so this entry does not itself keep a Thread alive; runBody() sets it before the body and
// clears it afterwards.
thread_local std::weak_ptr<Thread> currentThread;

constexpr int lowestNiceValue = 19;
constexpr int highestNiceValue = -20;
constexpr double lowestPriority = 0.01;
constexpr double highestPriority = 0.99;
constexpr double normalPriority = 0.5;

pid_t currentThreadId() { return static_cast<pid_t>(syscall(SYS_gettid)); }
}  // namespace

Thread::Thread(std::function<void()> body) : body(std::move(body)) {}

std::shared_ptr<Thread> Thread::create(std::function<void()> body) {
  return std::shared_ptr<Thread>(new Thread(std::move(body)));
}

std::shared_ptr<Thread> Thread::detachNewThread(std::function<void()> body) {
  std::shared_ptr<Thread> thread = create(std::move(body));
  thread->start();
  return thread;
}

void Thread::start() {
  // Work the thread hands to the main thread must reach the run loop.
  installMainRunLoop();
  {
    std::lock_guard<std::mutex> guard(stateMutex);
    if (started) return;
    started = true;
    executing = true;
  }
  // The lambda's own reference keeps the object and its mutex alive until runBody() has returned,
  // even when the caller drops its pointer.
  std::shared_ptr<Thread> self = shared_from_this();
  std::thread([self] { self->runBody(); }).detach();
}

void Thread::runBody() {
  currentThread = weak_from_this();
  std::function<void()> toRun = std::move(body);
  body = nullptr;
  if (toRun) toRun();
  if (toRun && !isMainThread()) {
    // What the body captured may be the last hold on a screen: it goes on
    // the main thread, where Qt objects must be destroyed (at once when no
    // run loop runs).
    performOnMainThread([finishedBody = std::move(toRun)]() mutable { finishedBody = nullptr; },
                        false);
  }
  // Without an application object isMainThread() is true on this thread too, so the captures are
  // released here, before the thread counts as finished.
  toRun = nullptr;
  currentThread.reset();
  std::lock_guard<std::mutex> guard(stateMutex);
  executing = false;
  finished = true;
  finishedCondition.notify_all();
}

// Only sets a flag: a body not yet started still runs and has to test it.
void Thread::cancel() {
  std::lock_guard<std::mutex> guard(stateMutex);
  cancelled = true;
}

bool Thread::isCancelled() const {
  std::lock_guard<std::mutex> guard(stateMutex);
  return cancelled;
}

bool Thread::isExecuting() const {
  std::lock_guard<std::mutex> guard(stateMutex);
  return executing;
}

bool Thread::isFinished() const {
  std::lock_guard<std::mutex> guard(stateMutex);
  return finished;
}

bool Thread::waitUntilFinished(double timeoutSeconds) const {
  std::unique_lock<std::mutex> lock(stateMutex);
  // The predicate covers a thread that finished before the wait began, and spurious wakeups.
  return finishedCondition.wait_for(lock, std::chrono::duration<double>(timeoutSeconds),
                                    [this] { return finished; });
}

std::shared_ptr<Thread> Thread::current() { return currentThread.lock(); }

bool Thread::currentIsCancelled() {
  std::shared_ptr<Thread> thread = current();
  return thread && thread->isCancelled();
}

int Thread::niceValueForPriority(double priority) {
  if (std::isnan(priority)) priority = normalPriority;
  if (priority <= lowestPriority) return lowestNiceValue;
  if (priority >= highestPriority) return highestNiceValue;
  if (priority <= normalPriority) {
    // Each half of the scale is linear: 0.25 gives 0.25 / 0.49 = 0.51 of 19, rounded to 10.
    double fraction = (normalPriority - priority) / (normalPriority - lowestPriority);
    return static_cast<int>(std::lround(fraction * lowestNiceValue));
  }
  double fraction = (priority - normalPriority) / (highestPriority - normalPriority);
  return static_cast<int>(std::lround(fraction * highestNiceValue));
}

double Thread::priorityForNiceValue(int niceValue) {
  if (niceValue >= lowestNiceValue) return lowestPriority;
  if (niceValue <= highestNiceValue) return highestPriority;
  if (niceValue >= 0) {
    // Rounding makes the way back inexact: 0.25 maps to 10, and 10 to about 0.242.
    return normalPriority -
           (normalPriority - lowestPriority) * niceValue / static_cast<double>(lowestNiceValue);
  }
  return normalPriority +
         (highestPriority - normalPriority) * niceValue / static_cast<double>(highestNiceValue);
}

bool Thread::setPriority(double priority) {
  int niceValue = niceValueForPriority(priority);
  // Linux keeps a nice value per thread.
  return setpriority(PRIO_PROCESS, static_cast<id_t>(currentThreadId()), niceValue) == 0;
}

double Thread::priority() {
  // -1 is also a valid nice value, so only errno, cleared first, tells a failure apart.
  errno = 0;
  int niceValue = getpriority(PRIO_PROCESS, static_cast<id_t>(currentThreadId()));
  if (niceValue == -1 && errno != 0) return normalPriority;
  return priorityForNiceValue(niceValue);
}

void Thread::sleepFor(double seconds) {
  if (seconds > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

}  // namespace platform
