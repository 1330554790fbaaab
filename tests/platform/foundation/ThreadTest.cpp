#include <gtest/gtest.h>

#include <QCoreApplication>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "platform/foundation/Condition.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Thread.h"

namespace {

TEST(ThreadTest, aCancelledThreadSeesItselfCancelledAndEnds) {
  std::atomic<bool> sawItself{false};
  std::atomic<int> passes{0};
  auto thread = platform::Thread::create([&] {
    sawItself = platform::Thread::current() != nullptr;
    while (!platform::Thread::currentIsCancelled()) {
      ++passes;
      platform::Thread::sleepFor(0.001);
    }
  });
  // Creating a thread doesn't run it: the body begins with start().
  EXPECT_FALSE(thread->isExecuting());
  thread->start();
  thread->start();  // a second start does nothing
  while (passes == 0) std::this_thread::yield();
  // At least one pass has been counted and nothing has cancelled the loop yet, so the body must
  // still be running.
  EXPECT_TRUE(thread->isExecuting());
  EXPECT_FALSE(thread->isCancelled());
  thread->cancel();
  // Cancelling only sets what the body asks for in its loop, so the end comes when the body next
  // looks, here after about a millisecond.
  EXPECT_TRUE(thread->waitUntilFinished(10.0));
  EXPECT_TRUE(thread->isFinished());
  EXPECT_FALSE(thread->isExecuting());
  EXPECT_TRUE(sawItself);
  EXPECT_EQ(platform::Thread::current(), nullptr) << "the test's own thread is not a Thread";
  EXPECT_FALSE(platform::Thread::currentIsCancelled());
}

TEST(ThreadTest, aDetachedThreadKeepsItselfAndWhatItCapturedUntilItsBodyEnds) {
  auto captured = std::make_shared<int>(7);
  std::weak_ptr<int> watchedCapture = captured;
  std::weak_ptr<platform::Thread> watchedThread;
  platform::Condition condition;
  bool release = false;
  {
    // The shared pointer is captured by copy, the condition and the flag by reference. Those two
    // outlive the body because the test doesn't end before watchedThread has expired.
    auto thread = platform::Thread::detachNewThread([captured, &condition, &release] {
      // The condition is also its own lock, so it must be held around both the test of release and
      // the wait.
      std::lock_guard<platform::Condition> guard(condition);
      while (!release) condition.wait();
    });
    watchedThread = thread;
  }
  captured.reset();
  // The test holds only weak pointers by now, so whatever is still alive is kept by the running
  // thread itself.
  EXPECT_FALSE(watchedThread.expired());
  EXPECT_FALSE(watchedCapture.expired());
  {
    std::lock_guard<platform::Condition> guard(condition);
    release = true;
    condition.broadcast();
  }
  while (!watchedThread.expired()) std::this_thread::yield();
  EXPECT_TRUE(watchedCapture.expired());
}

// Stands for a screen held by a thread's body: it must go on the main thread.
struct Held {
  explicit Held(std::atomic<int>* goneOnMainThread) : goneOnMainThread(goneOnMainThread) {}
  // Writes 1 on the main thread and 0 on another. The test starts from -1, which means not
  // destroyed yet.
  ~Held() { *goneOnMainThread = platform::isMainThread() ? 1 : 0; }
  std::atomic<int>* goneOnMainThread;
};

TEST(ThreadTest, withARunLoopWhatTheBodyHeldLastGoesOnTheMainThread) {
  int argc = 1;
  char name[] = "thread";
  char* argv[] = {name, nullptr};
  QCoreApplication application(argc, argv);
  std::atomic<int> goneOnMainThread{-1};
  std::atomic<bool> mainLetGo{false};
  auto held = std::make_shared<Held>(&goneOnMainThread);
  // The body waits until the test has dropped its own reference. Otherwise the body's could go
  // first, and the last release would be on the main thread by chance.
  auto thread = platform::Thread::detachNewThread([held, &mainLetGo] {
    while (!mainLetGo) std::this_thread::yield();
  });
  held.reset();  // the body now holds the last reference
  mainLetGo = true;
  EXPECT_TRUE(thread->waitUntilFinished(10.0));
  // The end of the body and the release of what it held are separate steps, so the loop runs until
  // the destructor has reported.
  EXPECT_TRUE(platform::runLoopUntil([&] { return goneOnMainThread != -1; }, 10.0));
  EXPECT_EQ(goneOnMainThread, 1);
}

TEST(ThreadTest, prioritiesMapOntoNiceValues) {
  struct Case {
    double priority;
    int niceValue;
  };
  // Values outside 0 to 1 count as the nearest end. 0.5 is the normal nice value 0, lower
  // priorities give positive values and higher ones negative.
  const std::vector<Case> cases = {
      {-1.0, 19}, {0.0, 19},    {0.01, 19}, {0.255, 10},
      {0.5, 0},   {0.745, -10}, {1.0, -20}, {2.0, -20},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::Thread::niceValueForPriority(c.priority), c.niceValue) << c.priority;
  }
  // Holds in this direction only: 0.0 and 0.01 both give 19, so a priority can't always be
  // recovered from its nice value.
  for (int niceValue = -20; niceValue <= 19; ++niceValue) {
    EXPECT_EQ(
        platform::Thread::niceValueForPriority(platform::Thread::priorityForNiceValue(niceValue)),
        niceValue);
  }
}

