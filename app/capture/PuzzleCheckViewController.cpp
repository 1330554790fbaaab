/*
 * Shows the recognised givens over the photo and lets the user correct them until they make a
 * playable puzzle. Loading and each correction end in the same two steps: rebuildPuzzleOfGivens()
 * turns the buffer's cells into an engine puzzle, then checkPuzzle() reads that puzzle, marks
 * repeats and sets the play and tag buttons. The two stores count differently: the buffer holds 0
 * for blank and 1 to 9 for digits, the engine puzzle a negative value for blank and 0 to 8.
 * boxToBeUpdated_, cellNum_ and the selected box view's current cell must agree whenever a
 * correction arrives.
 */
#include "app/capture/PuzzleCheckViewController.h"

#include <QString>
#include <cassert>

#include "app/TandriGUIAppDelegate.h"
#include "app/UncheckedPuzzle.h"
#include "app/Utils.h"
#include "app/capture/Checker3x3BoxView.h"
#include "app/capture/PuzzleTaggingViewController.h"
#include "app/capture/RoundedRectView.h"
#include "app/game/BoardLayout.h"
#include "app/game/TandriGUIViewController.h"
#include "engine/SudokuPuzzle.h"
#include "platform/foundation/Log.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"

namespace {

// The play and tag buttons: red while disabled, green while enabled.
constexpr const char* kDisabledImageName = "RedButton.png";
constexpr int kDisabledLeftCap = 5;
constexpr const char* kEnabledImageName = "GreenButton.png";
constexpr int kEnabledLeftCap = 12;

// Flags of one check, [unit * 9 + value] for rows, columns and boxes.
using UnitFlags = std::array<bool, 81>;

}  // namespace

std::shared_ptr<PuzzleCheckViewController> PuzzleCheckViewController::initWithNibName(
    const std::string& nibName) {
  if (nibName != kLayoutName) {
    platform::logLine("no layout named %s for the check screen", nibName.c_str());
    return nullptr;
  }
  return std::make_shared<PuzzleCheckViewController>();
}

PuzzleCheckViewController::PuzzleCheckViewController() = default;

PuzzleCheckViewController::~PuzzleCheckViewController() = default;

void PuzzleCheckViewController::setPuzzleImage(const platform::Image& image) {
  puzzleImage_ = image;
}

// The result is null until viewDidLoad() has copied the outlets into boxes_.
Checker3x3BoxView* PuzzleCheckViewController::box(int index) const {
  assert(index >= 0 && index < 9);
  return boxes_[index];
}

// The caller does not own the result and should not keep it. It is null without a delegate or
// without a buffer, so its users below test it first.
UncheckedPuzzle* PuzzleCheckViewController::buffer() const {
  return appDelegate() != nullptr ? appDelegate()->uncheckedPuzzle().get() : nullptr;
}

// --- Set-up ---------------------------------------------------------------------

void PuzzleCheckViewController::loadView() { loadViewFromLayout(form_); }

TandriGUIAppDelegate* PuzzleCheckViewController::appDelegate() const {
  return TandriGUIAppDelegate::shared();
}

// The order matters: the box views are bound and numbered first because filling and checking go
// through boxes_, and the check comes last because it reads the puzzle that the rebuild stores.
void PuzzleCheckViewController::viewDidLoad() {
  styleButtons();
  form_.puzzleToCheck->setImage(puzzleImage_);

  boxes_ = {form_.box0, form_.box1, form_.box2, form_.box3, form_.box4,
            form_.box5, form_.box6, form_.box7, form_.box8};
  for (int index = 0; index < 9; ++index) boxes_[index]->initAtPosition(index);
  cellNum_ = 0;
  const UncheckedPuzzle* givens = buffer();
  if (givens == nullptr) platform::logLine("no hand-over buffer: the check screen has no digits");
  for (int boxIndex = 0; boxIndex < 9; ++boxIndex) {
    Checker3x3BoxView& box = *boxes_[boxIndex];
    for (int cell = 0; cell < 9; ++cell) {
      const int value = givens != nullptr ? givens->getCellFromRow(board::rowOf(boxIndex, cell),
                                                                   board::columnOf(boxIndex, cell))
                                          : 0;
      // The box view's setters act on its current cell, so the cell is chosen before its value and
      // mark.
      box.setCellToBeUpdated(cell);
      if (value < 1 || value > 9) continue;
      box.setCellValue(value);
      box.setIncorrectCell(true);  // here: a digit read from the photo
    }
  }
  boxes_[0]->setAlpha(1.0);

  boxToBeUpdated_ = 0;
  // The fill loop left each box view at cell 8, so box 0 goes back to cell 0 to match cellNum_.
  // The others can stay there, because touchesBegan() sets the cell of a box when it is selected.
  boxes_[0]->setCellToBeUpdated(0);
  positionHighlightsForRow(0, 0);
  rebuildPuzzleOfGivens();
  checkPuzzle();
}

