// The game screen's help and judgement: the hint, the shown solution, the
// game clock and the solved check with its congratulation.
#include <QString>
#include <QStringList>

#include "app/AudioPlayer.h"
#include "app/UserSettings.h"
#include "app/Utils.h"
#include "app/game/BoardLayout.h"
#include "app/game/Sudoku3x3BoxView.h"
#include "app/game/TandriGUIViewController.h"
#include "platform/audio/AudioFilePlayer.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/UserDefaults.h"

// --- Hint -------------------------------------------------------------------------------

void TandriGUIViewController::getHint(platform::Control* /*sender*/) {
  if (hasBeenSolved_) return;
  Utils::playButtonClick(appDelegate());
  int row = 0;
  int column = 0;
  // The search moves the boxes' current cells as it scans. Without a target the selection must be
  // put back here; with one, giveHintAt selects the hinted cell itself.
  if (!findHintTarget(row, column)) {
    restoreSelectedBoxCell();
    return;
  }
  giveHintAt(row, column);
}

// The cell to hint, first rule that gives one: the selected cell when it is
// empty or wrong; the first wrong cell in row order; the cell the engine's
// next single fills; the first open cell in the screen's random order.
bool TandriGUIViewController::findHintTarget(int& targetRow, int& targetColumn) {
  // An empty cell reads 0 and so differs from any solution digit, which lets one comparison catch
  // both blank and wrong cells. A selected cell that is already right falls through to the board
  // scan.
  const int value = selectedBox().getCellValue();
  if (value != solutionDigitAt(selectedRow(), selectedColumn())) {
    platform::logLine("Current cell is incorrect (i.e. blank/wrong number)\n");
    targetRow = selectedRow();
    targetColumn = selectedColumn();
    return true;
  }
  auto current = std::make_unique<SudokuPuzzle>();
  for (int row = 0; row < 9; ++row) {
    for (int column = 0; column < 9; ++column) {
      const Sudoku3x3BoxView& box = boxAt(row, column);
      const int cellValue = box.getCellValue();
      // Builds the engine's copy in the same pass that looks for wrong digits. setGiven takes the
      // view's digit as it is, with 0 for empty, unlike setCell in setUpGame, which gets the digit
      // less one. When the loop ends without returning, every filled open cell is right, so the
      // engine never reasons from a wrong entry.
      current->setGiven(row, column, cellValue);
      if (!box.isFixedCell() && cellValue != 0 && cellValue != solutionDigitAt(row, column)) {
        platform::logLine("Incorrect cell found at (%d, %d)\n", row, column);
        targetRow = row;
        targetColumn = column;
        return true;
      }
    }
  }
  platform::logLine("Looking for intelligent hint...\n");
  const int hintCell = current->getNextCellForHint();
  // The engine names a cell by one number, or -1 for none: 47 gives row 5, column 2.
  if (hintCell != -1) {
    targetRow = hintCell / 9;
    targetColumn = hintCell % 9;
    platform::logLine("Intelligent hint system suggests (%d, %d)\n", targetRow, targetColumn);
    return true;
  }
  platform::logLine("No intelligent hint found - picking randomly\n");
  for (const int cellIndex : hintCellIndices_) {
    const int row = cellIndex / 9;
    const int column = cellIndex % 9;
    const Sudoku3x3BoxView& box = boxAt(row, column);
    // Wrong digits were ruled out by the scan above, so a mismatch here is an empty cell.
    if (!box.isFixedCell() && box.getCellValue() != solutionDigitAt(row, column)) {
      targetRow = row;
      targetColumn = column;
      return true;
    }
  }
  return false;
}

// Enters the solution's digit as a pen entry whatever mode the player is in, then puts the mode
// back before the number pad is refreshed.
void TandriGUIViewController::giveHintAt(int row, int column) {
  const bool rememberedPenMode = penMode_;
  penMode_ = true;
  selectCell(row, column);
  positionHighlightsForRow(row, column);
  const int solutionDigit = solutionDigitAt(row, column);
  // Must run before writeValue, because it reads the digit that the hint is about to replace.
  addMoveToUndoStackForRow(row, column, selectedBox().getCellValue(), solutionDigit);
  // Only an empty cell lowers the count; a wrong digit was already counted when it was entered.
  // This test too needs the cell as it was before the write.
  if (!selectedBox().currentCellHasValue()) --cellsRemaining_;
  writeValue(row, column, solutionDigit, /*incorrect=*/false);
  penMode_ = rememberedPenMode;
  updateNumPadHighlights();
  // Counted before the solved check, since the hint may fill the last cell and solvedMessage asks
  // playerCheated.
  ++hintsUsed_;
  greyClockTitle();
  checkIfPuzzleIsSolved();
}

// --- Solution ---------------------------------------------------------------------------

void TandriGUIViewController::solveSudoku(platform::Control* /*sender*/) {
  if (!platform::UserDefaults::standard()->boolForKey(settings::solveConfirmation)) {
    showSolution();
    return;
  }
  // The pointer is a QPointer, so it turns null by itself once the alert object is deleted.
  solveConfirmation_ =
      new platform::AlertView("Solve confirmation", "Are you sure you want to solve this puzzle?",
                              this, "Yes", QStringList{"No"});
  solveConfirmation_->show();
}

