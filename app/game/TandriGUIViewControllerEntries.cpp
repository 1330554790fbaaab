// The game screen's entries: selecting a cell by touch, pen and pencil mode,
// digits, the rubber, the number pad's marks, and undo and redo.
#include <cassert>

#include "app/Utils.h"
#include "app/game/BoardLayout.h"
#include "app/game/CustomNumberPadButton.h"
#include "app/game/Sudoku3x3BoxView.h"
#include "app/game/TandriGUIViewController.h"

// --- Selection --------------------------------------------------------------------

void TandriGUIViewController::touchesBegan(const platform::Touches& touches) {
  // Until the set-up is done the box array may still be empty, and the selection below would go
  // through null pointers.
  if (!gameSetUp_) return;
  const std::optional<board::BoardCell> cell =
      board::newlySelectedCell(touches, view(), boxToBeUpdated_, cellNum_);
  // Without a newly selected cell nothing changes and no click is played.
  if (!cell) return;
  // The selection is stored first because both highlight calls below read it.
  selectCell(cell->row, cell->column);
  Utils::playGridClick(appDelegate());
  positionHighlightsForRow(cell->row, cell->column);
  updateNumPadHighlights();
}

// A drag moves the selection from cell to cell.
void TandriGUIViewController::touchesMoved(const platform::Touches& touches) {
  // Each newly reached cell therefore also gets the grid click and its own number pad state.
  touchesBegan(touches);
}

// --- Mode and number pad ------------------------------------------------------------

void TandriGUIViewController::togglePenPencilMode(platform::Control* /*sender*/) {
  Utils::playButtonClick(appDelegate());
  penMode_ = !penMode_;
  form_.penButton->setEnabled(!penMode_);
  form_.pencilButton->setEnabled(penMode_);
  // Comes after the flip, as the pad's marks depend on the new mode.
  updateNumPadHighlights();
}

// A button is lit only in pencil mode over a cell without a value. With marks 2 and 7, buttons 2
// and 7 light up; in pen mode, or once a digit covers the marks, all nine go dark.
void TandriGUIViewController::updateNumPadHighlights() {
  Sudoku3x3BoxView& box = selectedBox();
  const bool showsMarks = !box.currentCellHasValue() && !penMode_;
  for (int digit = 1; digit <= 9; ++digit)
    getDigitButton(digit)->setIsInAlternativeState(showsMarks && box.getPencilMarkingOf(digit));
}

// --- Digits -----------------------------------------------------------------------------

void TandriGUIViewController::setCellTo1(platform::Control* /*sender*/) { setCellToNumber(1); }
void TandriGUIViewController::setCellTo2(platform::Control* /*sender*/) { setCellToNumber(2); }
void TandriGUIViewController::setCellTo3(platform::Control* /*sender*/) { setCellToNumber(3); }
void TandriGUIViewController::setCellTo4(platform::Control* /*sender*/) { setCellToNumber(4); }
void TandriGUIViewController::setCellTo5(platform::Control* /*sender*/) { setCellToNumber(5); }
void TandriGUIViewController::setCellTo6(platform::Control* /*sender*/) { setCellToNumber(6); }
void TandriGUIViewController::setCellTo7(platform::Control* /*sender*/) { setCellToNumber(7); }
void TandriGUIViewController::setCellTo8(platform::Control* /*sender*/) { setCellToNumber(8); }
void TandriGUIViewController::setCellTo9(platform::Control* /*sender*/) { setCellToNumber(9); }

// Givens are left alone without even a click. On other cells the click is played even when the
// digit has no effect.
void TandriGUIViewController::setCellToNumber(int digit) {
  assert(digit >= 1 && digit <= 9);
  Sudoku3x3BoxView& box = selectedBox();
  if (box.isFixedCell()) return;
  const int value = box.getCellValue();
  // In pen mode a 5 over a 5 would be an empty undo step, so it is ignored. In pencil mode a cell
  // with a value takes no marks.
  const bool acts = penMode_ ? digit != value : value == 0;
  if (acts) {
    const int row = selectedRow();
    const int column = selectedColumn();
    // Recorded before the change, because the move copies the cell's marks as they are at this
    // moment.
    addMoveToUndoStackForRow(row, column, value, digit);
    updateBoxValueForRow(row, column, digit);
    checkIfPuzzleIsSolved();
  }
  Utils::playButtonClick(appDelegate());
}