void PuzzleCheckViewController::styleButtons() {
  const platform::Image disabled =
      platform::Image::named(kDisabledImageName).stretchable(kDisabledLeftCap, 0);
  const platform::Image enabled =
      platform::Image::named(kEnabledImageName).stretchable(kEnabledLeftCap, 0);
  // Both looks are installed once per button, so the later setEnabled() calls are enough to switch
  // between them.
  for (platform::Button* button : {form_.playButton, form_.tagButton}) {
    button->setBackgroundColor(platform::Color::clear());
    button->setBackgroundImage(disabled, platform::Control::StateDisabled);
    button->setTitleColor(platform::Color::black(), platform::Control::StateDisabled);
    button->setBackgroundImage(enabled, platform::Control::StateNormal);
    button->setTitleColor(platform::Color::black(), platform::Control::StateNormal);
  }
}

// Builds a new puzzle each time instead of editing the old one, so a digit that was blanked or
// replaced leaves nothing behind. Without a buffer it does nothing.
void PuzzleCheckViewController::rebuildPuzzleOfGivens() {
  UncheckedPuzzle* givens = buffer();
  if (givens == nullptr) return;
  auto puzzle = std::make_shared<SudokuPuzzle>();
  for (int row = 0; row < 9; ++row) {
    for (int column = 0; column < 9; ++column) {
      const int value = givens->getCellFromRow(row, column);
      // A repeated digit is stored like any other, so that the check finds it.
      if (value > 0) puzzle->setGiven(row, column, value);
    }
  }
  givens->setPuzzle(std::move(puzzle));
}

// --- Selection --------------------------------------------------------------------

void PuzzleCheckViewController::touchesBegan(const platform::Touches& touches) {
  // Until viewDidLoad() has filled boxes_ there is no cell to select.
  if (boxes_[0] == nullptr) return;
  // The present selection goes in with the touches. An empty answer leaves selection and highlight
  // alone and makes no click, which matters for drags, as touchesMoved() sends each move through
  // here.
  const std::optional<board::BoardCell> cell =
      board::newlySelectedCell(touches, view(), boxToBeUpdated_, cellNum_);
  if (!cell) return;
  boxToBeUpdated_ = cell->box();
  cellNum_ = cell->cellInBox();
  Utils::playGridClick(appDelegate());
  positionHighlightsForRow(cell->row, cell->column);
  // The view has to follow cellNum_, since setCellToNumber() writes to whatever cell the view has
  // as its current one.
  boxes_[boxToBeUpdated_]->setCellToBeUpdated(cellNum_);
}

void PuzzleCheckViewController::touchesMoved(const platform::Touches& touches) {
  touchesBegan(touches);
}

void PuzzleCheckViewController::positionHighlightsForRow(int row, int column) {
  RoundedRectView* highlight = form_.cellHighlight;
  highlight->setAlpha(1.0);
  // The column gives x and the row gives y, the reverse of the parameter order.
  highlight->setCenter(
      platform::Point{double(board::cellCentre(column)), double(board::cellCentre(row))});
}

// --- Corrections --------------------------------------------------------------------

