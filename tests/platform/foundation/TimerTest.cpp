/*
 * Checks repeating timers and single delayed calls on the main run loop: how often they fire, how
 * they stop and what they release. Nothing fires until the test runs the loop, so each test sets
 * up a timer, runs the loop until a count is reached, and then often runs it a little longer to
 * catch a tick that shouldn't come. Captured shared pointers, watched through weak ones, show
 * whether a stopped timer lets go of its callback.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>
#include <QtGlobal>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/DelayedCall.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"

namespace {

class TimerTest : public ::testing::Test {
 protected:
  int argc = 1;
  char name[8] = "timer";
  char* argv[2] = {name, nullptr};
  QCoreApplication application{argc, argv};
};

TEST_F(TimerTest, aTimerInvalidatedInsideItsTickStopsAndReleasesWhatItHeld) {
  auto owner = std::make_shared<int>(0);
  std::weak_ptr<int> watched = owner;
  int ticks = 0;
  std::weak_ptr<platform::Timer> weakTimer;
  {
    // The callback reaches its timer through a weak pointer. A strong one would make the timer and
    // its callback keep each other alive.
    auto timer = platform::Timer::scheduledTimer(0.005, [owner, &ticks, &weakTimer] {
      ++ticks;
      if (ticks == 3) weakTimer.lock()->invalidate();
    });
    weakTimer = timer;
  }
  owner.reset();  // the timer's tick holds the only reference now
  EXPECT_FALSE(watched.expired());
  EXPECT_TRUE(platform::runLoopUntil([&] { return ticks >= 3; }, 5.0));
  // Ten more intervals of 5 ms, enough for a timer that had not really stopped to push the count
  // past 3.
  platform::runLoopFor(0.05);
  EXPECT_EQ(ticks, 3);
  EXPECT_TRUE(watched.expired());
  EXPECT_TRUE(weakTimer.expired()) << "the run loop lets go of an invalidated timer";
}

TEST_F(TimerTest, aLateRepeatingTimerFiresOnceNotInABurst) {
  int ticks = 0;
  auto timer = platform::Timer::scheduledTimer(0.01, [&ticks] { ++ticks; });
  // Twelve intervals of 10 ms go by, yet a single round of events must give one tick, not twelve.
  QThread::msleep(120);  // the main thread is busy for a dozen intervals
  QCoreApplication::processEvents();
  EXPECT_EQ(ticks, 1);
  timer->invalidate();
  EXPECT_FALSE(timer->isValid());
  timer->invalidate();  // harmless again
}

// Qt takes a plain function as message handler, which can't capture anything, so the list is
// reached through this pointer.
std::vector<std::string>* qtMessages = nullptr;

void recordQtMessage(QtMsgType, const QMessageLogContext&, const QString& message) {
  if (qtMessages != nullptr) qtMessages->push_back(message.toStdString());
}

TEST_F(TimerTest, anotherThreadMayInvalidateATimerOfTheMainRunLoop) {
  std::vector<std::string> messages;
  qtMessages = &messages;
  // Qt prints a warning when one of its timers is stopped from a foreign thread. Recording the
  // messages lets the test insist that none appears.
  QtMessageHandler previousHandler = qInstallMessageHandler(&recordQtMessage);
  auto owner = std::make_shared<int>(0);
  std::weak_ptr<int> watched = owner;
  int ticks = 0;
  auto timer = platform::Timer::scheduledTimer(0.005, [owner, &ticks] { ++ticks; });
  owner.reset();
  ASSERT_TRUE(platform::runLoopUntil([&] { return ticks >= 2; }, 5.0));
  // Joined at once, so the invalidation is complete before the checks and the tick count are read.
  std::thread([timer] { timer->invalidate(); }).join();
  EXPECT_FALSE(timer->isValid());
  const int ticksAtInvalidation = ticks;
  platform::runLoopFor(0.05);
  // Handler and pointer are put back before the checks, so that later messages don't reach the
  // local list.
  qInstallMessageHandler(previousHandler);
  qtMessages = nullptr;
  EXPECT_EQ(ticks, ticksAtInvalidation);
  EXPECT_TRUE(watched.expired()) << "the tick and what it captured are released";
  // The text after the check is evaluated only on failure, when the list has at least one entry,
  // so front() isn't called on an empty list.
  EXPECT_TRUE(messages.empty()) << messages.front();
}

TEST_F(TimerTest, aDelayedCallRunsOnceAndACancelledOneNever) {
  int calls = 0;
  int cancelledCalls = 0;
  auto call = platform::performAfterDelay(0.01, [&calls] { ++calls; });
  auto cancelled = platform::performAfterDelay(0.01, [&cancelledCalls] { ++cancelledCalls; });
  cancelled->invalidate();
  EXPECT_TRUE(platform::runLoopUntil([&] { return calls > 0; }, 5.0));
  // Both calls were due after the same 10 ms, so this gives the cancelled one, or a second run of
  // the other, ample time to show.
  platform::runLoopFor(0.05);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(cancelledCalls, 0);
  // A call that has run counts as used up, without anyone invalidating it.
  EXPECT_FALSE(call->isValid());
}

}  // namespace
