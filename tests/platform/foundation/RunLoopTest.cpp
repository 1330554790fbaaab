/*
 * Checks how work is handed to the main thread, with and without waiting for it. Each test has its
 * own QCoreApplication, and the test's thread plays the main thread. Queued work runs only while
 * that thread runs its loop, so the tests start a worker or queue a call first and then run the
 * loop until a condition holds or a time limit passes. The last test ends the application early to
 * see what becomes of a waiting caller.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/foundation/MainThread.h"
#include "platform/foundation/RunLoop.h"

namespace {

class RunLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    application = std::make_unique<QCoreApplication>(argc, argv);
    platform::installMainRunLoop();
  }
  void TearDown() override { application.reset(); }

  // QCoreApplication keeps references to argc and argv, so they are members, declared before the
  // application in order to outlive it.
  int argc = 1;
  char name[16] = "runloop";
  char* argv[2] = {name, nullptr};
  std::unique_ptr<QCoreApplication> application;
};

TEST_F(RunLoopTest, callsFromAnotherThreadRunOnTheMainThreadInOrder) {
  // A mix of waited and unwaited calls from one thread keeps its order; a
  // waited call has run by the time it returns.
  std::mutex mutex;
  std::vector<int> order;
  std::vector<bool> onMainThread;
  std::atomic<bool> waitedCallSeenDone{true};
  std::atomic<bool> workerDone{false};
  std::thread worker([&] {
    for (int i = 0; i < 20; ++i) {
      // True for 0, 3, 6 and so on up to 18, so each waited call but the first has two unwaited
      // ones queued ahead of it, which must run before it.
      bool wait = i % 3 == 0;
      platform::performOnMainThread(
          [&, i] {
            std::lock_guard<std::mutex> guard(mutex);
            order.push_back(i);
            onMainThread.push_back(platform::isMainThread());
          },
          wait);
      if (wait) {
        std::lock_guard<std::mutex> guard(mutex);
        // The worker is the only poster and was blocked until its call ran, so its number must be
        // the last one in the list.
        if (order.empty() || order.back() != i) waitedCallSeenDone = false;
      }
    }
    workerDone = true;
  });
  // The loop has to run before the join: the worker blocks in its waited calls until this thread
  // runs them, so joining first would hang.
  EXPECT_TRUE(platform::runLoopUntil(
      [&] {
        std::lock_guard<std::mutex> guard(mutex);
        return workerDone && order.size() == 20;
      },
      10.0));
  worker.join();
  ASSERT_EQ(order.size(), 20u);
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(order[i], i);
    EXPECT_TRUE(onMainThread[i]) << "call " << i;
  }
  EXPECT_TRUE(waitedCallSeenDone);
}

TEST_F(RunLoopTest, onTheMainThreadAWaitedCallRunsInlineAndAnUnwaitedOneIsQueued) {
  std::vector<const char*> events;
  platform::performOnMainThread([&] { events.push_back("queued"); }, false);
  platform::performOnMainThread([&] { events.push_back("inline"); }, true);
  events.push_back("returned");
  // The queued call was made first but must still be missing here, because the loop hasn't run
  // since.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_STREQ(events[0], "inline");
  platform::runLoopUntil([&] { return events.size() == 3; }, 5.0);
  ASSERT_EQ(events.size(), 3u);
  EXPECT_STREQ(events[2], "queued");
}

TEST_F(RunLoopTest, aWaiterIsReleasedWhenTheApplicationGoesAwayWithItsCallPending) {
  std::atomic<bool> ran{false};
  std::atomic<bool> posted{false};
  std::atomic<bool> returned{false};
  std::thread worker([&] {
    posted = true;
    // This thread never runs its loop in this test, so the worker stays blocked here until the
    // application goes.
    platform::performOnMainThread([&] { ran = true; }, true);
    returned = true;
  });
  while (!posted) std::this_thread::yield();
  // Give the worker ample time to post (a loaded machine can be slow), then
  // end the application without running it.
  QThread::msleep(1000);
  application.reset();
  // Would hang if the waiter weren't released.
  worker.join();
  EXPECT_TRUE(returned);
  EXPECT_FALSE(ran);
  // Without an application, work runs inline on the calling thread.
  bool inlineRan = false;
  platform::performOnMainThread([&] { inlineRan = true; }, false);
  EXPECT_TRUE(inlineRan);
}

}  // namespace