TEST(ThreadTest, aThreadLowersItsPriorityAndARefusedRaiseChangesNothing) {
  // The process may already run niced (nice -n 19 on a busy machine): every
  // check is against the priority it started with, which a new thread inherits.
  const double startingPriority = platform::Thread::priority();
  double inherited = -1.0, lowered = -1.0, afterRaise = -1.0;
  bool lowerAccepted = false, raiseAccepted = false;
  auto thread = platform::Thread::detachNewThread([&] {
    inherited = platform::Thread::priority();
    lowerAccepted = platform::Thread::setPriority(0.01);
    lowered = platform::Thread::priority();
    // Above the lowest, so a raise whatever the starting priority.
    raiseAccepted = platform::Thread::setPriority(0.5);
    afterRaise = platform::Thread::priority();
  });
  ASSERT_TRUE(thread->waitUntilFinished(10.0));
  EXPECT_DOUBLE_EQ(inherited, startingPriority);
  EXPECT_TRUE(lowerAccepted);
  // Started at the lowest, the thread stays there; else it went down.
  EXPECT_DOUBLE_EQ(lowered, 0.01);
  // Root (or a nice limit that allows it) may raise again; anyone else is
  // refused and stays lowest.
  EXPECT_DOUBLE_EQ(afterRaise, raiseAccepted ? 0.5 : 0.01);
  EXPECT_DOUBLE_EQ(platform::Thread::priority(), startingPriority)
      << "other threads keep their priority";
}

TEST(ConditionTest, timedWaitsEndBySignalOrDeadline) {
  platform::Condition condition;
  {
    std::lock_guard<platform::Condition> guard(condition);
    // False means that the deadline passed without a signal.
    EXPECT_FALSE(condition.waitFor(0.02)) << "nobody signals";
  }
  // Every waiter wakes on a broadcast and re-tests its predicate.
  bool ready = false;
  std::atomic<int> woken{0};
  std::vector<std::thread> waiters;
  for (int i = 0; i < 3; ++i) {
    waiters.emplace_back([&] {
      // The wait lets go of the lock while it sleeps and holds it again on return, so all three
      // waiters can be inside the loop at once.
      std::lock_guard<platform::Condition> guard(condition);
      while (!ready) condition.waitFor(10.0);
      ++woken;
    });
  }
  {
    // Changing ready under the lock means a waiter can't test it, find it false, and then miss the
    // broadcast before it sleeps.
    std::lock_guard<platform::Condition> guard(condition);
    ready = true;
    condition.broadcast();
  }
  for (std::thread& waiter : waiters) waiter.join();
  EXPECT_EQ(woken, 3);
}

}  // namespace
