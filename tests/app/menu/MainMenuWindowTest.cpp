// The whole app in a real window, driven by real mouse clicks sent through
// the X server (xdotool): the library opens empty, an Easy game is started
// from the menu, gets a digit and is paused; the app quits, starts again on
// the same files, resumes the game from the new-game screen, and the game,
// solved by clicks, is listed in the library with its best time. Run by
// ctest under xvfb-run; skips when there is no X display or no xdotool.
#include <gtest/gtest.h>

#include <QWindow>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/PuzzleDatabase.h"
#include "app/TandriGUIAppDelegate.h"
#include "app/UncheckedPuzzle.h"
#include "app/game/BoardLayout.h"
#include "app/game/CustomNumberPadButton.h"
#include "app/game/GamePausedViewController.h"
#include "app/game/Sudoku3x3BoxView.h"
#include "app/game/TandriGUIViewController.h"
#include "app/library/StoredPuzzlesTableViewCell.h"
#include "app/library/StoredPuzzlesTableViewCellView.h"
#include "app/library/StoredPuzzlesTableViewController.h"
#include "app/library/StoredPuzzlesViewController.h"
#include "app/menu/NewGameViewController.h"
#include "app/menu/RootViewController.h"
#include "engine/SudokuPuzzle.h"
#include "platform/foundation/Folders.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/controls/AlertView.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/TableView.h"
#include "platform/ui/testing/AppHarness.h"
#include "tests/app/WindowDriver.h"

namespace {

namespace fs = std::filesystem;

// An Easy puzzle for the cache, so that the Easy button need not wait for the
// generator (a newer generated one may still come first).
const std::string easyGivens =
    "530070000600195000098000060800060003400803001700020006060000280000419005000080079";
constexpr int easyScore = 2601;
constexpr double kScreenChangeSeconds = 30.0;

// One run of the app on the harness's folders.
class AppRun {
 public:
  AppRun() : harness(std::make_unique<platform::testing::AppHarness>()) {}

  void start() {
    harness->start(std::make_unique<TandriGUIAppDelegate>());
    delegate = TandriGUIAppDelegate::shared();
    ASSERT_NE(delegate, nullptr);
    ASSERT_TRUE(harness->waitFor(
        [&] { return window().windowHandle() != nullptr && window().windowHandle()->isExposed(); },
        10));
    menu = dynamic_cast<RootViewController*>(navigation().viewControllers().front().get());
    ASSERT_NE(menu, nullptr);
  }

  platform::Window& window() { return *delegate->window(); }
  platform::NavigationController& navigation() { return *delegate->navigationController(); }

  // Waits until `Screen` is on top of a stack of `depth` screens, and settled.
  template <class Screen>
  Screen* waitForTop(size_t depth) {
    Screen* shown = nullptr;
    harness->waitFor(
        [&] {
          shown = navigation().viewControllers().size() == depth
                      ? dynamic_cast<Screen*>(navigation().topViewController())
                      : nullptr;
          return shown != nullptr && !navigation().isInTransition();
        },
        kScreenChangeSeconds);
    return shown;
  }

  // Clicks a cell, then the digit button, and waits for the digit.
  void enter(TandriGUIViewController& game, int row, int column, int digit) {
    ASSERT_TRUE(clickAt(window(), QPointF(board::cellCentre(column), board::cellCentre(row))))
        << "xdotool failed";
    ASSERT_TRUE(harness->waitFor([&] {
      return game.boxToBeUpdated() == board::boxOf(row, column) &&
             game.cellNum() == board::cellInBoxOf(row, column);
    })) << "cell ("
        << row << ", " << column << ") was not selected";
    ASSERT_TRUE(clickOn(*game.getDigitButton(digit))) << "xdotool failed";
    ASSERT_TRUE(harness->waitFor([&] { return valueAt(game, row, column) == digit; }))
        << "digit " << digit << " did not reach (" << row << ", " << column << ")";
  }

