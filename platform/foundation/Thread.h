#pragma once
// Background threads with cooperative cancellation and a priority on the
// scale 0.0 (lowest) to 1.0 (highest), 0.5 being the normal priority.
//
// The thread object stays alive while its body runs (the running thread holds
// it), so a detached thread needs no owner. The underlying std::thread is
// detached when started and is never destroyed joinable.
//
// When the body returns, what it captured is released on the main thread
// while the main run loop runs (it may hold the last reference to a screen),
// else at once, before the thread counts as finished.
//
// Work a thread hands back with performOnMainThread runs only while the main
// run loop runs. A test that waits for such work pumps the event loop while
// it waits (platform::runLoopUntil), never sleeps: a sleeping main thread
// never runs it.
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace platform {

class Thread : public std::enable_shared_from_this<Thread> {
 public:
  static std::shared_ptr<Thread> create(std::function<void()> body);
  // Creates and starts a thread that nobody needs to keep.
  static std::shared_ptr<Thread> detachNewThread(std::function<void()> body);

  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;

  // Starts the body on a new thread; a second start does nothing.
  void start();
  // Asks the body to stop; the body tests isCancelled() and returns.
  void cancel();
  bool isCancelled() const;
  bool isExecuting() const;
  bool isFinished() const;
  // Waits until the body has returned (false after the timeout).
  bool waitUntilFinished(double timeoutSeconds) const;

  // The Thread running the calling code, null on threads not started here
  // (the main thread among them).
  static std::shared_ptr<Thread> current();
  // Whether the calling thread is a Thread that has been cancelled.
  static bool currentIsCancelled();

  // Sets the calling thread's priority, mapped to its nice value (0.01 and
  // below is the lowest, 19). A raise the system refuses is ignored: the
  // answer is then false and the priority stays as it was.
  static bool setPriority(double priority);
  static double priority();
  // The nice value a priority maps to, and back.
  static int niceValueForPriority(double priority);
  static double priorityForNiceValue(int niceValue);

  static void sleepFor(double seconds);

 private:
  explicit Thread(std::function<void()> body);
  void runBody();

  std::function<void()> body;
  mutable std::mutex stateMutex;
  mutable std::condition_variable finishedCondition;
  bool started = false;
  bool executing = false;
  bool finished = false;
  bool cancelled = false;
};

}  // namespace platform
