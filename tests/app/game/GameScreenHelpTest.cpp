// Help and judgement on the game screen: the hint's order of targets, the
// solve button, the clock, and the congratulation when the board is solved.
#include <gtest/gtest.h>

#include <functional>

#include "GameScreenFixture.h"
#include "app/UserSettings.h"
#include "app/Utils.h"
#include "engine/SudokuPuzzle.h"

namespace {

using GameScreenHelp = GameScreenFixture;

// A puzzle whose start the techniques cannot open: the hint falls back to
// the screen's random order of cells.
const std::string kStallingGivens =
    "800000000003600000070090200050007000000045700000100030001000068008500010090000400";

// Reads the 81 characters row by row, so index 13 is row 1, column 4, and a '0' goes in as the
// digit 0 for an open cell. The congratulation test builds its expected text from this score
// instead of a fixed number.
int scoreOf(const std::string& givens) {
  SudokuPuzzle puzzle;
  for (int index = 0; index < 81; ++index)
    puzzle.setGiven(index / 9, index % 9, givens[index] - '0');
  return puzzle.scorePuzzle();
}

// Each case sets up a board on which one rule should decide, then checks the cell chosen, the log
// line that names the rule, and the side effects that a hint has whichever rule chose the cell.
TEST_F(GameScreenHelp, TheHintPicksItsTargetByAFixedOrderOfRules) {
  struct Case {
    const char* rule;
    std::string givens;
    // Runs on the opened game and leaves both the digits and the selection that the rule depends
    // on.
    std::function<void(GameScreenFixture&)> prepare;
    // The expected target, from the screen once prepared.
    std::function<std::pair<int, int>(const TandriGUIViewController&)> target;
    const char* logLine;
  };
  const Case cases[] = {
      {"the selected cell when it is empty, even with wrong digits elsewhere", kGivens,
       [](GameScreenFixture& f) {
         // Entering a digit leaves that cell selected, so the later tap on the open (4, 4) is what
         // moves the selection away from the wrong 9.
         f.enter(0, 2, 9);
         f.tapCell(4, 4);
       },
       [](const TandriGUIViewController&) {
         return std::pair{4, 4};
       },
       "Current cell is incorrect (i.e. blank/wrong number)\n"},
      {"the selected cell when it is wrong", kGivens,
       [](GameScreenFixture& f) {
         // The order matters: (0, 2) is entered last and so stays selected. A scan in row order
         // would also reach (0, 2) first, so it is the log line that shows which rule chose it.
         f.enter(1, 1, 2);
         f.enter(0, 2, 9);
       },
       [](const TandriGUIViewController&) {
         return std::pair{0, 2};
       },
       "Current cell is incorrect (i.e. blank/wrong number)\n"},
      {"the first wrong cell in row order when the selected cell is right", kGivens,
       [](GameScreenFixture& f) {
         // Two wrong digits, then a right 5 that keeps the selection. (6, 0) was entered before
         // (1, 1), but in row order (1, 1) is index 10 and (6, 0) is index 54, so the order of
         // entry must not count.
         f.enter(6, 0, 1);
         f.enter(1, 1, 2);
         f.enter(4, 4, 5);
       },
       [](const TandriGUIViewController&) {
         return std::pair{1, 1};
       },
       "Incorrect cell found at (1, 1)\n"},
      {"the cell the engine's next single fills when nothing is wrong", kGivens,
       [](GameScreenFixture& f) { f.enter(4, 4, 5); },
       [](const TandriGUIViewController& game) {
         // Copies the digits now on the screen, the player's 5 included, into a separate engine
         // puzzle, so the expected cell comes from the same position that the hint will see.
         SudokuPuzzle current;
         for (int row = 0; row < 9; ++row) {
           for (int column = 0; column < 9; ++column)
             current.setGiven(row, column, cellAt(game, row, column).value);
         }
         // The engine answers with a row-order index, where 40 would be (4, 4), or -1 when it
         // finds no single. The check for -1 keeps a position without a single from passing as a
         // target.
         const int cell = current.getNextCellForHint();
         EXPECT_NE(cell, -1);
         return std::pair{cell / 9, cell % 9};
       },
       "Looking for intelligent hint...\n"},
      {"the first open cell in the random order when the engine finds no single", kStallingGivens,
       [](GameScreenFixture& f) { f.tapCell(0, 0); },
       [](const TandriGUIViewController& game) {
         // Nothing has been entered in this case, so the givens alone tell which cells are open.
         // The order is read from the screen because it is random and cannot be written into the
         // table.
         for (const int index : game.hintCellIndices()) {
           if (kStallingGivens[index] == '0') return std::pair{index / 9, index % 9};
         }
         return std::pair{-1, -1};
       },
       "No intelligent hint found - picking randomly\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    // The framework has already run SetUp before the test body, so each case first closes that
    // fixture and opens a new one. The framework's own TearDown then closes the last.
    TearDown();
    SetUp();
    TandriGUIViewController& game = openGame(c.givens);
    c.prepare(*this);
    // Must be worked out before the hint is tapped: the hint fills the cell, and the engine or the
    // row scan would then name another one.
    const auto [row, column] = c.target(game);
    const int cellsBefore = game.cellsRemaining();
    // A wrong digit already counts as filled, so replacing it leaves the count alone. In the first
    // case the count goes from 50 to 49; in the second it stays at 49.
    const bool targetWasEmpty = cellAt(game, row, column).value == 0;
    // Drops what opening and preparing the game logged, so that the line found below comes from
    // this hint.
    log.clear();
    tapButton("hintButton");
    EXPECT_TRUE(logged(c.logLine));
    EXPECT_EQ(game.boxToBeUpdated(), board::boxOf(row, column)) << "the selection moves there";
    EXPECT_EQ(game.cellNum(), board::cellInBoxOf(row, column));
    const CellState cell = cellAt(game, row, column);
    EXPECT_EQ(cell.value, game.solutionDigitAt(row, column));
    EXPECT_FALSE(cell.incorrect);
    EXPECT_EQ(game.cellsRemaining(), cellsBefore - (targetWasEmpty ? 1 : 0));
    EXPECT_EQ(game.hintsUsed(), 1);
    EXPECT_EQ(game.outlets().timerButton->titleColorForState(platform::Control::StateNormal),
              platform::Color::white(0.75))
        << "a hint greys the clock";
    // Stops the test here if the history is empty, because back() on an empty container is
    // undefined.
    ASSERT_EQ(game.undoStack().size() > 0, true);
    EXPECT_TRUE(game.undoStack().back()->newValueIsPen());
  }
}

TEST_F(GameScreenHelp, TheSolveButtonAsksFirstWhenTheSettingSaysSo) {
  TandriGUIViewController& game = openGame();
  enter(0, 2, 9);
  tapButton("solveButton");
  std::optional<platform::testing::AlertInfo> alert = harness->visibleAlert();
  ASSERT_TRUE(alert.has_value());
  EXPECT_EQ(alert->title, "Solve confirmation");
  EXPECT_EQ(alert->message, "Are you sure you want to solve this puzzle?");
  EXPECT_EQ(alert->buttonTitles, (QStringList{"Yes", "No"}));
  answerAlert("No");
  // The 51 open cells less the one wrong 9: answering No leaves the board as it was.
  EXPECT_EQ(game.cellsRemaining(), 50);
  EXPECT_FALSE(game.solveButtonUsed());

  tapButton("solveButton");
  answerAlert("Yes");
  EXPECT_TRUE(game.hasBeenSolved());
  EXPECT_TRUE(game.solveButtonUsed());
  // The solved board raises the congratulation, which has to be answered before the undo button is
  // tapped.
  answerAlert("Stay In Game");
  // One undo takes back the whole solution and brings the wrong 9 back with its flag, so the fill
  // is a single step in the history.
  tapButton("undoButton");
  EXPECT_EQ(cellAt(game, 0, 2).value, 9);
  EXPECT_TRUE(cellAt(game, 0, 2).incorrect);
  EXPECT_TRUE(game.playerCheated()) << "undoing the solution keeps the game cheated";
  EXPECT_EQ(game.outlets().timerButton->titleColorForState(platform::Control::StateNormal),
            platform::Color::white(0.75));

  defaults()->setBool(false, settings::solveConfirmation);
  tapButton("solveButton");
  EXPECT_TRUE(game.hasBeenSolved()) << "without the setting the board fills at once";
}

// The game keeps its real timer here so that the timer itself can be examined. After that it is
// stopped and time moves through tick alone.
TEST_F(GameScreenHelp, TheClockCountsOnlyWhileTheGameIsPlayed) {
  TandriGUIViewController& game = openGame(kGivens, false, RealClock::keep);
  const std::shared_ptr<platform::Timer> clock = game.timeTaken();
  ASSERT_NE(clock, nullptr);
  EXPECT_TRUE(clock->isValid() && clock->repeats());
  EXPECT_EQ(clock->timeInterval(), 1.0);
  game.runTimer();
  EXPECT_EQ(game.timeTaken(), clock) << "one clock per screen";
  const int before = game.secondsPassed();
  clock->fire();
  // At least one second rather than exactly one, since the real timer may also fire by itself.
  EXPECT_GE(game.secondsPassed(), before + 1) << "the timer drives the clock";
  // From here no real second can slip in between the exact figures checked below.
  clock->invalidate();
  // Ticks just the seconds still missing, so the count lands on 65, or 01:05, however many have
  // already passed.
  tick(game, 65 - game.secondsPassed());
  EXPECT_EQ(game.secondsPassed(), 65);
  EXPECT_EQ(harness->textOf("timerButton"), "01:05");

  game.setPaused(true, /*animated=*/false);
  tick(game, 10);
  EXPECT_EQ(game.secondsPassed(), 65) << "paused";
  game.setPaused(false, /*animated=*/false);
  // Unpausing through setPaused leaves the pause screen on the stack, so the test pops it by hand
  // to get back to the board's buttons.
  navigation().popViewControllerAnimated(false);
  harness->processEvents();

  defaults()->setBool(false, settings::solveConfirmation);
  tapButton("solveButton");
  answerAlert("Stay In Game");
  tick(game, 10);
  EXPECT_EQ(game.secondsPassed(), 65) << "solved";
  // Undoing the solution makes the board unsolved, and the clock goes on from 65 instead of
  // starting again.
  tapButton("undoButton");
  tick(game, 1);
  EXPECT_EQ(game.secondsPassed(), 66) << "unsolved again";
  EXPECT_EQ(game.outlets().timerButton->titleColorForState(platform::Control::StateHighlighted),
            platform::Color::white(0.75));

  // The setting changes the button's title but not the count: two more ticks take 66 to 68.
  defaults()->setBool(false, settings::timerEnabled);
  tick(game, 2);
  EXPECT_EQ(harness->textOf("timerButton"), "--:--");
  EXPECT_EQ(game.secondsPassed(), 68) << "the time still counts unseen";
}

TEST_F(GameScreenHelp, TheCongratulationTellsTheRatingTheTimeAndWhetherItIsABestOrCheated) {
  struct Case {
    const char* what;
    // -1 stands for a puzzle with no best time. The solve takes 185 seconds, so 200 is beaten and
    // 150 is not.
    int bestTime;
    bool useHint;
    std::string ending;
  };
  const Case cases[] = {
      {"a clean solve under the best time", 200, false, " in a new best time of 3:05. "},
      {"a clean first solve", -1, false, " in 3:05. "},
      {"a clean solve slower than the best time", 150, false, " in 3:05. "},
      {"a hint fills the last cell", 200, true,
       " in 3:05. You cheated, so your time won't be recorded!"},
  };
  const int score = scoreOf(kGivens);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    writeBuffer(kGivens);
    // Built by hand instead of through openGame, because the best time has to be set before the
    // screen is pushed.
    auto screen = TandriGUIViewController::initWithNibName(TandriGUIViewController::kLayoutName);
    screen->setBestTime(c.bestTime);
    TandriGUIViewController& game = push(std::move(screen));
    // The time must pass before the last digit goes in, since a solved game no longer counts. 185
    // seconds read as 3:05, without the leading zero that the clock button shows.
    tick(game, 185);
    enterSolution(/*leaveOpen=*/c.useHint ? 1 : 0);
    if (c.useHint) {
      // With (8, 6) still open the board is not solved, so the alert checked below can only come
      // from the hint.
      EXPECT_FALSE(harness->visibleAlert().has_value());
      tapCell(8, 6);
      tapButton("hintButton");
    }
    std::optional<platform::testing::AlertInfo> alert = harness->visibleAlert();
    ASSERT_TRUE(alert.has_value());
    EXPECT_EQ(alert->title, "Congratulations!");
    const std::string expected = "You solved a puzzle rated\n " + std::to_string(score) + " (" +
                                 Utils::getDifficultyNameFromScore(score) + ")" + c.ending;
    EXPECT_EQ(alert->message.toStdString(), expected);
    EXPECT_EQ(alert->buttonTitles, (QStringList{"Stay In Game", "Main Menu"}));
    EXPECT_TRUE(game.hasBeenSolved());
  }
}

TEST_F(GameScreenHelp, AFullBoardWithOneWrongDigitIsNotSolved) {
  TandriGUIViewController& game = openGame();
  enterSolution(/*leaveOpen=*/1);
  // The right digit here is 1. The 2 fills the last open cell and brings the count to 0, which
  // shows that a count of 0 does not by itself mean solved.
  enter(8, 6, 2);
  EXPECT_EQ(game.cellsRemaining(), 0);
  EXPECT_FALSE(game.hasBeenSolved());
  EXPECT_FALSE(harness->visibleAlert().has_value());
  // The cell is still selected after the wrong entry, so one tap replaces the digit and solves the
  // board.
  tapDigit(1);
  EXPECT_TRUE(game.hasBeenSolved());
  answerAlert("Main Menu");
  EXPECT_TRUE(harness->waitFor([&] { return navigation().viewControllers().size() == 1; }));
}

}  // namespace
