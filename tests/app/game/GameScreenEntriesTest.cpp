// Entries on the game screen: pen and pencil, the rubber, the number pad's
// marks, the selection by touch, undo and redo of every kind of move, and the
// clicks they play.
#include <gtest/gtest.h>

#include <functional>

#include "GameScreenFixture.h"
#include "app/AudioPlayer.h"
#include "app/UserSettings.h"
#include "app/game/CustomNumberPadButton.h"
#include "platform/audio/AudioFilePlayer.h"

namespace {

using GameScreenEntries = GameScreenFixture;

// Cells of the fixture puzzle used below (all open): (0, 2) holds 4 in the
// solution, (1, 1) 7, (4, 4) 5.
struct UndoCase {
  // Shown by SCOPED_TRACE, so a failure inside the shared loop names its case.
  const char* move;
  // Runs before the first snapshot. Moves made here become older history, which the undo under
  // test has to leave alone.
  std::function<void(GameScreenFixture&)> prepare;
  // Must add exactly one move to the undo stack, however many taps it takes; the loop asserts
  // that.
  std::function<void(GameScreenFixture&)> act;
  // Spells out digits and counts, because the snapshots only compare the screen with itself and
  // would not notice a move with the wrong result.
  std::function<void(const TandriGUIViewController&)> expectAfterMove;
  // Where the selection is after the undo: the move's cell, or where it was.
  int selectedRowAfterUndo;
  // The loop turns row and column into a box and a cell of that box, since the screen keeps its
  // selection that way: (8, 6) is box 8, cell 6.
  int selectedColumnAfterUndo;
};

// Needs pencil mode to be on already; in pen mode the digits would be entered as values. Each
// digit should be listed once, as a second press takes its mark off again. The cell stays selected
// afterwards.
void markPencil(GameScreenFixture& f, int row, int column, std::initializer_list<int> digits) {
  f.tapCell(row, column);
  for (int digit : digits) f.tapDigit(digit);
}

// Runs each table entry through the same cycle: prepare, snapshot, one move, snapshot, undo, redo.
// Undo has to give back the first snapshot and redo the second, including the count of open cells
// and the pen or pencil mode.
TEST_F(GameScreenEntries, UndoRestoresTheBoardBeforeEachKindOfMoveAndRedoMakesItAgain) {
  const UndoCase cases[] = {
      {"pen entry into an empty cell", [](GameScreenFixture& f) { f.tapCell(0, 2); },
       [](GameScreenFixture& f) { f.tapDigit(4); },
       [](const TandriGUIViewController& game) {
         EXPECT_EQ(cellAt(game, 0, 2).value, 4);
         EXPECT_FALSE(cellAt(game, 0, 2).incorrect);
         // The givens leave 51 cells open, so one digit brings the count to 50.
         EXPECT_EQ(game.cellsRemaining(), 50);
       },
       0, 2},
      {"pen entry over a wrong digit",
       [](GameScreenFixture& f) {
         // Leaves a wrong digit as an older move and then selects another cell, so that the move
         // has to select (0, 2) again. Selecting records no move, so the later entry still adds
         // just one.
         f.enter(0, 2, 9);
         f.tapCell(5, 5);
       },
       [](GameScreenFixture& f) { f.enter(0, 2, 4); },
       [](const TandriGUIViewController& game) {
         EXPECT_EQ(cellAt(game, 0, 2).value, 4);
         EXPECT_FALSE(cellAt(game, 0, 2).incorrect);
         // Still 50: the wrong 9 already counted as a filled cell, so correcting it changes the
         // flag and not the count.
         EXPECT_EQ(game.cellsRemaining(), 50);
       },
       0, 2},
      {"pencil mark",
       [](GameScreenFixture& f) {
         f.tapButton("pencilButton");
         // Two marks exist before the move, so the undo must take off 3 alone and not simply clear
         // the cell.
         markPencil(f, 0, 2, {1, 2});
       },
       [](GameScreenFixture& f) { f.tapDigit(3); },
       [](const TandriGUIViewController& game) {
         const CellState cell = cellAt(game, 0, 2);
         EXPECT_TRUE(cell.marks[0] && cell.marks[1] && cell.marks[2]);
         EXPECT_EQ(cell.value, 0);
       },
       0, 2},
      {"erased value over pencil marks",
       [](GameScreenFixture& f) {
         f.tapButton("pencilButton");
         markPencil(f, 0, 2, {1, 2});
         // Without the return to pen mode, 9 would become a third mark. As a value it covers marks
         // 1 and 2 but does not delete them.
         f.tapButton("penButton");
         f.tapDigit(9);
       },
       [](GameScreenFixture& f) { f.tapButton("rubberButton"); },
       [](const TandriGUIViewController& game) {
         const CellState cell = cellAt(game, 0, 2);
         EXPECT_EQ(cell.value, 0);
         EXPECT_FALSE(cell.incorrect);
         EXPECT_TRUE(cell.marks[0] && cell.marks[1]) << "the marks show again";
         // Back to 51, since a cell that holds only marks counts as open.
         EXPECT_EQ(game.cellsRemaining(), 51);
       },
       0, 2},
      {"erased pencil marks",
       [](GameScreenFixture& f) {
         f.tapButton("pencilButton");
         markPencil(f, 0, 2, {1, 2});
         f.tapButton("penButton");
       },
       [](GameScreenFixture& f) { f.tapButton("rubberButton"); },
       [](const TandriGUIViewController& game) {
         // One press clears both marks as a single move, so one undo has to bring both back.
         EXPECT_EQ(cellAt(game, 0, 2).marks, (std::array<bool, 9>{}));
       },
       0, 2},
      {"shown solution of one cell",
       [](GameScreenFixture& f) {
         // With the confirmation off, the solve button shows the solution at once, and the alert
         // answered below is the one that follows it.
         f.defaults()->setBool(false, settings::solveConfirmation);
         // Fills 50 of the 51 open cells by touch. The one left is the last in row order, (8, 6),
         // whose solution is 1.
         f.enterSolution(/*leaveOpen=*/1);
         // Moves the selection off the cells at the end of the board, so that its jump to (8, 6)
         // on undo can be seen.
         f.tapCell(4, 4);
       },
       [](GameScreenFixture& f) {
         f.tapButton("solveButton");
         f.answerAlert("Stay In Game");
       },
       [](const TandriGUIViewController& game) {
         EXPECT_EQ(cellAt(game, 8, 6).value, 1);
         EXPECT_TRUE(game.hasBeenSolved());
         EXPECT_EQ(game.undoStack().back()->cellCount(), 1u);
       },
       // A one-cell move: its undo selects the cell.
       8, 6},
      {"shown solution of several cells",
       [](GameScreenFixture& f) {
         f.defaults()->setBool(false, settings::solveConfirmation);
         // One wrong and one right entry: the solution has to overwrite the 9 but has nothing to
         // change at (1, 1).
         f.enter(0, 2, 9);
         f.enter(1, 1, 7);
         f.tapCell(4, 4);
       },
       [](GameScreenFixture& f) {
         f.tapButton("solveButton");
         f.answerAlert("Stay In Game");
       },
       [](const TandriGUIViewController& game) {
         EXPECT_EQ(cellAt(game, 0, 2).value, 4);
         EXPECT_FALSE(cellAt(game, 0, 2).incorrect);
         EXPECT_EQ(game.cellsRemaining(), 0);
         // Of the 51 open cells, 49 are empty and one holds the wrong 9, which makes 50. The right
         // 7 at (1, 1) is not part of the move.
         EXPECT_EQ(game.undoStack().back()->cellCount(), 50u) << "every open or wrong cell";
       },
       4, 4},
  };
  for (const UndoCase& c : cases) {
    SCOPED_TRACE(c.move);
    // The test framework has already run SetUp once and will run TearDown once more at the end, so
    // each pass tears down first to keep the calls paired. Every case thus starts with a fresh app
    // and empty undo history.
    TearDown();
    SetUp();
    // The navigation stack owns the screen, so this reference is good only until the next
    // TearDown.
    TandriGUIViewController& game = openGame();
    c.prepare(*this);
    const BoardSnapshot before = snapshot(game);
    const size_t movesBefore = game.undoStack().size();
    c.act(*this);
    // Fatal, because the undo below would otherwise take back the wrong move, or only part of one.
    // Showing 50 solution cells also has to count as one.
    ASSERT_EQ(game.undoStack().size(), movesBefore + 1);
    c.expectAfterMove(game);
    const BoardSnapshot afterMove = snapshot(game);
    EXPECT_TRUE(game.outlets().undoButton->isEnabled());
    EXPECT_FALSE(game.outlets().redoButton->isEnabled());

    tapButton("undoButton");
    EXPECT_TRUE(snapshot(game) == before) << differences(snapshot(game), before);
    // Also covers the two solve cases: undoing a shown solution must clear the solved state along
    // with the digits.
    EXPECT_FALSE(game.hasBeenSolved());
    // The selection is not in the snapshot, so box and cell are checked separately.
    EXPECT_EQ(game.boxToBeUpdated(),
              board::boxOf(c.selectedRowAfterUndo, c.selectedColumnAfterUndo));
    EXPECT_EQ(game.cellNum(),
              board::cellInBoxOf(c.selectedRowAfterUndo, c.selectedColumnAfterUndo));
    EXPECT_TRUE(game.outlets().redoButton->isEnabled());
    // Undo stays enabled only if prepare left older moves: none in the first case, one in the
    // second.
    EXPECT_EQ(game.outlets().undoButton->isEnabled(), movesBefore > 0);

    tapButton("redoButton");
    // Redoing a move that completes the board can bring the alert up again; it is answered before
    // the board is compared.
    if (harness->visibleAlert()) answerAlert("Stay In Game");
    EXPECT_TRUE(snapshot(game) == afterMove) << differences(snapshot(game), afterMove);
    EXPECT_FALSE(game.outlets().redoButton->isEnabled());
    EXPECT_TRUE(game.outlets().undoButton->isEnabled());
  }
}

TEST_F(GameScreenEntries, EntriesThatChangeNothingRecordNoMove) {
  TandriGUIViewController& game = openGame();
  // The only move of this test; the later checks compare with the stack size and board right after
  // it.
  enter(0, 2, 4);
  const BoardSnapshot start = snapshot(game);
  const size_t moves = game.undoStack().size();
  tapDigit(4);
  EXPECT_EQ(game.undoStack().size(), moves) << "the digit the cell already holds";
  enter(0, 0, 9);
  EXPECT_EQ(cellAt(game, 0, 0).value, 5) << "a given";
  tapButton("rubberButton");
  EXPECT_EQ(cellAt(game, 0, 0).value, 5) << "the rubber leaves a given";
  tapButton("pencilButton");
  // Marks are indexed by digit - 1, so a mark for 7 would appear at index 6.
  enter(0, 2, 7);
  EXPECT_EQ(cellAt(game, 0, 2).marks[6], false) << "pencil marks on a cell with a value";
  // The snapshot includes the mode, so pen has to be on again before the final comparison.
  tapButton("penButton");
  tapCell(0, 3);
  tapButton("rubberButton");
  // The stack is compared once more here, which also covers the given and the pencil attempt
  // above.
  EXPECT_EQ(game.undoStack().size(), moves) << "the rubber on an empty cell without marks";
  EXPECT_TRUE(snapshot(game) == start) << differences(snapshot(game), start);
}

TEST_F(GameScreenEntries, WrongEntriesAreFlaggedAndANewMoveForgetsTheUndoneOnes) {
  TandriGUIViewController& game = openGame();
  enter(0, 2, 9);
  EXPECT_TRUE(cellAt(game, 0, 2).incorrect);
  // No new tap on the cell is needed: (0, 2) stays selected after the 9.
  tapDigit(4);
  EXPECT_FALSE(cellAt(game, 0, 2).incorrect);
  tapButton("undoButton");
  EXPECT_TRUE(cellAt(game, 0, 2).incorrect) << "the wrong digit is back, flagged again";
  tapButton("undoButton");
  EXPECT_EQ(cellAt(game, 0, 2).value, 0);
  EXPECT_FALSE(cellAt(game, 0, 2).incorrect) << "an empty cell is never flagged";
  EXPECT_EQ(game.cellsRemaining(), 51);
  // Both undone moves wait here, the 9 and the 4, until the next entry drops them.
  EXPECT_EQ(game.redoStack().size(), 2u);
  enter(1, 1, 7);
  EXPECT_TRUE(game.redoStack().empty());
  EXPECT_FALSE(game.outlets().redoButton->isEnabled());
}

TEST_F(GameScreenEntries, TheNumberPadShowsTheSelectedCellsMarksInPencilModeOnly) {
  TandriGUIViewController& game = openGame();
  // Collects the digits in rising order, so the result can be compared directly with a sorted
  // list.
  auto alternativeDigits = [&game] {
    std::vector<int> digits;
    for (int digit = 1; digit <= 9; ++digit) {
      if (game.getDigitButton(digit)->isInAlternativeState()) digits.push_back(digit);
    }
    return digits;
  };
  tapButton("pencilButton");
  EXPECT_TRUE(game.outlets().penButton->isEnabled());
  EXPECT_FALSE(game.outlets().pencilButton->isEnabled()) << "the active mode's button is disabled";
  markPencil(*this, 0, 2, {2, 6});
  EXPECT_EQ(alternativeDigits(), (std::vector<int>{2, 6}));
  tapCell(0, 3);
  EXPECT_TRUE(alternativeDigits().empty()) << "another cell, without marks";
  tapCell(0, 2);
  EXPECT_EQ(alternativeDigits(), (std::vector<int>{2, 6}));
  tapDigit(6);
  EXPECT_EQ(alternativeDigits(), (std::vector<int>{2})) << "a second press takes the mark off";
  tapButton("penButton");
  EXPECT_TRUE(alternativeDigits().empty()) << "pen mode";
  tapButton("pencilButton");
  // Mark 2 returns without being entered again: pen mode hid it on the pad but left it in the
  // cell.
  EXPECT_EQ(alternativeDigits(), (std::vector<int>{2}));
}

TEST_F(GameScreenEntries, TouchesSelectCellsByTheBoardsTouchMapAndADragFollowsThem) {
  TandriGUIViewController& game = openGame();
  tapCell(4, 7);
  // Row 4, column 7 lies in the middle row of boxes, at the right: 1 * 3 + 2 = 5. Inside that box
  // it is row 1, column 1: 1 * 3 + 1 = 4.
  EXPECT_EQ(game.boxToBeUpdated(), 5);
  EXPECT_EQ(game.cellNum(), 4);
  // The highlights sit on the cell: the bars 34 points across.
  EXPECT_EQ(game.outlets().rowHighlight->frame().origin.y, 143);
  EXPECT_EQ(game.outlets().rowHighlight->frame().origin.x, 2);
  EXPECT_EQ(game.outlets().columnHighlight->frame().origin.x, 249);
  EXPECT_EQ(game.outlets().columnHighlight->frame().origin.y, 2);
  EXPECT_EQ(game.outlets().cellHighlight->frame(), platform::Rect(249, 143, 34, 34));
  for (int index = 0; index < 9; ++index)
    EXPECT_EQ(game.box(index)->highlighted(), index == 5) << index;

  // The first column's cell starts at 2 and is 34 wide, so x = 36 lies just past it. Such a touch
  // must leave the selection alone.
  ASSERT_TRUE(harness->tap({36, 20})) << "a grid line";
  EXPECT_EQ(game.boxToBeUpdated(), 5);
  EXPECT_EQ(game.cellNum(), 4);

  // Points are x, then y: the drag starts on (0, 0), crosses to (0, 1) and goes down to (3, 1).
  ASSERT_TRUE(harness->press({19, 19}));
  harness->moveTo({54, 19});
  harness->moveTo({54, 125});
  harness->release({54, 125});
  EXPECT_EQ(game.boxToBeUpdated(), 3);
  EXPECT_EQ(game.cellNum(), 1) << "row 3, column 1";
  // Entered without another tap, so it lands where the drag ended.
  tapDigit(5);
  EXPECT_EQ(cellAt(game, 3, 1).value, 5);
}

// A point of the board: the centre of a cell, moved by (dx, dy).
platform::Point boardPoint(int row, int column, int dx = 0, int dy = 0) {
  // A point takes x first, so the column comes before the row here.
  return {double(board::cellCentre(column) + dx), double(board::cellCentre(row) + dy)};
}

TEST_F(GameScreenEntries, ANewSelectionPlaysTheGridClickAndEveryEntryButOnAGivenTheButtonClick) {
  struct SoundCase {
    const char* what;
    std::function<void(GameScreenFixture&)> prepare;
    std::function<void(GameScreenFixture&)> act;
    unsigned long gridClicks;
    unsigned long buttonClicks;
  };
  const SoundCase cases[] = {
      {"a touch on another cell", [](GameScreenFixture& f) { f.tapCell(0, 2); },
       [](GameScreenFixture& f) { f.tapCell(4, 4); }, 1, 0},
      {"a touch on the selected cell", [](GameScreenFixture& f) { f.tapCell(4, 4); },
       [](GameScreenFixture& f) { f.tapCell(4, 4); }, 0, 0},
      {"a touch on a grid line", [](GameScreenFixture& f) { f.tapCell(4, 7); },
       [](GameScreenFixture& f) {
         ASSERT_TRUE(f.harness->tap({36, 20}));
       },
       0, 0},
      {"a drag over three cells, moving inside each", [](GameScreenFixture& f) { f.tapCell(0, 2); },
       [](GameScreenFixture& f) {
         // The selection starts on (0, 2), so the press already changes it. Together with the
         // moves to (0, 1) and (3, 1) that makes three clicks; the small shifts inside a cell add
         // none.
         ASSERT_TRUE(f.harness->press(boardPoint(0, 0)));
         f.harness->moveTo(boardPoint(0, 0, 4, 4));
         f.harness->moveTo(boardPoint(0, 1));
         f.harness->moveTo(boardPoint(0, 1, -4, 3));
         f.harness->moveTo(boardPoint(3, 1));
         f.harness->release(boardPoint(3, 1, 2, -2));
       },
       3, 0},
      {"a digit that is entered", [](GameScreenFixture& f) { f.tapCell(0, 2); },
       [](GameScreenFixture& f) { f.tapDigit(4); }, 0, 1},
      {"the digit the cell already holds", [](GameScreenFixture& f) { f.enter(0, 2, 4); },
       [](GameScreenFixture& f) { f.tapDigit(4); }, 0, 1},
      {"a pencil mark on a cell with a value",
       [](GameScreenFixture& f) {
         f.enter(0, 2, 4);
         f.tapButton("pencilButton");
       },
       [](GameScreenFixture& f) { f.tapDigit(7); }, 0, 1},
      {"the rubber on an empty cell without marks", [](GameScreenFixture& f) { f.tapCell(0, 2); },
       [](GameScreenFixture& f) { f.tapButton("rubberButton"); }, 0, 1},
      {"a digit on a given", [](GameScreenFixture& f) { f.tapCell(0, 0); },
       [](GameScreenFixture& f) { f.tapDigit(9); }, 0, 0},
      {"the rubber on a given", [](GameScreenFixture& f) { f.tapCell(0, 0); },
       [](GameScreenFixture& f) { f.tapButton("rubberButton"); }, 0, 0},
      {"the solve button",
       [](GameScreenFixture& f) { f.defaults()->setBool(false, settings::solveConfirmation); },
       [](GameScreenFixture& f) { f.tapButton("solveButton"); }, 0, 0},
      {"the hint on a solved board",
       [](GameScreenFixture& f) {
         f.defaults()->setBool(false, settings::solveConfirmation);
         f.tapButton("solveButton");
         f.answerAlert("Stay In Game");
       },
       [](GameScreenFixture& f) { f.tapButton("hintButton"); }, 0, 0},
  };
  for (const SoundCase& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    openGame();
    // Fetched again for each case, since SetUp builds a new app with its own players.
    const std::shared_ptr<platform::AudioFilePlayer> grid =
        delegate->gridClickPlayer()->soundPlayer();
    const std::shared_ptr<platform::AudioFilePlayer> button =
        delegate->buttonClickPlayer()->soundPlayer();
    ASSERT_NE(grid, nullptr);
    ASSERT_NE(button, nullptr);
    c.prepare(*this);
    // Counted after prepare, so that its own taps and entries do not add to the result.
    const unsigned long gridBefore = grid->playCount();
    const unsigned long buttonBefore = button->playCount();
    c.act(*this);
    // Lets pending events run before the counts are read.
    harness->processEvents();
    EXPECT_EQ(grid->playCount() - gridBefore, c.gridClicks) << "grid clicks";
    EXPECT_EQ(button->playCount() - buttonBefore, c.buttonClicks) << "button clicks";
  }
}

}  // namespace