// In pen mode the value is the new content, with 0 emptying the cell. In pencil mode it names the
// mark to toggle and must be 1..9, as it serves as an index. No move is recorded here, which lets
// undo and redo use this method too.
void TandriGUIViewController::updateBoxValueForRow(int row, int column, int value) {
  assert(row == selectedRow() && column == selectedColumn());
  Sudoku3x3BoxView& box = selectedBox();
  if (penMode_) {
    if (value != 0) {
      // Only filling an empty cell changes the count: replacing a 5 by a 7 leaves it as it was.
      if (!box.currentCellHasValue()) --cellsRemaining_;
      writeValue(row, column, value, value != solutionDigitAt(row, column));
    } else {
      if (box.currentCellHasValue()) ++cellsRemaining_;
      writeValue(row, column, 0, /*incorrect=*/false);
    }
    updateNumPadHighlights();
    return;
  }
  if (box.currentCellHasValue()) return;
  const bool marked = !box.getPencilMarkingOf(value);
  writePencilMark(row, column, value, marked);
  getDigitButton(value)->setIsInAlternativeState(marked);
}

// --- Rubber -----------------------------------------------------------------------------

void TandriGUIViewController::setCellToBlank(platform::Control* sender) {
  Sudoku3x3BoxView& box = selectedBox();
  if (box.isFixedCell()) return;
  Utils::playButtonClick(appDelegate());
  // Stays 0 when only marks are erased; undo tells the two kinds of erasure apart by this.
  int oldValue = 0;
  if (box.currentCellHasValue()) {
    oldValue = box.getCellValue();
    ++cellsRemaining_;
    // An emptied cell means the board is no longer complete, so the solved state and its music end
    // here.
    hasBeenSolved_ = false;
    pauseSolvedMusic();
  } else {
    bool anyMark = false;
    for (int digit = 1; digit <= 9; ++digit) anyMark = anyMark || box.getPencilMarkingOf(digit);
    // An empty cell without marks gives no move, so undo never has a step that changes nothing
    // from the rubber.
    if (!anyMark) return;
  }
  const int row = selectedRow();
  const int column = selectedColumn();
  // Recording during a redo would empty the redo stack through pushNewMove, while redoLastMove
  // still holds a reference to the move on top of it.
  if (sender != nullptr && sender == form_.rubberButton)
    addMoveToUndoStackForRow(row, column, oldValue, 0);
  clearCellAt(row, column);
  updateNumPadHighlights();
}

// --- Moves ------------------------------------------------------------------------------

void TandriGUIViewController::addMoveToUndoStackForRow(int row, int column, int prevValue,
                                                       int newValue) {
  // Reads the marks from the selected box, so the given row and column must be the selected cell's
  // and the board must still be unchanged.
  auto move = std::make_unique<MoveItem>();
  move->addCell(row, column, prevValue, newValue);
  Sudoku3x3BoxView& box = selectedBox();
  for (int digit = 1; digit <= 9; ++digit)
    move->prevPencilValues()[digit - 1] = box.getPencilMarkingOf(digit);
  // The mode is stored because a digit alone does not say whether it was an entry or a mark.
  move->setNewValueIsPen(penMode_);
  pushNewMove(std::move(move));
}

// A new move starts a different course of play, so the undone moves no longer fit the board and
// are dropped.
void TandriGUIViewController::pushNewMove(std::unique_ptr<MoveItem> move) {
  undoStack_.push_back(std::move(move));
  form_.undoButton->setEnabled(true);
  form_.redoButton->setEnabled(false);
  redoStack_.clear();
}

