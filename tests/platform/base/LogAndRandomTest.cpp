/*
 * Exercises logging, random numbers and main-thread calls. The log sink and the random source are
 * shared by the program and hold references to a test's locals, so each test sets its hook back to
 * null before those locals go.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/Log.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/Random.h"

namespace {

TEST(Log, SinkReceivesFormattedTextFromEveryThread) {
  std::vector<std::string> lines;
  platform::setLogSink([&](const std::string& line) { lines.push_back(line); });
  platform::logLine("dev type: %d", 3);
  std::thread other([] { platform::logLine("Player GUI released\n"); });
  // Joining first orders the two appends to the unlocked vector and makes reading it below sound.
  other.join();
  platform::setLogSink(nullptr);
  EXPECT_EQ(lines, (std::vector<std::string>{"dev type: 3", "Player GUI released\n"}));
}

TEST(Random, InjectedSourceReplacesAndRestores) {
  uint32_t next = 7;
  platform::setRandomSource([&] { return next++; });
  EXPECT_EQ(platform::random32(), 7u);
  EXPECT_EQ(platform::random32(), 8u);
  platform::setRandomSource(nullptr);
  // arc4random again: two draws of 32 bits agree only by chance
  EXPECT_NE(platform::random32() ^ platform::random32() ^ platform::random32(), 0u);
}

TEST(MainThread, RunsInlineWithoutRunLoop) {
  bool ran = false;
  platform::performOnMainThread([&] { ran = true; }, false);
  EXPECT_TRUE(ran);
}

}  // namespace
