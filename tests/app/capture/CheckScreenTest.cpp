// The check screen: the recognised digits over the photo, the marks of
// repeated digits, corrections, and the validity and rating of the puzzle.
#include <gtest/gtest.h>

#include <QString>
#include <string>
#include <vector>

#include "CheckScreenFixture.h"
#include "app/Utils.h"
#include "app/capture/PuzzleTaggingViewController.h"
#include "app/capture/RoundedRectView.h"
#include "app/game/TandriGUIViewController.h"
#include "engine/SudokuPuzzle.h"

namespace {

using CheckScreen = CheckScreenFixture;

std::string withDigits(std::string cells, const std::vector<std::pair<int, char>>& digits) {
  for (const auto& [index, digit] : digits) cells[index] = digit;
  return cells;
}

int index(int row, int column) { return row * 9 + column; }

// The engine's score of the givens, as the check computes it.
int scoreOf(const std::string& cells) {
  SudokuPuzzle puzzle;
  for (int i = 0; i < 81; ++i) puzzle.setGiven(i / 9, i % 9, cells[i] - '0');
  return puzzle.scorePuzzle();
}

QString validText(const std::string& cells) {
  const int score = scoreOf(cells);
  return QString::asprintf("Valid puzzle.\nRating: %d (%s)", score,
                           Utils::getDifficultyNameFromScore(score).c_str());
}

struct RepeatCase {
  const char* name;
  std::vector<std::pair<int, char>> digits;
  std::vector<std::string> marked;  // "row,column" in row order
};

TEST_F(CheckScreen, DigitsRepeatedInARowAColumnOrABoxAreAllMarked) {
  const RepeatCase cases[] = {
      // Three 5s across row 0, in three boxes; a 5 elsewhere is left alone.
      {"row",
       {{index(0, 0), '5'}, {index(0, 4), '5'}, {index(0, 8), '5'}, {index(4, 1), '5'}},
       {"0,0", "0,4", "0,8"}},
      {"column", {{index(1, 2), '3'}, {index(7, 2), '3'}, {index(4, 5), '3'}}, {"1,2", "7,2"}},
      // Same box, different rows and columns.
      {"box", {{index(3, 3), '7'}, {index(5, 5), '7'}, {index(8, 8), '7'}}, {"3,3", "5,5"}},
      // Two units at once: (2,0) repeats (2,6) in its row and (0,1) in its box.
      {"row and box",
       {{index(2, 0), '9'}, {index(2, 6), '9'}, {index(0, 1), '9'}},
       {"0,1", "2,0", "2,6"}},
  };
  for (const RepeatCase& repeat : cases) {
    SCOPED_TRACE(repeat.name);
    PuzzleCheckViewController& screen = openCheck(withDigits(kEmptyGrid, repeat.digits));
    EXPECT_EQ(duplicates(), repeat.marked);
    EXPECT_EQ(helperText(), QString::fromUtf8(PuzzleCheckViewController::kInvalidText));
    EXPECT_TRUE(neitherPlayableNorTaggable());
    // A digit from the photo that repeats is orange; one that does not, yellow.
    for (const auto& [cell, digit] : repeat.digits) {
      const int row = cell / 9;
      const int column = cell % 9;
      const CheckedCell shown = cellAt(row, column);
      EXPECT_EQ(shown.value, digit - '0');
      EXPECT_TRUE(shown.fromPhoto);
      EXPECT_EQ(
          screen.box(board::boxOf(row, column))->digitColorAt(board::cellInBoxOf(row, column)),
          shown.duplicate ? Checker3x3BoxView::kDuplicateColor
                          : Checker3x3BoxView::kFromPhotoColor);
    }
    navigation().popViewControllerAnimated(false);
    harness->processEvents();
  }
}

TEST_F(CheckScreen, ACorrectedPuzzleIsValidatedAndRated) {
  // The photo read (0,2) as 5: it repeats the 5 at (0,0) in row 0 and box 0.
  const std::string misread = withDigits(kValidGivens, {{index(0, 2), '5'}});
  openCheck(misread);
  EXPECT_EQ(duplicates(), (std::vector<std::string>{"0,0", "0,2"}));
  EXPECT_TRUE(neitherPlayableNorTaggable());

  // Blanked, the puzzle is the valid one: both marks go and it is rated.
  correct(0, 2, 0);
  EXPECT_EQ(cellAt(0, 2).value, 0);
  EXPECT_TRUE(duplicates().empty());
  EXPECT_EQ(helperText(), validText(kValidGivens));
  EXPECT_TRUE(playable());
  EXPECT_EQ(buffer().getCellFromRow(0, 2), 0);

  // A digit typed over a photo digit is the user's (green); the solution's
  // digit keeps the puzzle valid, with a rating of its own.
  correct(0, 4, 7);
  correct(0, 2, 4);
  const std::string corrected = withDigits(kValidGivens, {{index(0, 2), '4'}});
  EXPECT_FALSE(cellAt(0, 2).fromPhoto);
  EXPECT_FALSE(cellAt(0, 4).fromPhoto);
  EXPECT_EQ(check->box(0)->digitColorAt(2), Checker3x3BoxView::kUserColor);
  EXPECT_EQ(helperText(), validText(corrected));
  EXPECT_TRUE(playable());
  for (int i = 0; i < 81; ++i)
    ASSERT_EQ(buffer().getCellFromRow(i / 9, i % 9), corrected[i] - '0') << "cell " << i;
  // The buffer's puzzle is the corrected one, and it is still a captured puzzle.
  ASSERT_NE(buffer().puzzle(), nullptr);
  EXPECT_EQ(buffer().puzzle()->getCellFromRow(0, 2), 3);
  EXPECT_TRUE(buffer().isCaptured());

  // A wrong digit that repeats nowhere leaves no solution.
  correct(0, 2, 2);
  EXPECT_TRUE(duplicates().empty());
  EXPECT_EQ(helperText(), QString::fromUtf8(PuzzleCheckViewController::kInvalidText));
  EXPECT_TRUE(neitherPlayableNorTaggable());
}

TEST_F(CheckScreen, PuzzlesWithoutExactlyOneSolutionAreInvalid) {
  // No solution: row 0 lacks only a 9, and (0,8)'s column already has one.
  const std::string unsolvable = withDigits(kEmptyGrid, {{index(0, 0), '1'},
                                                         {index(0, 1), '2'},
                                                         {index(0, 2), '3'},
                                                         {index(0, 3), '4'},
                                                         {index(0, 4), '5'},
                                                         {index(0, 5), '6'},
                                                         {index(0, 6), '7'},
                                                         {index(0, 7), '8'},
                                                         {index(5, 8), '9'}});
  // Many solutions: the valid puzzle less its first row.
  const std::string ambiguous = std::string(9, '0') + kValidGivens.substr(9);
  for (const std::string& cells : {kEmptyGrid, unsolvable, ambiguous}) {
    SCOPED_TRACE(cells);
    openCheck(cells);
    EXPECT_TRUE(duplicates().empty());
    EXPECT_EQ(helperText(), QString::fromUtf8(PuzzleCheckViewController::kInvalidText));
    EXPECT_TRUE(neitherPlayableNorTaggable());
    navigation().popViewControllerAnimated(false);
    harness->processEvents();
  }
}

TEST_F(CheckScreen, TouchesMoveTheSelectionAndItsHighlight) {
  PuzzleCheckViewController& screen = openCheck(kValidGivens);
  RoundedRectView* highlight = screen.outlets().cellHighlight;
  EXPECT_EQ(screen.boxToBeUpdated(), 0);
  EXPECT_EQ(screen.cellNum(), 0);
  EXPECT_EQ(highlight->center().x, 19);
  EXPECT_EQ(highlight->center().y, 19);

  tapCell(4, 7);
  EXPECT_EQ(screen.boxToBeUpdated(), 5);
  EXPECT_EQ(screen.cellNum(), 4);
  EXPECT_EQ(highlight->center().x, 266);
  EXPECT_EQ(highlight->center().y, 160);
  EXPECT_EQ(screen.box(5)->cellToBeUpdated(), 4);

  // A grid line and a point beside the board select nothing.
  for (platform::Point point : {platform::Point{36, 160}, platform::Point{160, 320}}) {
    harness->tap(point);
    EXPECT_EQ(screen.boxToBeUpdated(), 5);
    EXPECT_EQ(screen.cellNum(), 4);
  }

  // A drag carries the selection along.
  ASSERT_TRUE(harness->press({double(board::cellCentre(0)), double(board::cellCentre(8))}));
  harness->moveTo({double(board::cellCentre(2)), double(board::cellCentre(8))});
  EXPECT_EQ(screen.boxToBeUpdated(), 6);
  EXPECT_EQ(screen.cellNum(), 8);
  harness->release({double(board::cellCentre(2)), double(board::cellCentre(8))});
  EXPECT_EQ(highlight->center().x, 89);
  EXPECT_EQ(highlight->center().y, 301);
}

TEST_F(CheckScreen, PlayOpensTheGameOnTheCorrectedGivensAndTagOpensTheTaggingScreen) {
  const std::string misread = withDigits(kValidGivens, {{index(8, 8), '1'}});
  openCheck(misread);
  correct(8, 8, 9);
  ASSERT_TRUE(playable());

  tapButton("tagButton");
  ASSERT_EQ(navigation().viewControllers().size(), 3u);
  EXPECT_NE(dynamic_cast<PuzzleTaggingViewController*>(navigation().topViewController()), nullptr);
  navigation().popViewControllerAnimated(false);
  harness->processEvents();

  tapButton("playButton");
  ASSERT_EQ(navigation().viewControllers().size(), 3u);
  auto* game = dynamic_cast<TandriGUIViewController*>(navigation().topViewController());
  ASSERT_NE(game, nullptr);
  harness->processEvents();
  const std::string corrected = withDigits(kValidGivens, {{index(8, 8), '9'}});
  for (int i = 0; i < 81; ++i) {
    if (corrected[i] == '0') continue;
    EXPECT_EQ(game->solutionDigitAt(i / 9, i % 9), corrected[i] - '0') << "given " << i;
  }
  EXPECT_EQ(game->solutionDigitAt(0, 2), kValidSolution[2] - '0');
  EXPECT_TRUE(game->tagFromDB().empty());
}

TEST_F(CheckScreen, BackReturnsToTheScreenBelow) {
  openCheck(kValidGivens);
  tapButton("backButton");
  harness->processEvents();
  EXPECT_EQ(navigation().viewControllers().size(), 1u);
}

}  // namespace