// Writes each cell's old or new value of a move of several cells, in pen mode,
// and keeps the selection where it was.
void TandriGUIViewController::applyValuesOfMove(const MoveItem& move, bool newValues) {
  // Pen mode is required because an old or new value may be 0, which is not a valid mark digit.
  assert(penMode_);
  const int selectedBoxIndex = boxToBeUpdated_;
  const int selectedCell = cellNum_;
  for (std::size_t i = 0; i < move.cellCount(); ++i) {
    const int row = move.rows()[i];
    const int column = move.cols()[i];
    // updateBoxValueForRow works on the selected cell only, so each cell of the move is selected
    // in turn.
    selectCell(row, column);
    updateBoxValueForRow(row, column, newValues ? move.newValues()[i] : move.prevValues()[i]);
  }
  // The fields alone are not enough: the move may have changed the current cell inside the
  // originally selected box, so that is put back as well.
  boxToBeUpdated_ = selectedBoxIndex;
  cellNum_ = selectedCell;
  restoreSelectedBoxCell();
}

void TandriGUIViewController::undoLastMove(platform::Control* /*sender*/) {
  if (undoStack_.empty()) return;
  const MoveItem& move = *undoStack_.back();
  const bool rememberedPenMode = penMode_;
  Utils::playButtonClick(appDelegate());
  if (move.isOneCellMove()) {
    const int row = move.rows()[0];
    const int column = move.cols()[0];
    const int oldValue = move.prevValues()[0];
    const int newValue = move.newValues()[0];
    selectCell(row, column);
    positionHighlightsForRow(row, column);
    // A pen entry or an erased value gets its old value back; a pencil mark
    // or erased marks get the nine marks as they were.
    const bool valueMove = newValue != 0 ? move.newValueIsPen() : oldValue != 0;
    // Traced as old to new: pen 0 to 5 and rubber 7 to 0 count as value moves. Pencil 0 to 3 and
    // an erasure of marks, 0 to 0, restore the marks instead.
    if (valueMove) {
      // The mode is switched for the call below, which reads it, and not for the player; the
      // remembered mode returns at the end.
      penMode_ = true;
      updateBoxValueForRow(row, column, oldValue);
      checkIfPuzzleIsSolved();
    } else {
      penMode_ = false;
      for (int digit = 1; digit <= 9; ++digit)
        writePencilMark(row, column, digit, move.prevPencilValues()[digit - 1]);
    }
  } else {
    penMode_ = true;
    applyValuesOfMove(move, /*newValues=*/false);
    checkIfPuzzleIsSolved();
  }
  // Only ownership passes to the other stack. The move itself stays where it is in memory, so the
  // reference remains valid up to here and beyond.
  redoStack_.push_back(std::move(undoStack_.back()));
  undoStack_.pop_back();
  form_.redoButton->setEnabled(true);
  form_.undoButton->setEnabled(!undoStack_.empty());
  // The player's own mode must be back before the pad is refreshed, since its marks depend on it.
  penMode_ = rememberedPenMode;
  updateNumPadHighlights();
}

void TandriGUIViewController::redoLastMove(platform::Control* /*sender*/) {
  if (redoStack_.empty()) return;
  const MoveItem& move = *redoStack_.back();
  const bool rememberedPenMode = penMode_;
  Utils::playButtonClick(appDelegate());
  if (move.isOneCellMove()) {
    const int row = move.rows()[0];
    const int column = move.cols()[0];
    const int newValue = move.newValues()[0];
    selectCell(row, column);
    positionHighlightsForRow(row, column);
    if (newValue != 0) {
      // A pencil mark is toggled again, giving the state the move made.
      penMode_ = move.newValueIsPen();
      // Toggling is right only because the cell is back in its state before the move: undo took
      // mark 3 away, so redo sets it again. Any new move empties the redo stack, which keeps this
      // true.
      updateBoxValueForRow(row, column, newValue);
      checkIfPuzzleIsSolved();
    } else {
      // The cell was selected above, so the rubber acts on it; the null sender keeps it from
      // recording a second move.
      setCellToBlank(nullptr);
    }
  } else {
    penMode_ = true;
    applyValuesOfMove(move, /*newValues=*/true);
    checkIfPuzzleIsSolved();
  }
  undoStack_.push_back(std::move(redoStack_.back()));
  redoStack_.pop_back();
  form_.undoButton->setEnabled(true);
  form_.redoButton->setEnabled(!redoStack_.empty());
  penMode_ = rememberedPenMode;
  updateNumPadHighlights();
}