  std::unique_ptr<platform::testing::AppHarness> harness;
  TandriGUIAppDelegate* delegate = nullptr;
  RootViewController* menu = nullptr;
};

// The givens in the hand-over buffer and their solution, as cell texts.
struct Puzzle {
  std::string fixedCells;
  std::string solution;  // empty when the givens have no unique solution
  bool isGiven(int row, int column) const { return fixedCells[row * 9 + column] != '0'; }
  int solutionDigit(int row, int column) const { return solution[row * 9 + column] - '0'; }
};

Puzzle puzzleInBuffer(const UncheckedPuzzle& buffer) {
  Puzzle puzzle;
  SudokuPuzzle givens;
  puzzle.fixedCells.assign(81, '0');
  for (int row = 0; row < 9; ++row) {
    for (int column = 0; column < 9; ++column) {
      const int value = buffer.getCellFromRow(row, column);
      givens.setGiven(row, column, value);
      puzzle.fixedCells[row * 9 + column] = static_cast<char>('0' + value);
    }
  }
  const SudokuPuzzle::Result solved = givens.solve();
  if (solved == SudokuPuzzle::NO_SOLUTION() || solved == SudokuPuzzle::MANY_SOLUTIONS())
    return puzzle;
  puzzle.solution.assign(81, '0');
  for (int cell = 0; cell < 81; ++cell)
    puzzle.solution[cell] = static_cast<char>('1' + solved->getCell(cell / 9, cell % 9));
  return puzzle;
}

void copyFolder(const fs::path& from, const fs::path& to) {
  fs::create_directories(to);
  fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

TEST(MainMenuWindow, AGameFromTheMenuIsPausedResumedAfterARestartAndSolvedIntoTheLibrary) {
  if (const std::string reason = windowTestSkipReason(); !reason.empty()) GTEST_SKIP() << reason;

  // What the first run leaves on disk for the second.
  const fs::path kept =
      fs::temp_directory_path() / ("velmora-menu-window-" + std::to_string(::getpid()));
  fs::remove_all(kept);
  Puzzle puzzle;
  int firstRow = -1, firstColumn = -1;
  {
    AppRun run;
    if (platform::resourcePath("StoredPuzzles", "db").empty())
      GTEST_SKIP() << "the build tree's resources are not built";
    PuzzleDatabase::copyTemplateIfMissing(PuzzleDatabase::templateFilePath(),
                                          PuzzleDatabase::workingFilePath());
    ASSERT_GT(PuzzleDatabase::insertIntoCache(easyGivens, easyScore, 0), 0);
    ASSERT_NO_FATAL_FAILURE(run.start());

    // The library opens with four empty tabs and goes back to the menu.
    ASSERT_TRUE(clickOn(*run.menu->outlets().puzzleLibraryButton)) << "xdotool failed";
    auto* library = run.waitForTop<platform::TabBarController>(2);
    ASSERT_NE(library, nullptr) << "the library did not open";
    for (const auto& tab : library->viewControllers()) {
      auto* puzzles = dynamic_cast<StoredPuzzlesViewController*>(tab.get());
      ASSERT_NE(puzzles, nullptr);
      EXPECT_TRUE(puzzles->tableViewController()->storedPuzzles().empty());
    }
    run.harness->saveScreenshot("window-library-empty");
    auto* easyTab = dynamic_cast<StoredPuzzlesViewController*>(library->selectedViewController());
    ASSERT_NE(easyTab, nullptr);
    EXPECT_EQ(easyTab->difficulty(), 0);
    ASSERT_TRUE(clickOn(*easyTab->outlets().backButton)) << "xdotool failed";
    ASSERT_NE(run.waitForTop<RootViewController>(1), nullptr);

    // An Easy game from the menu.
    ASSERT_TRUE(clickOn(*run.menu->outlets().newGameButton)) << "xdotool failed";
    auto* newGame = run.waitForTop<NewGameViewController>(2);
    ASSERT_NE(newGame, nullptr);
    ASSERT_TRUE(clickOn(*newGame->outlets().easyButton)) << "xdotool failed";
    auto* game = run.waitForTop<TandriGUIViewController>(3);
    ASSERT_NE(game, nullptr) << "no game screen after the Easy button";
    puzzle = puzzleInBuffer(*run.delegate->uncheckedPuzzle());
    ASSERT_EQ(puzzle.solution.size(), 81u) << "the game's givens have one solution";

    // One digit, then the pause (the timer button), which saves the game.
    for (int cell = 0; cell < 81 && firstRow < 0; ++cell) {
      if (!puzzle.isGiven(cell / 9, cell % 9)) {
        firstRow = cell / 9;
        firstColumn = cell % 9;
      }
    }
    ASSERT_GE(firstRow, 0);
    ASSERT_NO_FATAL_FAILURE(
        run.enter(*game, firstRow, firstColumn, puzzle.solutionDigit(firstRow, firstColumn)));
    ASSERT_TRUE(clickOn(*game->outlets().timerButton)) << "xdotool failed";
    ASSERT_TRUE(run.harness->waitFor([&] { return run.delegate->puzzlePaused(); }))
        << "the timer button did not pause the game";
    ASSERT_EQ(PuzzleDatabase::readResumeRows().size(), static_cast<size_t>(ResumeRow::count))
        << "the pause saved the game";

    // Quit, and keep the files.
    run.harness->terminate();
    copyFolder(run.harness->documentsFolder(), kept / "documents");
    fs::copy_file(run.harness->settingsFile(), kept / "settings.ini",
                  fs::copy_options::overwrite_existing);
  }

  AppRun run;
  copyFolder(kept / "documents", run.harness->documentsFolder());
  fs::copy_file(kept / "settings.ini", run.harness->settingsFile(),
                fs::copy_options::overwrite_existing);
  fs::remove_all(kept);
  ASSERT_NO_FATAL_FAILURE(run.start());
  ASSERT_EQ(run.navigation().viewControllers().size(), 1u) << "a paused game waits for a resume";

  // Resumed from the new-game screen, with the digit of the first run.
  ASSERT_TRUE(clickOn(*run.menu->outlets().newGameButton)) << "xdotool failed";
  auto* newGame = run.waitForTop<NewGameViewController>(2);
  ASSERT_NE(newGame, nullptr);
  ASSERT_TRUE(newGame->outlets().resumePreviousButton->isEnabled()) << "no saved game offered";
  ASSERT_TRUE(clickOn(*newGame->outlets().resumePreviousButton)) << "xdotool failed";
  auto* game = run.waitForTop<TandriGUIViewController>(3);
  ASSERT_NE(game, nullptr) << "the resume did not open the game";
  EXPECT_EQ(puzzleInBuffer(*run.delegate->uncheckedPuzzle()).fixedCells, puzzle.fixedCells);
  EXPECT_EQ(valueAt(*game, firstRow, firstColumn), puzzle.solutionDigit(firstRow, firstColumn));

  // Solved by clicks.
  for (int row = 0; row < 9; ++row) {
    for (int column = 0; column < 9; ++column) {
      const int digit = puzzle.solutionDigit(row, column);
      if (puzzle.isGiven(row, column) || valueAt(*game, row, column) == digit) continue;
      ASSERT_NO_FATAL_FAILURE(run.enter(*game, row, column, digit));
    }
  }
  ASSERT_TRUE(run.harness->waitFor([&] { return run.harness->visibleAlert().has_value(); }));
  EXPECT_EQ(run.harness->visibleAlert()->title, "Congratulations!");
  EXPECT_TRUE(game->hasBeenSolved());
  const int solvedIn = game->secondsPassed();
  auto* alert = qobject_cast<platform::AlertView*>(run.harness->visibleAlert()->widget);
  ASSERT_NE(alert, nullptr);
  ASSERT_TRUE(clickOn(*alert->buttonAtIndex(0))) << "xdotool failed";
  ASSERT_TRUE(run.harness->waitFor([&] { return !run.harness->visibleAlert().has_value(); }));

  // Back to the menu, and the puzzle is in the Easy tab with its best time.
  ASSERT_TRUE(clickOn(*game->outlets().menuButton)) << "xdotool failed";
  ASSERT_NE(run.waitForTop<RootViewController>(1), nullptr);
  ASSERT_TRUE(clickOn(*run.menu->outlets().puzzleLibraryButton)) << "xdotool failed";
  auto* library = run.waitForTop<platform::TabBarController>(2);
  ASSERT_NE(library, nullptr);
  auto* easyTab = dynamic_cast<StoredPuzzlesViewController*>(library->selectedViewController());
  ASSERT_NE(easyTab, nullptr);
  const std::vector<std::string>& rows = easyTab->tableViewController()->storedPuzzles();
  ASSERT_EQ(rows.size(), static_cast<size_t>(LibraryRow::count)) << "one stored puzzle";
  EXPECT_EQ(rows[LibraryRow::fixedCells], puzzle.fixedCells);
  EXPECT_EQ(rows[LibraryRow::bestTime], std::to_string(solvedIn));
  run.harness->processEvents(0.2);
  auto* row = dynamic_cast<StoredPuzzlesTableViewCell*>(
      easyTab->tableViewController()->tableView()->cellForRowAtIndexPath(
          platform::IndexPath::forRow(0)));
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->storedPuzzlesCellView()->lastDrawn().bestTime, bestTimeLine(solvedIn));
  run.harness->saveScreenshot("window-library-with-the-solved-game");
}

}  // namespace
