#pragma once
// The game screen: the board of nine boxes, the number pad, pen and pencil
// entry, the rubber, undo and redo, hints, the shown solution, the game clock,
// the pause and the save of the game. Its views come from the layout
// "TandriGUIViewController".
//
// The game itself (givens, solution, counts, the restored entries and the
// clock's timer) is set up once per screen, when its view first loads, and is
// kept apart from the views: the board's cells are kept here as well as in the
// box views, so views loaded again would be filled from the kept cells and no
// second timer would start; the save reads the kept cells. The layer never
// unloads a loaded view.
//
// Implemented in four files: set-up and board (TandriGUIViewController.cpp),
// entries and undo (…Entries.cpp), hints, solution, clock and solved check
// (…Help.cpp), pause, save and leave (…Save.cpp).
#include <QPointer>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/InterruptibleGame.h"
#include "app/game/MoveItem.h"
#include "engine/SudokuPuzzle.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/controls/AlertView.h"
#include "ui_TandriGUIViewController.h"

namespace platform {
class Control;
class Timer;
}  // namespace platform

class AudioPlayer;
class CustomNumberPadButton;
class Sudoku3x3BoxView;
class TandriGUIAppDelegate;

class TandriGUIViewController : public platform::ViewController,
                                public InterruptibleGame,
                                public platform::AlertViewDelegate {
  Q_OBJECT

 public:
  static constexpr const char* kLayoutName = "TandriGUIViewController";
  // The tag of the solved alert; the solve confirmation has none (0).
  static constexpr int kSolvedAlertTag = 101;
  // The solve confirmation's buttons.
  static constexpr int kSolveConfirmationYes = 0;
  static constexpr int kSolveConfirmationNo = 1;
  static constexpr int kPortraitOrientation = 1;
  static constexpr int kNoBestTime = -1;
  static constexpr int kNotInLibrary = -1;

  // The screen for a new game, a captured puzzle or a library puzzle; its
  // givens are read from the delegate's hand-over buffer when its view loads.
  // Empties the saved game in progress. No screen for a layout other than
  // "TandriGUIViewController".
  static std::shared_ptr<TandriGUIViewController> initWithNibName(const std::string& nibName);
  // The screen for the saved game of a resume row (eight strings: see
  // PuzzleDatabase::readResumeRows). The saved row stays in the database
  // until this screen stores the game. No screen when the row is short, a
  // number is not one or its texts are not 81 and 729 characters long; an
  // entry other than "1".."9" leaves its cell empty, a mark other than "1"
  // leaves it off.
  static std::shared_ptr<TandriGUIViewController> initWithDBFields(
      const std::vector<std::string>& fields);

  // The disposal: stores the game once more and tells the delegate that no
  // game screen exists.
  ~TandriGUIViewController() override;

  // Set by callers before the push.
  int storedPuzzleId() const { return storedPuzzleId_; }
  void setStoredPuzzleId(int uniqueId) { storedPuzzleId_ = uniqueId; }
  int bestTime() const { return bestTime_; }
  void setBestTime(int seconds) override { bestTime_ = seconds; }
  const std::string& tagFromDB() const { return tagFromDB_; }
  void setTagFromDB(const std::string& tag) { tagFromDB_ = tag; }
  // The running application's delegate, looked up at each use: none while the
  // application goes, when screens are released after their delegate.
  TandriGUIAppDelegate* appDelegate() const;

  // The digit button for 1..9; nullptr for any other number.
  CustomNumberPadButton* getDigitButton(int digit) const;
  bool shouldAutorotateToInterfaceOrientation(int orientation) const {
    return orientation == kPortraitOrientation;
  }

  // Moves the three highlight views to the cell and marks the selected box.
  void positionHighlightsForRow(int row, int column);

  // --- Entries, pencil marks, undo and redo ---------------------------------
  void setCellToNumber(int digit);
  // Applies `value` to the selected cell (row and column are the selected
  // cell's) in the current mode.
  void updateBoxValueForRow(int row, int column, int value);
  void addMoveToUndoStackForRow(int row, int column, int prevValue, int newValue);
  void updateNumPadHighlights();
  void touchesBegan(const platform::Touches& touches) override;
  void touchesMoved(const platform::Touches& touches) override;

  // --- Hints, solution, clock and solved check --------------------------------
  void showSolution();
  void alertView(platform::AlertView& alertView, int buttonIndex) override;
  void runTimer();
  void showTimeTaken();
  bool puzzleIsSolved();
  void checkIfPuzzleIsSolved();

  // --- Pause, save and leave ---------------------------------------------------
  void setPaused(bool paused, bool animated) override;
  void storeCurrentPuzzleInDB() override;
  void clearCurrentPuzzleTable();

  // --- State, for the pause screen and for tests ---------------------------
  bool paused() const { return paused_; }
  bool penMode() const { return penMode_; }
  int cellsRemaining() const { return cellsRemaining_; }
  int hintsUsed() const { return hintsUsed_; }
  bool hasBeenSolved() const { return hasBeenSolved_; }
  bool solveButtonUsed() const { return solveButtonUsed_; }
  bool playerCheated() const { return hintsUsed_ > 0 || solveButtonUsed_; }
  int secondsPassed() const { return secondsPassed_; }
  int boxToBeUpdated() const { return boxToBeUpdated_; }
  int cellNum() const { return cellNum_; }
  bool loadingFromDB() const { return loadingFromDB_; }
  // The game has been set up (its board loaded).
  bool isGameSetUp() const { return gameSetUp_; }
  const std::vector<std::unique_ptr<MoveItem>>& undoStack() const { return undoStack_; }
  const std::vector<std::unique_ptr<MoveItem>>& redoStack() const { return redoStack_; }
  const std::shared_ptr<platform::Timer>& timeTaken() const { return timeTaken_; }
  const std::array<int32_t, 81>& hintCellIndices() const { return hintCellIndices_; }
  // The solution's digit 1..9 at (row, column); 0 before the set-up.
  int solutionDigitAt(int row, int column) const;
  // The layout's outlets (valid once the view has loaded).
  const Ui::TandriGUIViewController& outlets() const { return form_; }
  Sudoku3x3BoxView* box(int index) const;

 protected:
  void loadView() override;
  // Sets the game up the first time, then fills the views from it.
  void viewDidLoad() override;

 private slots:
  void setCellTo1(platform::Control* sender);
  void setCellTo2(platform::Control* sender);
  void setCellTo3(platform::Control* sender);
  void setCellTo4(platform::Control* sender);
  void setCellTo5(platform::Control* sender);
  void setCellTo6(platform::Control* sender);
  void setCellTo7(platform::Control* sender);
  void setCellTo8(platform::Control* sender);
  void setCellTo9(platform::Control* sender);
  // The rubber; records a move only when the sender is the rubber button
  // (redo clears again without a sender).
  void setCellToBlank(platform::Control* sender);
  void togglePenPencilMode(platform::Control* sender);
  void undoLastMove(platform::Control* sender);
  void redoLastMove(platform::Control* sender);
  void getHint(platform::Control* sender);
  void solveSudoku(platform::Control* sender);
  void timerButtonPressed(platform::Control* sender);
  void returnToMenu(platform::Control* sender);

 private:
  enum class SaveMode { addToSavedGames, replaceSavedGame };

 public:
  // Made only through the two initialisers.
  enum class SavedGame { clear, keep };
  class Key {
    Key() = default;
    friend class TandriGUIViewController;
  };
  TandriGUIViewController(Key, SavedGame savedGame);

 private:
  // A cell as the game keeps it apart from the box views. Givens are in `p_`.
  struct KeptCell {
    int value = 0;  // 0 empty, 1..9 the player's digit
    bool incorrect = false;
    std::array<bool, 9> pencilMarks{};  // [digit - 1]
  };

  // Set-up (TandriGUIViewController.cpp).
  bool restoreFromDBFields(const std::vector<std::string>& fields);
  void setUpGame();
  void restoreSavedEntries();
  void fillBoardViews();
  void showClockTitle();
  void greyClockTitle();
  // Selects (row, column): both fields and the box's current cell.
  void selectCell(int row, int column);
  // Puts the selected box's current cell back to cellNum.
  void restoreSelectedBoxCell();
  // The box holding (row, column), its current cell set to that cell.
  Sudoku3x3BoxView& boxAt(int row, int column);
  Sudoku3x3BoxView& selectedBox();
  int selectedRow() const;
  int selectedColumn() const;
  // The only writers of the board's cells (box view and kept cell alike).
  void writeValue(int row, int column, int value, bool incorrect);
  void writePencilMark(int row, int column, int digit, bool marked);
  void clearCellAt(int row, int column);
  KeptCell& keptCell(int row, int column) { return keptCells_[row * 9 + column]; }
  bool isGivenAt(int row, int column) const;
  int scoreOfGivens() const;
  void pauseSolvedMusic() const;

  // Entries (…Entries.cpp).
  void pushNewMove(std::unique_ptr<MoveItem> move);
  void applyValuesOfMove(const MoveItem& move, bool newValues);

  // Help (…Help.cpp).
  bool findHintTarget(int& targetRow, int& targetColumn);
  void giveHintAt(int row, int column);
  std::string solvedMessage(int score) const;

  // Save (…Save.cpp).
  void storeGame(SaveMode mode);
  std::shared_ptr<TandriGUIViewController> sharedSelf();

  Ui::TandriGUIViewController form_;
  std::unique_ptr<AudioPlayer> solvedMusicPlayer_;
  int cellNum_ = 0;
  int boxToBeUpdated_ = 0;
  std::array<Sudoku3x3BoxView*, 9> boxes_{};  // [box], from the layout
  bool penMode_ = true;
  bool paused_ = false;
  std::unique_ptr<SudokuPuzzle> p_;  // the givens
  SudokuPuzzle::Result solvedPuzzle_;
  int cellsRemaining_ = 81;
  int hintsUsed_ = 0;
  bool hasBeenSolved_ = false;
  bool solveButtonUsed_ = false;
  int secondsPassed_ = 0;
  std::shared_ptr<platform::Timer> timeTaken_;
  std::vector<std::unique_ptr<MoveItem>> undoStack_;  // last element on top
  std::vector<std::unique_ptr<MoveItem>> redoStack_;  // last element on top
  bool loadingFromDB_ = false;
  int storedPuzzleId_ = kNotInLibrary;
  int bestTime_ = kNoBestTime;
  std::string currentCellsFromDB_;  // held until the set-up has read it
  std::string pencilMarksFromDB_;   // likewise
  std::string tagFromDB_;           // empty: no tag
  int scoreFromDB_ = 0;             // 0: compute the score when needed
  std::array<int32_t, 81> hintCellIndices_{};
  bool gameSetUp_ = false;
  // The solve confirmation while it asks; a pause answers it "No".
  QPointer<platform::AlertView> solveConfirmation_;
  bool isCaptured_ = false;               // the buffer's flag, read with the givens
  std::array<KeptCell, 81> keptCells_{};  // [row * 9 + column]
};
