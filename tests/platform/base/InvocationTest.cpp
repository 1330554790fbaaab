/*
 * Checks where and when an Invocation runs its operation: inline when no main thread is
 * registered, otherwise on a substitute main thread. That substitute registers itself as the
 * platform's performer and works through a queue on one worker thread. The tests cover waiting,
 * the argument each call sees, an empty operation, and a target that is held only weakly.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/foundation/Invocation.h"
#include "platform/foundation/MainThread.h"

namespace {

// A stand-in main thread: one worker that runs performed work in order.
class FakeMainThread {
 public:
  FakeMainThread() : worker_([this] { run(); }) {
    current_ = this;
    platform::setMainThreadPerformer(&FakeMainThread::perform);
  }
  // The performer is withdrawn first so that no new work is routed here. The worker then finishes
  // what is queued before it leaves, and only after the join is current_ cleared.
  ~FakeMainThread() {
    platform::setMainThreadPerformer(nullptr);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
    current_ = nullptr;
  }
  std::thread::id id() const { return worker_.get_id(); }

 private:
  // Queues the work and, if asked, blocks until it has run. Waiting from the worker itself would
  // never end, as that thread would be waiting for its own queue.
  static void perform(std::function<void()> work, bool waitUntilDone) {
    FakeMainThread* self = current_;
    struct Done {
      std::mutex mutex;
      std::condition_variable signal;
      bool done = false;
    };
    // Shared between caller and queued closure, because a caller that does not wait returns before
    // the closure has used it.
    auto done = std::make_shared<Done>();
    {
      std::lock_guard<std::mutex> lock(self->mutex_);
      self->queue_.push_back([done, work = std::move(work)] {
        work();
        std::lock_guard<std::mutex> doneLock(done->mutex);
        done->done = true;
        done->signal.notify_all();
      });
    }
    self->wake_.notify_all();
    if (!waitUntilDone) return;
    std::unique_lock<std::mutex> doneLock(done->mutex);
    done->signal.wait(doneLock, [&] { return done->done; });
  }
  void run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      // The wait ends with an empty queue only when stopping, so pending work is drained before
      // the thread exits.
      if (queue_.empty()) return;
      auto work = std::move(queue_.front());
      queue_.pop_front();
      // Released while the work runs so that other threads, or the work itself, can queue more.
      lock.unlock();
      work();
      lock.lock();
    }
  }

  static inline FakeMainThread* current_ = nullptr;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> queue_;
  bool stopping_ = false;
  // Declared last: the thread starts in the constructor and uses the mutex, condition, queue and
  // flag, which must exist by then.
  std::thread worker_;
};

// The invocation stores the pointer, not the number, and keeps it between calls. The last invoke
// has no new argument and so sees 2 again.
TEST(Invocation, RunsInlineWithTheArgumentSetLastWhenNoMainLoopRuns) {
  std::vector<int> seen;
  platform::Invocation call =
      platform::Invocation::forOperation<int>([&](int* value) { seen.push_back(*value); });
  int first = 1;
  int second = 2;
  call.setArgument(&first);
  call.invokeOnMainThread(true);
  call.setArgument(&second);
  call.invokeOnMainThread(true);
  call.invoke();
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 2}));
  EXPECT_EQ(call.argument(), &second);
}

TEST(Invocation, WaitsForTheMainThreadAndKeepsTheArgumentOfEachCall) {
  FakeMainThread mainThread;
  std::vector<int> seen;
  std::vector<std::thread::id> threads;
  platform::Invocation call = platform::Invocation::forOperation<int>([&](int* value) {
    seen.push_back(*value);
    threads.push_back(std::this_thread::get_id());
  });
  // The caller overwrites the value as soon as each call returns, as the grid
  // finder overwrites its work images.
  int value = 0;
  call.setArgument(&value);
  for (int round = 1; round <= 3; ++round) {
    value = round;
    call.invokeOnMainThread(true);
    // If a call returned before its work had run, the operation could record -1 instead of the
    // round number.
    value = -1;
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
  for (const std::thread::id& thread : threads) EXPECT_EQ(thread, mainThread.id());
}

// The argument pointer is fixed when the call is performed, so setting the second one does not
// change the queued 7. The waited call comes later in the same queue, so both are done when the
// block ends and the list can be read.
TEST(Invocation, ACallNotWaitedForUsesTheArgumentSetWhenItWasPerformed) {
  int first = 7;
  int second = 8;
  std::vector<int> seen;
  {
    FakeMainThread mainThread;
    platform::Invocation call =
        platform::Invocation::forOperation<int>([&](int* value) { seen.push_back(*value); });
    call.setArgument(&first);
    call.invokeOnMainThread(false);
    call.setArgument(&second);
    call.invokeOnMainThread(true);
  }
  EXPECT_EQ(seen, (std::vector<int>{7, 8}));
}

TEST(Invocation, AnEmptyOperationDoesNothing) {
  platform::Invocation call{platform::Invocation::Operation()};
  call.invoke();
  call.invokeOnMainThread(true);
  SUCCEED();
}

// A screen as a background job reaches it: through calls that do not own it.
struct Receiver {
  std::vector<int> received;
  std::thread::id lastThread;
};

TEST(Invocation, AWeakTargetIsCalledOnTheMainThreadWhileItLivesAndNeverKeptAlive) {
  FakeMainThread mainThread;
  auto receiver = std::make_shared<Receiver>();
  platform::Invocation call = platform::Invocation::forWeakTarget<int>(
      std::weak_ptr<Receiver>(receiver), [](Receiver& target, int* value) {
        target.received.push_back(*value);
        target.lastThread = std::this_thread::get_id();
      });
  // A count of 1 means the invocation holds no strong reference, so a background job cannot
  // prolong the life of its receiver.
  EXPECT_EQ(receiver.use_count(), 1) << "the call does not own its target";
  int value = 5;
  call.setArgument(&value);
  call.invokeOnMainThread(true);
  EXPECT_EQ(receiver->received, (std::vector<int>{5}));
  EXPECT_EQ(receiver->lastThread, mainThread.id());
  EXPECT_EQ(receiver.use_count(), 1);

  // Watches the object without owning it, to prove that the reset destroyed it before the last two
  // calls.
  std::weak_ptr<Receiver> gone = receiver;
  receiver.reset();
  ASSERT_TRUE(gone.expired());
  call.invokeOnMainThread(true);  // the target has gone: nothing runs, nothing crashes
  call.invoke();
}

}  // namespace
