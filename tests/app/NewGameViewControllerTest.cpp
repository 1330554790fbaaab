// The new-game screen in the app launched headless on the built resources.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/PuzzleDatabase.h"
#include "app/SudokuPuzzleCache.h"
#include "app/TandriGUIAppDelegate.h"
#include "app/UncheckedPuzzle.h"
#include "app/Utils.h"
#include "app/game/TandriGUIViewController.h"
#include "app/menu/NewGameViewController.h"
#include "engine/SudokuPuzzle.h"
#include "platform/foundation/Folders.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Random.h"
#include "platform/foundation/Thread.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/testing/AppHarness.h"

namespace {

// Thirty givens, so a board filled from this text has 81 - 30 = 51 cells left to fill.
const std::string easyGivens =
    "530070000600195000098000060800060003400803001700020006060000280000419005000080079";
constexpr int easyScore = 2601;
// One given: many solutions. The top-left cell has no candidate left: none.
const std::string manySolutions = "5" + std::string(80, '0');
// The first row holds 2 to 9 and leaves only 1 for its empty first cell, but the cell below
// already has the 1 of that column and box.
const std::string noSolution = "023456789100000000" + std::string(63, '0');
constexpr const char* date = "2026-12-19 05:00:00 +0000";
// Bounds a wait on the cache's threads; only a hang fails the test. The
// generator runs at the lowest priority, so on a busy machine a puzzle can
// take minutes: the bound stays below ctest's timeout.
constexpr double hangGuardSeconds = 480.0;

// A seeded random source: with it the generator's first Easy puzzle comes
// after some forty harder ones.
void seedRandomSource() {
  // The state sits behind a shared pointer because the lambda may be copied, and the copies must
  // go on with one sequence instead of each repeating it. A call of this function starts the
  // sequence again from 12345.
  auto state = std::make_shared<uint32_t>(12345);
  // Unsigned 32-bit arithmetic wraps, which is well defined here. The first value is 12345 *
  // 1664525 + 1013904223 reduced modulo 2^32, which is 87628868.
  platform::setRandomSource([state] {
    *state = *state * 1664525u + 1013904223u;
    return *state;
  });
}

// Writes the buffer in the same form as the givens above, row by row with '0' for an empty cell,
// so the two can be compared as text. Cell 11, for example, is row 1, column 2.
std::string bufferText(const UncheckedPuzzle& buffer) {
  std::string text(81, '0');
  for (int cell = 0; cell < 81; ++cell)
    text[cell] = static_cast<char>('0' + buffer.getCellFromRow(cell / 9, cell % 9));
  return text;
}

class NewGameViewControllerTest : public ::testing::Test {
 protected:
  // The harness comes first because the resource lookup and the launch depend on it. GTEST_SKIP
  // returns from here at once, so the test body does not run, but TearDown still does.
  void SetUp() override {
    harness = std::make_unique<platform::testing::AppHarness>();
    if (platform::resourcePath("StoredPuzzles", "db").empty())
      GTEST_SKIP() << "the build tree's resources are not built";
    // Installed before the start, so the lines of the launch are kept too. The cache's threads may
    // log at the same time as the main thread, hence the lock around the vector.
    previousSink = platform::setLogSink([this](const std::string& text) {
      std::lock_guard<std::mutex> hold(logMutex);
      log.push_back(text);
    });
    harness->start(std::make_unique<TandriGUIAppDelegate>());
    delegate = TandriGUIAppDelegate::shared();
    ASSERT_NE(delegate, nullptr);
  }

  void TearDown() override {
    // The app goes first, while the sink and the random source it may still use are in place. The
    // sink's lambda points into this fixture, so it must be replaced before the fixture is
    // destroyed.
    harness.reset();
    platform::setLogSink(previousSink);
    platform::setRandomSource(nullptr);
  }

  platform::NavigationController& navigation() { return *delegate->navigationController(); }

  // Pushes a new-game screen over a cache loaded from the table as it is now.
  NewGameViewController& openScreen() {
    // A new cache for each screen, so rows a test wants to see in it must be inserted before this
    // call. The returned reference is good as long as the navigation stack holds the controller.
    cache = std::make_shared<SudokuPuzzleCache>();
    auto made = std::make_shared<NewGameViewController>(cache);
    navigation().pushViewController(made, /*animated=*/false);
    harness->processEvents();
    return *made;
  }

  // A saved game of `givens` with its library row; answers the row's id.
  int saveGame(const std::string& givens, int seconds, int hints, int bestTime) {
    // The library row comes first, because the save refers to it by id. The save has one entry, a
    // 4 at index 2, and 81 * 9 = 729 pencil marks, all off.
    const int id =
        PuzzleDatabase::insertIntoLibrary(givens, date, easyScore, 0, bestTime, false, "");
    EXPECT_GT(id, 0);
    PuzzleDatabase::saveCurrentPuzzle(id, "0040" + std::string(77, '0'), std::string(729, '0'),
                                      date, seconds, hints);
    return id;
  }

  bool buttonEnabled(const char* name) const { return harness->findObject(name)->isEnabled(); }

