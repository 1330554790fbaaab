// A generated puzzle played to the end in a real window, by real mouse clicks
// sent through the X server (xdotool), with the solution from the engine. Run
// by ctest under xvfb-run; skips when there is no X display or no xdotool.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QWindow>
#include <string>

#include "app/TandriGUIAppDelegate.h"
#include "app/UncheckedPuzzle.h"
#include "app/game/BoardLayout.h"
#include "app/game/Sudoku3x3BoxView.h"
#include "app/game/TandriGUIViewController.h"
#include "app/menu/NewGameViewController.h"
#include "app/menu/RootViewController.h"
#include "engine/SudokuPuzzle.h"
#include "platform/foundation/Folders.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/testing/AppHarness.h"
#include "tests/app/WindowDriver.h"

namespace {

TEST(GameScreenWindow, AGeneratedPuzzleIsPlayedToTheEndByMouseClicks) {
  if (const std::string reason = windowTestSkipReason(); !reason.empty()) GTEST_SKIP() << reason;

  platform::testing::AppHarness harness;
  if (platform::resourcePath("StoredPuzzles", "db").empty())
    GTEST_SKIP() << "the build tree's resources are not built";
  harness.start(std::make_unique<TandriGUIAppDelegate>());
  TandriGUIAppDelegate* delegate = TandriGUIAppDelegate::shared();
  ASSERT_NE(delegate, nullptr);
  platform::Window& window = *delegate->window();
  ASSERT_TRUE(harness.waitFor(
      [&] { return window.windowHandle() != nullptr && window.windowHandle()->isExposed(); }, 10));

  auto* root = dynamic_cast<RootViewController*>(
      delegate->navigationController()->viewControllers().front().get());
  ASSERT_NE(root, nullptr);
  ASSERT_TRUE(clickOn(*root->outlets().newGameButton));
  ASSERT_TRUE(harness.waitFor(
      [&] { return delegate->navigationController()->viewControllers().size() == 2; }, 30));
  auto* newGame =
      dynamic_cast<NewGameViewController*>(delegate->navigationController()->topViewController());
  ASSERT_NE(newGame, nullptr);
  ASSERT_TRUE(harness.waitFor([&] { return !delegate->navigationController()->isInTransition(); }));
  // The Easy button waits for the cache's generator to file an Easy puzzle;
  // at the lowest priority on a busy machine that can take minutes.
  ASSERT_TRUE(clickOn(*newGame->outlets().easyButton));
  ASSERT_TRUE(harness.waitFor(
      [&] { return delegate->navigationController()->viewControllers().size() == 3; }, 240));
  auto* game =
      dynamic_cast<TandriGUIViewController*>(delegate->navigationController()->topViewController());
  ASSERT_NE(game, nullptr);
  ASSERT_TRUE(harness.waitFor([&] { return !delegate->navigationController()->isInTransition(); }));

  // The solution, from the engine, of the givens the screen was handed.
  SudokuPuzzle givens;
  for (int row = 0; row < 9; ++row) {
    for (int column = 0; column < 9; ++column)
      givens.setGiven(row, column, delegate->uncheckedPuzzle()->getCellFromRow(row, column));
  }
  const SudokuPuzzle::Result solution = givens.solve();
  ASSERT_NE(solution, SudokuPuzzle::NO_SOLUTION());
  ASSERT_NE(solution, SudokuPuzzle::MANY_SOLUTIONS());

  int entered = 0;
  for (int row = 0; row < 9; ++row) {
    for (int column = 0; column < 9; ++column) {
      if (givens.getCell(row, column) != -1) continue;
      const int digit = solution->getCell(row, column) + 1;
      ASSERT_TRUE(clickAt(window, QPointF(board::cellCentre(column), board::cellCentre(row))));
      ASSERT_TRUE(harness.waitFor([&] {
        return game->boxToBeUpdated() == board::boxOf(row, column) &&
               game->cellNum() == board::cellInBoxOf(row, column);
      })) << "cell ("
          << row << ", " << column << ") was not selected";
      ASSERT_TRUE(clickOn(*game->getDigitButton(digit)));
      ASSERT_TRUE(harness.waitFor([&] { return valueAt(*game, row, column) == digit; }))
          << "digit " << digit << " did not reach (" << row << ", " << column << ")";
      ++entered;
    }
  }
  EXPECT_GT(entered, 0);
  ASSERT_TRUE(harness.waitFor([&] { return harness.visibleAlert().has_value(); }));
  const platform::testing::AlertInfo alert = *harness.visibleAlert();
  EXPECT_EQ(alert.title, "Congratulations!");
  EXPECT_TRUE(alert.message.startsWith("You solved a puzzle rated\n "))
      << alert.message.toStdString();
  EXPECT_TRUE(game->hasBeenSolved());
  EXPECT_EQ(game->cellsRemaining(), 0);
  harness.saveScreenshot("game-solved-in-window");
}

}  // namespace