void PuzzleCheckViewController::setCellTo1(platform::Control* /*sender*/) { setCellToNumber(1); }
void PuzzleCheckViewController::setCellTo2(platform::Control* /*sender*/) { setCellToNumber(2); }
void PuzzleCheckViewController::setCellTo3(platform::Control* /*sender*/) { setCellToNumber(3); }
void PuzzleCheckViewController::setCellTo4(platform::Control* /*sender*/) { setCellToNumber(4); }
void PuzzleCheckViewController::setCellTo5(platform::Control* /*sender*/) { setCellToNumber(5); }
void PuzzleCheckViewController::setCellTo6(platform::Control* /*sender*/) { setCellToNumber(6); }
void PuzzleCheckViewController::setCellTo7(platform::Control* /*sender*/) { setCellToNumber(7); }
void PuzzleCheckViewController::setCellTo8(platform::Control* /*sender*/) { setCellToNumber(8); }
void PuzzleCheckViewController::setCellTo9(platform::Control* /*sender*/) { setCellToNumber(9); }
// 0 is the buffer's value for an empty cell, which rebuildPuzzleOfGivens() skips.
void PuzzleCheckViewController::setCellToBlank(platform::Control* /*sender*/) {
  setCellToNumber(0);
}

// Writes the digit twice: to the box view for display and to the buffer, from which the puzzle is
// rebuilt. Without a buffer the digit still shows, but the check then reports an invalid puzzle.
void PuzzleCheckViewController::setCellToNumber(int number) {
  assert(number >= 0 && number <= 9);
  Checker3x3BoxView& box = *boxes_[boxToBeUpdated_];
  if (number > 0) {
    box.setCellValue(number);
    box.setIncorrectCell(false);  // the user's digit
  } else {
    box.clearCell();
  }
  Utils::playButtonClick(appDelegate());
  if (UncheckedPuzzle* givens = buffer()) {
    givens->setCellInRow(board::rowOf(boxToBeUpdated_, cellNum_),
                         board::columnOf(boxToBeUpdated_, cellNum_), static_cast<int8_t>(number));
  }
  rebuildPuzzleOfGivens();
  checkPuzzle();
}

// --- Check ----------------------------------------------------------------------------

void PuzzleCheckViewController::checkPuzzle() {
  // Works in two stages: a scan for repeats, then the solver, which runs only on a grid without
  // repeats. Having no puzzle at all counts as invalid.
  const UncheckedPuzzle* givens = buffer();
  if (givens == nullptr || !givens->puzzle()) {
    updateUIwithInvalidPuzzle();
    return;
  }
  const SudokuPuzzle& puzzle = *givens->puzzle();
  UnitFlags rowFlags{};
  UnitFlags columnFlags{};
  UnitFlags boxFlags{};
  std::vector<PuzzleCheckItem> items;
  bool repeats = false;
  auto test = [&](UnitFlags& flags, PuzzleCheckItem::Kind kind, int unit, int value) {
    // The first sight of a digit sets its flag and each later one adds an item. With a 5 (value 4)
    // at columns 2 and 7 of row 0, column 2 sets rowFlags[0 * 9 + 4] and column 7 finds it set,
    // giving the item (row, 0, 4).
    bool& seen = flags[unit * 9 + value];
    if (seen) {
      items.emplace_back(kind, unit, value);
      repeats = true;
    } else {
      seen = true;
    }
  };
  for (int row = 0; row < 9; ++row) {
    for (int column = 0; column < 9; ++column) {
      const int value = puzzle.getCellFromRow(row, column);
      // Only negative values are empty here; 0 stands for the digit 1 and must be tested like the
      // rest.
      if (value < 0) continue;
      test(rowFlags, PuzzleCheckItem::row, row, value);
      test(columnFlags, PuzzleCheckItem::column, column, value);
      test(boxFlags, PuzzleCheckItem::box, board::boxOf(row, column), value);
    }
  }
  // Called even with an empty list, because it also removes the marks of the previous check. It
  // empties the list, so the outcome is kept apart in `repeats`.
  highlightDuplicateValues(items);
  if (repeats) {
    updateUIwithInvalidPuzzle();
    return;
  }
  // The solver and the rating work on a copy, so the puzzle held by the buffer stays as the givens
  // made it.
  SudokuPuzzle copy;
  copy.initFromPuzzle(puzzle);
  if (Utils::hasUniqueSolution(copy)) {
    updateUIwithPuzzleOfDifficultyScore(copy.scorePuzzle());
  } else {
    updateUIwithInvalidPuzzle();
  }
}

