// Screenshots of a game in progress and of the pause screen, at the scale the
// process runs at (ctest runs these once more with QT_SCALE_FACTOR=2).
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <cstdlib>
#include <string>

#include "GameScreenFixture.h"

namespace {

using GameScreenScreenshots = GameScreenFixture;

std::string scaled(const std::string& name) {
  const char* factor = std::getenv("QT_SCALE_FACTOR");
  if (factor == nullptr || std::string(factor) == "1") return name;
  return name + "@" + factor + "x";
}

TEST_F(GameScreenScreenshots, AGameInProgressShowsEntriesMarksAndTheSelection) {
  TandriGUIViewController& game = openGame();
  enter(0, 2, 4);
  enter(1, 1, 7);
  enter(4, 4, 5);
  enter(2, 0, 2);  // wrong: the solution has 1 here
  tapButton("pencilButton");
  for (int digit : {2, 6, 8}) {
    tapCell(6, 0);
    tapDigit(digit);
  }
  tapCell(3, 5);
  for (int digit : {1, 4}) tapDigit(digit);
  tapCell(7, 2);
  for (int digit : {3, 7, 9}) tapDigit(digit);
  tapCell(4, 7);
  tick(game, 83);
  const QImage shot = harness->screenshot();
  ASSERT_FALSE(shot.isNull());
  EXPECT_EQ(shot.width() / shot.devicePixelRatio(), 320);
  const std::string path = harness->saveScreenshot(scaled("game-in-progress"));
  EXPECT_FALSE(path.empty());
}

TEST_F(GameScreenScreenshots, ThePauseScreenShowsTheGamesFigures) {
  TandriGUIViewController& game = openGame();
  enter(0, 2, 4);
  tick(game, 125);
  tapButton("timerButton");
  ASSERT_TRUE(harness->waitFor([&] { return navigation().viewControllers().size() == 3; }));
  harness->processEvents(0.1);
  EXPECT_FALSE(harness->saveScreenshot(scaled("game-paused")).empty());
}

}  // namespace