void TandriGUIViewController::showSolution() {
  if (hasBeenSolved_) return;
  // One move collects every changed cell, so the whole solution is a single entry on the undo
  // stack.
  auto move = std::make_unique<MoveItem>();
  for (int boxIndex = 0; boxIndex < 9; ++boxIndex) {
    for (int cell = 0; cell < 9; ++cell) {
      Sudoku3x3BoxView& box = *boxes_[boxIndex];
      box.setCellToBeUpdated(cell);
      // Givens and correct digits are left out of the move; empty and wrong cells go in with their
      // old value, which has to be read before writeValue replaces it.
      if (box.isFixedCell() || (box.currentCellHasValue() && !box.isIncorrectCell())) continue;
      const int row = board::rowOf(boxIndex, cell);
      const int column = board::columnOf(boxIndex, cell);
      const int solutionDigit = solutionDigitAt(row, column);
      move->addCell(row, column, box.getCellValue(), solutionDigit);
      writeValue(row, column, solutionDigit, /*incorrect=*/false);
    }
  }
  cellsRemaining_ = 0;
  // Set before the check below, so that the congratulation carries the text for a cheated game.
  solveButtonUsed_ = true;
  greyClockTitle();
  checkIfPuzzleIsSolved();
  restoreSelectedBoxCell();
  move->setNewValueIsPen(true);
  pushNewMove(std::move(move));
  updateNumPadHighlights();
}

// Both alerts answer here, and button 0 means "Stay In Game" in one and "Yes" in the other, so the
// tag has to be tested before the index.
void TandriGUIViewController::alertView(platform::AlertView& alertView, int buttonIndex) {
  constexpr int kMainMenuButton = 1;  // the solved alert's; "Stay In Game" (0) stays
  if (alertView.tag() == kSolvedAlertTag) {
    if (buttonIndex == kMainMenuButton) returnToMenu(nullptr);
  } else if (buttonIndex == kSolveConfirmationYes) {  // "No" does nothing
    showSolution();
  }
  alertView.setDelegate(nullptr);
}

// --- Clock ------------------------------------------------------------------------------

void TandriGUIViewController::runTimer() {
  // One clock per screen, however often its view loads. The timer holds the
  // screen weakly: a screen that leaves the stack goes, and its disposal
  // stops the timer.
  if (timeTaken_) return;
  // sharedSelf needs a screen already owned by a shared pointer, which is why the clock starts at
  // set-up and not in the constructor. During a tick, lock keeps the screen alive until
  // showTimeTaken returns.
  std::weak_ptr<TandriGUIViewController> screen = sharedSelf();
  timeTaken_ = platform::Timer::scheduledTimer(1.0, [screen] {
    if (auto game = screen.lock()) game->showTimeTaken();
  });
}

void TandriGUIViewController::showTimeTaken() {
  // The timer keeps firing while the game is paused or solved; those ticks are just not counted.
  if (paused_ || hasBeenSolved_) return;
  ++secondsPassed_;
  showClockTitle();
  if (playerCheated()) greyClockTitle();
}

// --- Solved check -----------------------------------------------------------------------

bool TandriGUIViewController::puzzleIsSolved() {
  // Zero cells remaining only says that the board is full, so the digits are still compared below.
  // While a cell is open the scan is skipped.
  if (cellsRemaining_ > 0) return false;
  bool solved = true;
  for (int boxIndex = 0; boxIndex < 9 && solved; ++boxIndex) {
    for (int cell = 0; cell < 9 && solved; ++cell) {
      Sudoku3x3BoxView& box = *boxes_[boxIndex];
      box.setCellToBeUpdated(cell);
      const int row = board::rowOf(boxIndex, cell);
      const int column = board::columnOf(boxIndex, cell);
      if (!box.isFixedCell() && box.getCellValue() != solutionDigitAt(row, column)) solved = false;
    }
  }
  // The scan moved the current cell of the boxes it visited, the selected one perhaps among them.
  restoreSelectedBoxCell();
  return solved;
}

void TandriGUIViewController::checkIfPuzzleIsSolved() {
  // Set afresh at each check, so it can return to false when a solved board is changed, and the
  // clock then counts again.
  hasBeenSolved_ = puzzleIsSolved();
  if (!hasBeenSolved_) {
    pauseSolvedMusic();
    return;
  }
  if (solvedMusicPlayer_) {
    // Rewinds first, so that solving the board a second time plays the tune from its start.
    if (solvedMusicPlayer_->soundPlayer()) solvedMusicPlayer_->soundPlayer()->setCurrentTime(0);
    solvedMusicPlayer_->playSound();
  }
  auto* alert = new platform::AlertView("Congratulations!",
                                        QString::fromStdString(solvedMessage(scoreOfGivens())),
                                        this, "Stay In Game", QStringList{"Main Menu"});
  alert->setTag(kSolvedAlertTag);
  alert->show();
}

std::string TandriGUIViewController::solvedMessage(int score) const {
  std::string bestTimeText;
  std::string cheatText;
  if (playerCheated()) {
    // Seconds must be strictly lower: against a best of 300, 299 gives "in a new best time of
    // 4:59" and 300 just "in 5:00". With no best time the field is -1, which no time undercuts, so
    // the phrase is left out.
    cheatText = "You cheated, so your time won't be recorded!";
  } else if (secondsPassed_ < bestTime_) {
    bestTimeText = " a new best time of";
  }
  return QString::asprintf("You solved a puzzle rated\n %d (%s) in%s %d:%02d. %s", score,
                           Utils::getDifficultyNameFromScore(score).c_str(), bestTimeText.c_str(),
                           secondsPassed_ / 60, secondsPassed_ % 60, cheatText.c_str())
      .toStdString();
}
