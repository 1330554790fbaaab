// What the database holds after each event of a game: the pause, leaving the
// screen and the app's end, for unsolved and solved games, new and library
// puzzles.
#include <gtest/gtest.h>

#include <functional>

#include "GameScreenFixture.h"
#include "app/Utils.h"
#include "engine/SudokuPuzzle.h"

namespace {

using GameScreenSave = GameScreenFixture;

// Expected scores come from the engine itself, so no test carries a rating written by hand. The
// flat index splits into row and column: 12 becomes (1, 3). A '0' goes in as 0, an empty cell.
int scoreOf(const std::string& givens) {
  SudokuPuzzle puzzle;
  for (int index = 0; index < 81; ++index)
    puzzle.setGiven(index / 9, index % 9, givens[index] - '0');
  return puzzle.scorePuzzle();
}

// Columns of GameScreenFixture::library() and savedGames().
enum LibraryColumn {
  uniqueId,
  tag,
  fixedCells,
  score,
  difficulty,
  bestTime,
  captured,
  // The number of strings one library row takes, 7, because library() answers all rows in one flat
  // vector. A new column goes before this entry, at the place the fixture returns it.
  libraryCount
};
// The same scheme for saved games: savedCount is 5, so a second row starts at string 5.
enum SavedColumn { storedPuzzleId, currentCells, pencilMarks, timePlayed, hints, savedCount };

// The fixture's play: 4 at (0, 2), pencil marks 1 and 3 at (0, 3), 42 s.
void playALittle(GameScreenFixture& f, TandriGUIViewController& game) {
  f.enter(0, 2, 4);
  f.tapButton("pencilButton");
  f.tapCell(0, 3);
  f.tapDigit(1);
  f.tapDigit(3);
  // Back to the pen, so that digits a test enters after this play are entries and not marks.
  f.tapButton("penButton");
  GameScreenFixture::tick(game, 42);
}
// A saved game holds only the player's entries; the givens stay '0' here, since the library row
// has them. Cell (0, 2) is index 0 * 9 + 2 = 2.
std::string playedCells() {
  std::string cells(81, '0');
  cells[2] = '4';
  return cells;
}
// Nine flags for each of the 81 cells, at (row * 9 + column) * 9 + digit - 1. Cell (0, 3) starts
// at 27, so mark 1 is at 27 and mark 3 at 29.
std::string playedMarks() {
  std::string marks(729, '0');
  marks[(0 * 9 + 3) * 9 + 0] = '1';
  marks[(0 * 9 + 3) * 9 + 2] = '1';
  return marks;
}
// The seconds must pass before the solution goes in, because the clock stands once the board is
// solved. Answering the alert this way keeps the game screen up, so the caller can still pause or
// leave.
void solveCleanly(GameScreenFixture& f, TandriGUIViewController& game, int seconds) {
  GameScreenFixture::tick(game, seconds);
  f.enterSolution();
  f.answerAlert("Stay In Game");
}

// The animated pause is the player's own and stores the game; the one without animation must store
// nothing.
enum class Event { pauseAnimated, pauseForLaunchResume, leave, appEnd };

TEST_F(GameScreenSave, TheDatabaseHoldsWhatEachEventStores) {
  struct Case {
    const char* what;
    bool captured;
    const char* tagText;
    std::function<void(GameScreenFixture&, TandriGUIViewController&)> play;
    Event event;
    // Library rows expected: 0 or 1 (this puzzle), with its best time.
    size_t libraryRows;
    // -1 means no best time yet. The 0 in the case without animation is never compared, since that
    // case expects no library row.
    int expectedBestTime;
    // The saved games expected, as "id" markers: this game, and a row of
    // another game (id 99) written after the screen was made.
    bool thisGameSaved;
    bool otherGameKept;
  };
  // The events treat the other game's row differently: an unsolved game replaces it on a pause but
  // is stored beside it when the player leaves or the app ends. A solved game removes both.
  const Case cases[] = {
      {"pause, unsolved game", false, "", playALittle, Event::pauseAnimated, 1, -1, true, false},
      {"pause, captured and tagged puzzle", true, "Sunday paper", playALittle, Event::pauseAnimated,
       1, -1, true, false},
      {"pause, solved game", false, "",
       [](GameScreenFixture& f, TandriGUIViewController& game) { solveCleanly(f, game, 150); },
       Event::pauseAnimated, 1, 150, false, false},
      {"leave, unsolved game", false, "", playALittle, Event::leave, 1, -1, true, true},
      // A solved game clears the saved game, so that it is never resumed.
      {"leave, solved game", false, "",
       [](GameScreenFixture& f, TandriGUIViewController& game) { solveCleanly(f, game, 150); },
       Event::leave, 1, 150, false, false},
      {"app end, unsolved game", false, "", playALittle, Event::appEnd, 1, -1, true, true},
      {"pause without animation", false, "", playALittle, Event::pauseForLaunchResume, 0, 0, false,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The test framework has already run SetUp once, so each case first takes that app down and
    // then starts a fresh one. References into the previous case's app are dead from here on.
    TearDown();
    SetUp();
    writeBuffer(kGivens, c.captured);
    auto screen = TandriGUIViewController::initWithNibName(TandriGUIViewController::kLayoutName);
    // Set before the push, which takes the screen over; afterwards only the reference it answers
    // is left.
    screen->setTagFromDB(c.tagText);
    TandriGUIViewController& game = push(std::move(screen));
    PuzzleDatabase::saveCurrentPuzzle(99, std::string(81, '0'), std::string(729, '0'), "", 1, 0);
    c.play(*this, game);
    switch (c.event) {
      case Event::pauseAnimated:
        tapButton("timerButton");
        break;
      case Event::pauseForLaunchResume:
        // Called directly, since the timer button gives only the animated pause.
        game.setPaused(true, /*animated=*/false);
        break;
      case Event::leave:
        tapButton("menuButton");
        // Leaving takes a while, so wait for the app to drop the game. The screen is then released
        // and `game` must not be used again.
        ASSERT_TRUE(harness->waitFor([&] { return !delegate->playingPuzzle(); }));
        EXPECT_TRUE(logged("Player GUI released\n"));
        break;
      case Event::appEnd:
        harness->terminate();
        break;
    }

    const std::vector<std::string> rows = library();
    // Stops the test on a wrong size, as the checks below index straight into the flat vector.
    ASSERT_EQ(rows.size(), c.libraryRows * libraryCount);
    // Stays -1 when no row is expected; no such case looks for this game among the saved ones.
    int id = -1;
    if (c.libraryRows == 1) {
      id = std::stoi(rows[uniqueId]);
      EXPECT_EQ(rows[fixedCells], kGivens);
      EXPECT_EQ(rows[tag], c.tagText);
      EXPECT_EQ(std::stoi(rows[score]), scoreOf(kGivens));
      EXPECT_EQ(std::stoi(rows[difficulty]), Utils::getDifficultyIndexFromScore(scoreOf(kGivens)));
      EXPECT_EQ(std::stoi(rows[bestTime]), c.expectedBestTime);
      EXPECT_EQ(rows[captured], c.captured ? "1" : "0");
      // After leaving, the screen is gone. After the other events it must have taken on the id of
      // the row just inserted, which a later save needs.
      if (c.event != Event::leave) {
        EXPECT_EQ(game.storedPuzzleId(), id);
      }
    }
    const std::vector<std::string> saved = savedGames();
    // The two flags add up as 0 or 1 each: with both games kept, 5 * 2 = 10 strings.
    ASSERT_EQ(saved.size(), size_t(savedCount) * (c.thisGameSaved + c.otherGameKept));
    if (c.thisGameSaved) {
      EXPECT_EQ(std::stoi(saved[storedPuzzleId]), id);
      EXPECT_EQ(saved[currentCells], playedCells());
      EXPECT_EQ(saved[pencilMarks], playedMarks());
      EXPECT_EQ(saved[timePlayed], "42");
      EXPECT_EQ(saved[hints], "0");
    }
    if (c.otherGameKept) {
      // Counted from the end, so it finds the last row whether one or two are stored: 5 - 5 = 0 or
      // 10 - 5 = 5.
      EXPECT_EQ(saved[saved.size() - savedCount + storedPuzzleId], "99");
    }
  }
}

// The puzzle starts with a best time of 200 s. A clean solve in 150 s replaces it, while 250 s, or
// 150 s with a hint, leaves it alone.
TEST_F(GameScreenSave, ALibraryPuzzleKeepsItsRowAndOnlyACleanFasterSolveWritesABestTime) {
  struct Case {
    const char* what;
    int secondsToSolve;
    bool useHint;
    int storedBestTime;
  };
  const Case cases[] = {
      {"clean and faster", 150, false, 150},
      {"clean and slower", 250, false, 200},
      {"with a hint", 150, true, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    // The score is given, not worked out, so the last check notices if a pause rates the puzzle
    // again and overwrites it.
    const int id = PuzzleDatabase::insertIntoLibrary(kGivens, "2026-12-19 05:00:00 +0000", 3000, 1,
                                                     200, false, "");
    ASSERT_GT(id, 0);
    writeBuffer(kGivens);
    auto screen = TandriGUIViewController::initWithNibName(TandriGUIViewController::kLayoutName);
    // The id ties the game to its existing row. Without it, as in the test above, a pause inserts
    // a new one.
    screen->setStoredPuzzleId(id);
    screen->setBestTime(200);
    TandriGUIViewController& game = push(std::move(screen));
    tick(game, c.secondsToSolve);
    // With a hint, one cell is left open, and the hint at (8, 6) then finishes the board.
    enterSolution(c.useHint ? 1 : 0);
    if (c.useHint) {
      tapCell(8, 6);
      tapButton("hintButton");
    }
    answerAlert("Stay In Game");
    // The pause is what writes the result to the library.
    tapButton("timerButton");
    const std::vector<std::string> rows = library();
    ASSERT_EQ(rows.size(), size_t(libraryCount)) << "never inserted again";
    EXPECT_EQ(std::stoi(rows[uniqueId]), id);
    EXPECT_EQ(std::stoi(rows[bestTime]), c.storedBestTime);
    EXPECT_EQ(std::stoi(rows[score]), 3000);
  }
}

// The rubber on a solved board makes it a game in play again: the clock
// counts on, and the next pause stores the game in progress and no best time.
TEST_F(GameScreenSave, TheRubberOnASolvedBoardMakesItAGameInPlayAgain) {
  TandriGUIViewController& game = openGame();
  solveCleanly(*this, game, 150);
  ASSERT_TRUE(game.hasBeenSolved());
  tick(game, 10);
  ASSERT_EQ(game.secondsPassed(), 150) << "the clock stands on a solved board";

  // The rubber works on the selected cell; (0, 2) holds an entry, not a given.
  tapCell(0, 2);
  tapButton("rubberButton");
  EXPECT_FALSE(game.hasBeenSolved());
  EXPECT_FALSE(harness->visibleAlert().has_value());
  // 150 + 5 = 155: the ten seconds ticked on the solved board must not be added afterwards.
  tick(game, 5);
  EXPECT_EQ(game.secondsPassed(), 155) << "the clock counts again";

  tapButton("timerButton");
  std::string expectedCells(81, '0');
  for (int index = 0; index < 81; ++index) {
    // Given cells stay '0', as in any saved game; the others hold the solution, except the one
    // rubbed out.
    if (kGivens[index] == '0') expectedCells[index] = kSolution[index];
  }
  expectedCells[2] = '0';
  const std::vector<std::string> rows = library();
  ASSERT_EQ(rows.size(), size_t(libraryCount));
  // The clean solve in 150 s leaves no trace, because the pause finds the board unsolved.
  EXPECT_EQ(std::stoi(rows[bestTime]), -1) << "an unsolved game earns no best time";
  const std::vector<std::string> saved = savedGames();
  ASSERT_EQ(saved.size(), size_t(savedCount)) << "stored as the game in progress";
  EXPECT_EQ(saved[currentCells], expectedCells);
  EXPECT_EQ(saved[timePlayed], "155");
}

TEST_F(GameScreenSave, APauseStoresOnceAndALaterPauseReplacesTheSavedGame) {
  TandriGUIViewController& game = openGame();
  playALittle(*this, game);
  tapButton("timerButton");
  // The root screen, the game and the pause screen.
  ASSERT_EQ(navigation().viewControllers().size(), 3u);
  EXPECT_TRUE(delegate->puzzlePaused());
  ASSERT_EQ(savedGames().size(), size_t(savedCount));

  // A second request for the state the screen is in changes nothing.
  PuzzleDatabase::clearCurrentPuzzle();
  // With the row cleared beforehand, a second save would show up as a new row.
  game.setPaused(true, /*animated=*/true);
  EXPECT_EQ(navigation().viewControllers().size(), 3u) << "one pause screen";
  EXPECT_TRUE(savedGames().empty()) << "one save";

  tapButton("returnToPuzzleButton");
  // The pause screen goes with a transition; the board can be played again once only the root and
  // the game are left.
  ASSERT_TRUE(harness->waitFor([&] { return navigation().viewControllers().size() == 2; }));
  EXPECT_FALSE(game.paused());
  EXPECT_FALSE(delegate->puzzlePaused());
  enter(1, 1, 7);
  tapButton("timerButton");
  const std::vector<std::string> saved = savedGames();
  ASSERT_EQ(saved.size(), size_t(savedCount)) << "one row, the latest";
  // Cell (1, 1) is index 9 + 1 = 10.
  EXPECT_EQ(saved[currentCells][9 + 1], '7');
}

// The library entry has to succeed before the earlier saved game may be replaced; otherwise a
// failure would lose both games.
TEST_F(GameScreenSave, AGameWhoseLibraryEntryFailsKeepsTheEarlierSaveAndTriesAgain) {
  TandriGUIViewController& game = openGame();
  playALittle(*this, game);
  // This row has the same givens as the open game but is not its row. It must go in before the
  // trigger exists, which would refuse it too.
  query(
      "INSERT INTO StoredPuzzles (uniqueId, fixedCells, dateAdded, score, difficulty, bestTime, "
      "numTimesSolved, capturedFromPhoto) VALUES (77, '" +
      kGivens + "', 'then', 3000, 1, -1, 0, 0);");
  query(
      "INSERT INTO CurrentPuzzle (storedPuzzleId, currentCells, pencilMarks, lastPlayed, "
      "timePlayedSoFar, hintsUsed) VALUES (77, '" +
      std::string(81, '0') + "', '" + std::string(729, '0') + "', 'then', 5, 0);");
  const std::vector<std::string> earlier = savedGames();
  ASSERT_EQ(earlier.size(), size_t(savedCount));
  // RAISE(ABORT) makes the insert fail with an error, while reads and the CurrentPuzzle table
  // still work.
  query(
      "CREATE TRIGGER refuse BEFORE INSERT ON StoredPuzzles BEGIN "
      "SELECT RAISE(ABORT, 'refused'); END;");

  tapButton("timerButton");
  EXPECT_EQ(savedGames(), earlier);
  EXPECT_TRUE(logged("the puzzle is not in the library: the game in progress is not stored\n"));

  query("DROP TRIGGER refuse;");
  tapButton("returnToPuzzleButton");
  ASSERT_TRUE(harness->waitFor([&] { return navigation().viewControllers().size() == 2; }));
  // The first pause left the screen without a library id, so this one tries the insert again.
  tapButton("timerButton");
  const std::vector<std::string> saved = savedGames();
  ASSERT_EQ(saved.size(), size_t(savedCount)) << "the new game replaced the earlier one";
  // Equal givens do not make the game adopt row 77; it gets a row of its own.
  EXPECT_NE(saved[storedPuzzleId], "77");
  EXPECT_NE(saved[storedPuzzleId], "-1");
  EXPECT_EQ(saved[currentCells], playedCells());
}

TEST_F(GameScreenSave, AnInterruptionPausesAndSavesTheGame) {
  TandriGUIViewController& game = openGame();
  playALittle(*this, game);
  // No button is tapped: losing the foreground alone must pause and store the game.
  harness->resignActive();
  EXPECT_TRUE(game.paused());
  EXPECT_EQ(navigation().viewControllers().size(), 3u) << "the pause screen shows";
  const std::vector<std::string> saved = savedGames();
  ASSERT_EQ(saved.size(), size_t(savedCount));
  EXPECT_EQ(saved[currentCells], playedCells());
  EXPECT_EQ(saved[pencilMarks], playedMarks());
  // Coming back does not resume play; the player does that from the pause screen.
  harness->becomeActive();
  EXPECT_TRUE(game.paused()) << "the game stays paused after the call";
}

}  // namespace
