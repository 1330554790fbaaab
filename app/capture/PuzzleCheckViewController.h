#pragma once
// The check screen of a captured puzzle: the straightened photo of the grid
// lies behind the board, the recognised digits stand small in the corner of
// their cells over it, and the user selects cells by touch and corrects them
// with a number pad and a blank key. After the screen opens and after every
// correction the puzzle is checked: digits repeated in a row, column or box
// are marked, and a label tells whether the puzzle is valid (no repeats and
// one solution) and, if so, its rating. Only a valid puzzle can be played or
// tagged. The givens live in the delegate's hand-over buffer: the recognition
// wrote them there, this screen corrects them there, the game screen takes
// them from there. Its views come from the layout "PuzzleCheckViewController".
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/capture/PuzzleCheckItem.h"
#include "platform/graphics/Image.h"
#include "platform/ui/ViewController.h"
#include "ui_PuzzleCheckViewController.h"

namespace platform {
class Control;
}  // namespace platform

class Checker3x3BoxView;
class TandriGUIAppDelegate;
class UncheckedPuzzle;

class PuzzleCheckViewController : public platform::ViewController {
  Q_OBJECT

 public:
  static constexpr const char* kLayoutName = "PuzzleCheckViewController";
  static constexpr int kPortraitOrientation = 1;
  static constexpr const char* kInvalidText = "Invalid Sudoku. Please amend the puzzle.";
  // With the score and its difficulty name.
  static constexpr const char* kValidFormat = "Valid puzzle.\nRating: %d (%s)";

  // The screen of the layout "PuzzleCheckViewController"; nullptr for any other name.
  static std::shared_ptr<PuzzleCheckViewController> initWithNibName(const std::string& nibName);
  PuzzleCheckViewController();
  ~PuzzleCheckViewController() override;

  // The straightened grid image shown behind the board, kept until the screen
  // goes (any earlier one dropped); handed over before the push: the view
  // shows the image it had when it loaded.
  void setPuzzleImage(const platform::Image& image);
  const platform::Image& puzzleImage() const { return puzzleImage_; }

  bool shouldAutorotateToInterfaceOrientation(int orientation) const {
    return orientation == kPortraitOrientation;
  }

  // Selects the cell under the first touch; a drag moves the selection.
  void touchesBegan(const platform::Touches& touches) override;
  void touchesMoved(const platform::Touches& touches) override;

  // Corrects the selected cell: 1..9 a digit of the user's, 0 blank.
  void setCellToNumber(int number);
  // Marks the repeats of the buffer's puzzle and shows whether it is valid
  // and its rating.
  void checkPuzzle();
  // Marks every cell holding the item's digit in the item's unit; empties `items`.
  void highlightDuplicateValues(std::vector<PuzzleCheckItem>& items);
  void updateUIwithInvalidPuzzle();
  void updateUIwithPuzzleOfDifficultyScore(int score);
  // Moves the cell highlight to the cell's centre.
  void positionHighlightsForRow(int row, int column);

  // The running application's delegate, looked up at each use (none while the
  // application goes).
  TandriGUIAppDelegate* appDelegate() const;

  // State, for tests.
  int cellNum() const { return cellNum_; }
  int boxToBeUpdated() const { return boxToBeUpdated_; }
  Checker3x3BoxView* box(int index) const;
  // The layout's outlets (valid once the view has loaded).
  const Ui::PuzzleCheckViewController& outlets() const { return form_; }

 protected:
  void loadView() override;
  // Styles the buttons, fills the board from the buffer and checks the puzzle.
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
  void setCellToBlank(platform::Control* sender);
  void playPuzzle(platform::Control* sender);
  void tagPuzzle(platform::Control* sender);
  void returnToCaptureScreen(platform::Control* sender);

 private:
  UncheckedPuzzle* buffer() const;
  // The engine puzzle of the buffer's 81 cells, made the buffer's puzzle.
  void rebuildPuzzleOfGivens();
  void styleButtons();

  Ui::PuzzleCheckViewController form_;
  int cellNum_ = 0;                            // selected cell inside the selected box
  int boxToBeUpdated_ = 0;                     // selected box
  std::array<Checker3x3BoxView*, 9> boxes_{};  // [box], from the layout
  platform::Image puzzleImage_;
};