  struct Buttons {
    bool back, resume, difficulties;
  };
  Buttons buttons() const {
    // One answer for the four buttons: true only while all of them are enabled.
    bool difficulties = true;
    for (const char* name : {"easyButton", "mediumButton", "hardButton", "extremeButton"})
      difficulties = difficulties && buttonEnabled(name);
    return {buttonEnabled("backButton"), buttonEnabled("resumePreviousButton"), difficulties};
  }

  bool gameOnTop() {
    return dynamic_cast<TandriGUIViewController*>(navigation().topViewController()) != nullptr;
  }

  std::unique_ptr<platform::testing::AppHarness> harness;
  TandriGUIAppDelegate* delegate = nullptr;
  std::shared_ptr<SudokuPuzzleCache> cache;
  std::mutex logMutex;
  std::vector<std::string> log;
  platform::LogSink previousSink;
};

TEST_F(NewGameViewControllerTest, TheSavedGameIsWrittenIntoTheBufferWhenTheViewLoads) {
  struct Case {
    const char* what;
    bool savedGame;
    bool libraryRowDeleted;
    bool resumeEnabled;
  };
  const Case cases[] = {
      {"no saved game", false, false, false},
      {"a saved game", true, false, true},
      {"a saved game whose library row was deleted", true, true, false},
  };
  for (const Case& c : cases) {
    // The database and the delegate's buffer live on from case to case, so both are put back by
    // hand. Otherwise the digits of the case before could pass for a board that this screen
    // loaded.
    PuzzleDatabase::clearCurrentPuzzle();
    UncheckedPuzzle& buffer = *delegate->uncheckedPuzzle();
    for (int cell = 0; cell < 81; ++cell) buffer.setCellInRow(cell / 9, cell % 9, 0);
    buffer.setCellsRemaining(81);
    buffer.setInUse(false);
    if (c.savedGame) {
      const int id = saveGame(easyGivens, 61, 1, 250);
      // The save itself stays in its table. Without the givens from the library row it cannot be
      // resumed, so the button must stay disabled and the buffer empty.
      if (c.libraryRowDeleted) PuzzleDatabase::deleteFromLibrary(id);
    }
    NewGameViewController& newGame = openScreen();
    EXPECT_EQ(buttons().resume, c.resumeEnabled) << c.what;
    EXPECT_TRUE(buttons().back && buttons().difficulties) << c.what;
    if (c.resumeEnabled) {
      EXPECT_EQ(bufferText(buffer), easyGivens) << c.what;
      EXPECT_EQ(buffer.cellsRemaining(), 51) << c.what;
      EXPECT_TRUE(buffer.inUse()) << c.what;
    } else {
      EXPECT_EQ(bufferText(buffer), std::string(81, '0')) << c.what;
    }
    EXPECT_TRUE(newGame.shouldAutorotateToInterfaceOrientation(1));
    EXPECT_FALSE(newGame.shouldAutorotateToInterfaceOrientation(3));
    // Takes the screen off again, so the next case pushes its own on the bare root and the buttons
    // are looked up on one new-game screen.
    navigation().popToRootViewControllerAnimated(false);
    harness->processEvents();
  }
}

TEST_F(NewGameViewControllerTest, ResumeOpensTheSavedGameUnpaused) {
  saveGame(easyGivens, 61, 2, 250);
  openScreen();
  // Set on purpose before the tap, so the check for false below proves that resuming cleared the
  // flag.
  delegate->setPuzzlePaused(true);
  ASSERT_TRUE(harness->tapObject("resumePreviousButton"));
  ASSERT_TRUE(gameOnTop());
  auto* game = dynamic_cast<TandriGUIViewController*>(navigation().topViewController());
  EXPECT_TRUE(game->loadingFromDB());
  EXPECT_EQ(game->secondsPassed(), 61);
  EXPECT_EQ(game->hintsUsed(), 2);
  EXPECT_EQ(game->bestTime(), 250);
  EXPECT_FALSE(delegate->puzzlePaused());
  // The game has taken the digits over and released the buffer; the digits themselves stay in it.
  EXPECT_FALSE(delegate->uncheckedPuzzle()->inUse());
  EXPECT_EQ(bufferText(*delegate->uncheckedPuzzle()), easyGivens);
}

TEST_F(NewGameViewControllerTest, ADifficultyButtonStartsAGameOfACachedPuzzle) {
  saveGame(easyGivens, 61, 1, 250);
  // Differs from the saved game, whose digits the screen loads into the buffer first. The buffer's
  // text therefore tells whether the cached puzzle really replaced them.
  const std::string otherEasy =
      "309100042008400070000009100030000004091050760600000090003200000010008400970001203";
  ASSERT_GT(PuzzleDatabase::insertIntoCache(otherEasy, 2652, 0), 0);
  seedRandomSource();
  NewGameViewController& newGame = openScreen();
  ASSERT_TRUE(buttons().resume);
  // Left over as if from an earlier use of the buffer; the new game must clear it again.
  delegate->uncheckedPuzzle()->setIsCaptured(true);

  // Nothing reaches the main thread before the event loop runs again.
  newGame.startGameOfDifficulty(0);
  EXPECT_FALSE(buttons().back || buttons().resume || buttons().difficulties);
  ASSERT_NE(newGame.spinner(), nullptr);
  EXPECT_TRUE(newGame.spinner()->isAnimating());

  ASSERT_TRUE(harness->waitFor([&] { return gameOnTop(); }, hangGuardSeconds));
  EXPECT_EQ(bufferText(*delegate->uncheckedPuzzle()), otherEasy);
  EXPECT_FALSE(delegate->uncheckedPuzzle()->isCaptured());
  EXPECT_FALSE(delegate->uncheckedPuzzle()->inUse());
  EXPECT_EQ(newGame.spinner(), nullptr);
  EXPECT_TRUE(PuzzleDatabase::readResumeRows().empty()) << "the new game emptied the saved game";

  // Back on the new-game screen: resume stays disabled.
  navigation().popToViewController(&newGame, /*animated=*/false);
  harness->processEvents();
  const Buttons after = buttons();
  EXPECT_TRUE(after.back && after.difficulties);
  EXPECT_FALSE(after.resume);
}

TEST_F(NewGameViewControllerTest, CachedPuzzlesWithoutAUniqueSolutionNeverReachTheGame) {
  // All three rows are filed with the same score and difficulty, so nothing but solving them tells
  // the sound one from the other two.
  ASSERT_GT(PuzzleDatabase::insertIntoCache(easyGivens, easyScore, 0), 0);
  // Filed later, so taken first.
  ASSERT_GT(PuzzleDatabase::insertIntoCache(noSolution, easyScore, 0), 0);
  ASSERT_GT(PuzzleDatabase::insertIntoCache(manySolutions, easyScore, 0), 0);
  seedRandomSource();
  openScreen();
  ASSERT_TRUE(harness->tapObject("easyButton"));
  ASSERT_TRUE(harness->waitFor([&] { return gameOnTop(); }, hangGuardSeconds));
  const std::string given = bufferText(*delegate->uncheckedPuzzle());
  EXPECT_NE(given, noSolution);
  EXPECT_NE(given, manySolutions);
  auto puzzle = std::make_unique<SudokuPuzzle>();
  for (int cell = 0; cell < 81; ++cell) puzzle->setGiven(cell / 9, cell % 9, given[cell] - '0');
  EXPECT_TRUE(Utils::hasUniqueSolution(*puzzle));
  // The answer is a flat list that also holds ids and scores, but those can never equal a text of
  // 81 digits. The two bad puzzles must be gone from the table, not just passed over, or the next
  // launch would load them again.
  for (const std::string& rows : PuzzleDatabase::readCache()) {
    EXPECT_NE(rows, noSolution);
    EXPECT_NE(rows, manySolutions);
  }
}

TEST_F(NewGameViewControllerTest, ARequestOnAnEmptyStackWaitsForThatDifficulty) {
  seedRandomSource();
  NewGameViewController& newGame = openScreen();
  ASSERT_TRUE(harness->tapObject("easyButton"));
  ASSERT_TRUE(harness->waitFor([&] { return gameOnTop(); }, hangGuardSeconds));
  // With this seed harder puzzles come first; they did not end the wait.
  EXPECT_GT(cache->puzzleCount(1) + cache->puzzleCount(2) + cache->puzzleCount(3), 0);
  const std::string given = bufferText(*delegate->uncheckedPuzzle());
  auto puzzle = std::make_unique<SudokuPuzzle>();
  for (int cell = 0; cell < 81; ++cell) puzzle->setGiven(cell / 9, cell % 9, given[cell] - '0');
  EXPECT_TRUE(Utils::hasUniqueSolution(*puzzle));
  // The score is worked out afresh from the board, so the check does not rely on the difficulty
  // the cache filed it under.
  EXPECT_EQ(Utils::getDifficultyIndexFromScore(puzzle->scorePuzzle()), 0);
  EXPECT_EQ(newGame.spinner(), nullptr);
}

TEST_F(NewGameViewControllerTest, TheGeneratorRunsWhileTheScreenExistsAndStopsWhenItGoes) {
  // Opened from the main menu, with the menu's cache.
  ASSERT_TRUE(harness->tapObject("newGameButton"));
  auto* newGame = dynamic_cast<NewGameViewController*>(navigation().topViewController());
  ASSERT_NE(newGame, nullptr);
  // This copy of the pointer keeps the thread object alive after the screen is gone, so it can
  // still be asked whether it has finished.
  std::shared_ptr<platform::Thread> generator = newGame->cacheThread();
  ASSERT_NE(generator, nullptr);
  EXPECT_TRUE(generator->isExecuting());

  ASSERT_TRUE(harness->tapObject("backButton"));
  EXPECT_EQ(dynamic_cast<NewGameViewController*>(navigation().topViewController()), nullptr);
  // Leaving the screen only asks the generator to stop, and it may be in the middle of a puzzle,
  // so its end is waited for and not expected at once.
  ASSERT_TRUE(harness->waitFor([&] { return generator->isFinished(); }, hangGuardSeconds));
}

}  // namespace