// Clears the marks on all 81 cells, then takes the items from the back and walks the nine cells of
// each item's unit. Marking a cell twice is harmless, so a digit found in several units, or three
// times in one, needs no special care.
void PuzzleCheckViewController::highlightDuplicateValues(std::vector<PuzzleCheckItem>& items) {
  for (Checker3x3BoxView* box : boxes_) {
    for (int cell = 0; cell < 9; ++cell) {
      box->setCellToBeUpdated(cell);
      box->setDuplicateCell(false);
    }
  }
  const UncheckedPuzzle* givens = buffer();
  const SudokuPuzzle* puzzle = givens != nullptr ? givens->puzzle().get() : nullptr;
  // An item names only the unit and the digit, so the comparison finds the first holder as well as
  // the later ones. `puzzle` must not be null here; the loop below tests it before calling.
  auto markIfRepeated = [&](int row, int column, int value) {
    if (puzzle->getCellFromRow(row, column) != value) return;
    Checker3x3BoxView& box = *boxes_[board::boxOf(row, column)];
    box.setCellToBeUpdated(board::cellInBoxOf(row, column));
    box.setDuplicateCell(true);
  };
  while (!items.empty()) {
    const PuzzleCheckItem item = items.back();
    if (puzzle != nullptr) {
      for (int i = 0; i < 9; ++i) {
        // For the item (box, 4, 6), i runs over the cells of the centre box, rows 3 to 5 and
        // columns 3 to 5, and those holding a 7 are marked.
        switch (item.itemType) {
          case PuzzleCheckItem::row:
            markIfRepeated(item.location, i, item.value);
            break;
          case PuzzleCheckItem::column:
            markIfRepeated(i, item.location, item.value);
            break;
          case PuzzleCheckItem::box:
            markIfRepeated(board::rowOf(item.location, i), board::columnOf(item.location, i),
                           item.value);
            break;
          default:
            break;
        }
      }
    }
    items.pop_back();
  }
  // The loops above moved the current cell of the box views. Without this step the next correction
  // would show up in the wrong cell.
  boxes_[boxToBeUpdated_]->setCellToBeUpdated(cellNum_);
}

void PuzzleCheckViewController::updateUIwithInvalidPuzzle() {
  form_.helperText->setText(QString::fromUtf8(kInvalidText));
  form_.playButton->setEnabled(false);
  form_.tagButton->setEnabled(false);
}

void PuzzleCheckViewController::updateUIwithPuzzleOfDifficultyScore(int score) {
  // The temporary name string lives until the end of this statement, so its c_str() is valid while
  // asprintf() formats it.
  form_.helperText->setText(
      QString::asprintf(kValidFormat, score, Utils::getDifficultyNameFromScore(score).c_str()));
  form_.playButton->setEnabled(true);
  form_.tagButton->setEnabled(true);
}

// --- Leaving ------------------------------------------------------------------------------

void PuzzleCheckViewController::playPuzzle(platform::Control* /*sender*/) {
  Utils::playButtonClick(appDelegate());
  // The buffer already holds the corrected givens.
  auto game = TandriGUIViewController::initWithNibName(TandriGUIViewController::kLayoutName);
  // Without a game screen or a navigation controller the user simply stays on this screen.
  if (game && navigationController()) navigationController()->pushViewController(game, true);
}

void PuzzleCheckViewController::tagPuzzle(platform::Control* /*sender*/) {
  Utils::playButtonClick(appDelegate());
  auto tagging =
      PuzzleTaggingViewController::initWithNibName(PuzzleTaggingViewController::kLayoutName);
  if (tagging && navigationController()) navigationController()->pushViewController(tagging, true);
}

// The buffer is left with the corrections made so far; nothing is undone on the way back.
void PuzzleCheckViewController::returnToCaptureScreen(platform::Control* /*sender*/) {
  Utils::playButtonClick(appDelegate());
  if (navigationController()) navigationController()->popViewControllerAnimated(true);
}
