// A generated puzzle played to the end in a real window, by real mouse clicks
// sent through the X server (xdotool), with the solution from the engine. Run
// by ctest under xvfb-run; skips when there is no X display or no xdotool.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QWindow>
#include <cstdlib>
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

namespace {

// Moves the pointer to a point of the window (in points) and clicks there.
bool clickAt(platform::Window& window, QPointF point) {
  const QPoint global = window.mapToGlobal(point.toPoint());
  const int code = QProcess::execute("xdotool", {"mousemove", "--sync", QString::number(global.x()),
                                                 QString::number(global.y()), "click", "1"});
  return code == 0;
}

QPointF centreOf(const QWidget& widget, const platform::Window& window) {
  return widget.mapTo(&window, QPointF(widget.width() / 2.0, widget.height() / 2.0));
}

int valueAt(const TandriGUIViewController& game, int row, int column) {
  Sudoku3x3BoxView* box = game.box(board::boxOf(row, column));
  const int current = box->cellToBeUpdated();
  box->setCellToBeUpdated(board::cellInBoxOf(row, column));
  const int value = box->getCellValue();
  box->setCellToBeUpdated(current);
  return value;
}

TEST(GameScreenWindow, AGeneratedPuzzleIsPlayedToTheEndByMouseClicks) {
  const char* display = std::getenv("DISPLAY");
  const char* platformName = std::getenv("QT_QPA_PLATFORM");
  if (display == nullptr || platformName == nullptr || std::string(platformName) != "xcb")
    GTEST_SKIP() << "needs an X display and QT_QPA_PLATFORM=xcb (ctest runs it under xvfb-run)";
  if (QStandardPaths::findExecutable("xdotool").isEmpty()) GTEST_SKIP() << "xdotool is missing";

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
  ASSERT_TRUE(clickAt(window, centreOf(*root->outlets().newGameButton, window)));
  ASSERT_TRUE(harness.waitFor(
      [&] { return delegate->navigationController()->viewControllers().size() == 2; }, 30));
  auto* newGame =
      dynamic_cast<NewGameViewController*>(delegate->navigationController()->topViewController());
  ASSERT_NE(newGame, nullptr);
  ASSERT_TRUE(harness.waitFor([&] { return !delegate->navigationController()->isInTransition(); }));
  // The Easy button waits for the cache's generator to file an Easy puzzle.
  ASSERT_TRUE(clickAt(window, centreOf(*newGame->outlets().easyButton, window)));
  ASSERT_TRUE(harness.waitFor(
      [&] { return delegate->navigationController()->viewControllers().size() == 3; }, 120));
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
      ASSERT_TRUE(clickAt(window, centreOf(*game->getDigitButton(digit), window)));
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
