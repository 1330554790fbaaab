// The app as `make run` starts it: the real delegate and main layout over the
// build tree's resources, driven headless.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/AudioPlayer.h"
#include "app/PuzzleDatabase.h"
#include "app/TandriGUIAppDelegate.h"
#include "platform/foundation/Folders.h"
#include "platform/foundation/Log.h"
#include "platform/ui/testing/AppHarness.h"

namespace {

// One pass through the life of the app: start, screenshot, then resign, return and terminate, with
// the log collected from before the start so that each signal can be checked at the end.
TEST(AppLaunchTest, StartsOnTheBuiltResourcesAndFollowsTheDesktopsSignals) {
  platform::testing::AppHarness harness;
  if (platform::resourcePath("StoredPuzzles", "db").empty()) {
    GTEST_SKIP() << "the build tree's resources are not built";
  }
  std::vector<std::string> log;
  platform::LogSink previous =
      platform::setLogSink([&log](const std::string& text) { log.push_back(text); });

  harness.start(std::make_unique<TandriGUIAppDelegate>());
  auto* delegate = TandriGUIAppDelegate::shared();
  ASSERT_NE(delegate, nullptr);
  EXPECT_TRUE(std::filesystem::exists(PuzzleDatabase::workingFilePath()));
  EXPECT_GT(PuzzleDatabase::insertIntoCache(std::string(81, '0'), 100, 0), 0)
      << "the copied template holds the tables";
  EXPECT_NE(delegate->gridClickPlayer()->soundPlayer(), nullptr);
  EXPECT_NE(delegate->buttonClickPlayer()->soundPlayer(), nullptr);

  // The main menu is drawn.
  const QImage shot = harness.screenshot();
  ASSERT_FALSE(shot.isNull());
  // Gathers the distinct colours of every second pixel each way. A blank window, or a plain
  // background with one other colour, gives at most two and fails the check.
  std::set<QRgb> colours;
  for (int y = 0; y < shot.height(); y += 2) {
    for (int x = 0; x < shot.width(); x += 2) colours.insert(shot.pixel(x, y));
  }
  EXPECT_GT(colours.size(), 2u);
  harness.saveScreenshot("app-launch");

  harness.resignActive();
  harness.becomeActive();
  harness.terminate();
  // Put back only after terminate(), whose message must still reach log.
  platform::setLogSink(previous);
  for (const char* line : {"will resign active\n", "did become active\n", "will terminate\n"}) {
    // Looks for each message on its own; the order in which they were logged is not checked.
    EXPECT_NE(std::find(log.begin(), log.end(), line), log.end()) << line;
  }
}

}  // namespace
