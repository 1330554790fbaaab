// The pause screen: its labels, and the way back to the board.
#include <gtest/gtest.h>

#include "GameScreenFixture.h"
#include "app/Utils.h"
#include "app/game/GamePausedViewController.h"
#include "platform/ui/controls/Label.h"

namespace {

using GameScreenPause = GameScreenFixture;

// The pause screen is built straight from its figures with no game behind it, so times and ratings
// can be tested without playing up to them.
TEST_F(GameScreenPause, TheLabelsShowTheFiguresOfThePause) {
  struct Case {
    int seconds;
    int hints;
    int score;
    // In seconds, with -1 for a puzzle not solved yet; 125 reads as 02:05 and 4000 as 66:40.
    int bestTime;
    bool cheated;
    const char* rating;
    const char* time;
    const char* hintsText;
    const char* best;
  };
  const Case cases[] = {
      {65, 0, 2500, -1, false, "Puzzle rating: 2500 (Easy)", "Time: 01:05", "Hints used: 0",
       "Best time: --:-- (not solved yet)"},
      {65, 2, 3700, 125, true, "Puzzle rating: 3700 (Hard)", "Time: 01:05 (cheated)",
       "Hints used: 2", "Best time: 02:05"},
      // Minutes are not capped at an hour.
      {3725, 0, 6000, 4000, false, "Puzzle rating: 6000 (Extreme!)", "Time: 62:05", "Hints used: 0",
       "Best time: 66:40"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    auto pause = GamePausedViewController::initWithPuzzleGUI({}, c.seconds, c.hints, c.score,
                                                             c.bestTime, c.cheated);
    // Taken before the pointer is moved away. The object itself stays where it is, so the
    // reference holds while the navigation stack keeps the screen.
    GamePausedViewController& screen = *pause;
    navigation().pushViewController(std::move(pause), /*animated=*/false);
    EXPECT_EQ(harness->textOf("ratingLabel"), c.rating);
    EXPECT_EQ(harness->textOf("timeTakenLabel"), c.time);
    EXPECT_EQ(harness->textOf("hintsUsedLabel"), c.hintsText);
    EXPECT_EQ(harness->textOf("bestTimeLabel"), c.best);
    // The same grey that a hint gives the clock on the game screen marks a cheated time here;
    // other times are blue.
    EXPECT_EQ(screen.outlets().timeTakenLabel->textColor(),
              c.cheated ? platform::Color::white(0.75) : platform::Color::rgba(0, 0.804, 1, 1));
    tapButton("returnToPuzzleButton");
    // The next case pushes onto the same stack, so the pop has to finish first, leaving the menu
    // alone.
    ASSERT_TRUE(harness->waitFor([&] { return navigation().viewControllers().size() == 1; }));
  }
}

TEST_F(GameScreenPause, TheTimerButtonPausesAndTheReturnButtonUnpauses) {
  TandriGUIViewController& game = openGame();
  enter(0, 2, 4);
  tick(game, 30);
  tapCell(4, 4);
  // The selected (4, 4) is open, so the hint fills it. That one hint gives both the count of 1 and
  // the cheated mark on the pause screen.
  tapButton("hintButton");
  tapButton("timerButton");
  // Menu, game and pause screen.
  ASSERT_EQ(navigation().viewControllers().size(), 3u);
  EXPECT_TRUE(game.paused());
  EXPECT_TRUE(delegate->puzzlePaused());
  EXPECT_EQ(harness->textOf("timeTakenLabel"), "Time: 00:30 (cheated)");
  EXPECT_EQ(harness->textOf("hintsUsedLabel"), "Hints used: 1");
  tick(game, 5);
  EXPECT_EQ(game.secondsPassed(), 30) << "the clock stands still while paused";

  tapButton("returnToPuzzleButton");
  ASSERT_TRUE(harness->waitFor([&] { return navigation().viewControllers().size() == 2; }));
  EXPECT_FALSE(game.paused());
  EXPECT_FALSE(delegate->puzzlePaused());
  // The five ticks sent during the pause are lost, not made up later: 30 and these 5 give 35.
  tick(game, 5);
  EXPECT_EQ(game.secondsPassed(), 35);
  EXPECT_EQ(navigation().topViewController(), &game);
}

}  // namespace
