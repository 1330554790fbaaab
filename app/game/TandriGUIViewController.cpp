// The game screen: creation, the set-up of the game and of its board, the
// selection's highlights and the writers of the board's cells.
#include "app/game/TandriGUIViewController.h"

#include <cassert>
#include <charconv>
#include <optional>

#include "app/AudioPlayer.h"
#include "app/PuzzleDatabase.h"
#include "app/TandriGUIAppDelegate.h"
#include "app/UncheckedPuzzle.h"
#include "app/UserSettings.h"
#include "app/Utils.h"
#include "app/game/BoardLayout.h"
#include "app/game/CustomNumberPadButton.h"
#include "app/game/Sudoku3x3BoxView.h"
#include "platform/audio/AudioFilePlayer.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"

namespace {

constexpr platform::Color kCheatedTitleColor = platform::Color::white(0.75);
constexpr platform::Color kCellHighlightColor = platform::Color::rgba(0, 0, 1, 0.2);
// showClockTitle writes the same text for each of these states, so the clock reads the same
// whether its button is idle, pressed or disabled.
constexpr unsigned kTitleStates[] = {platform::Control::StateNormal,
                                     platform::Control::StateHighlighted,
                                     platform::Control::StateDisabled};

// The whole text must be a number. from_chars stops at the first character it can't use, so "12a"
// leaves stop short of end and gives nothing, as do an empty text, a leading space and a value too
// large for int. A minus sign is accepted, which the stored puzzle id needs: kNotInLibrary is -1.
std::optional<int> parseInteger(const std::string& text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end) return std::nullopt;
  return value;
}

bool settingIsOn(const char* key) { return platform::UserDefaults::standard()->boolForKey(key); }

}  // namespace

// --- Creation -------------------------------------------------------------------

TandriGUIAppDelegate* TandriGUIViewController::appDelegate() const {
  return TandriGUIAppDelegate::shared();
}

TandriGUIViewController::TandriGUIViewController(Key, SavedGame savedGame) {
  Utils::initUserDefaults();
  solvedMusicPlayer_ = std::make_unique<AudioPlayer>("fresh-sparks4s", "mp3", /*isMusic=*/true);
  p_ = std::make_unique<SudokuPuzzle>();
  // A screen for the saved game keeps its row until it stores the game itself.
  if (savedGame == SavedGame::clear) clearCurrentPuzzleTable();
  // The order is drawn once per screen, and findHintTarget walks it as its last resort. It splits
  // each entry into entry / 9 and entry % 9, so the entries must stay within 0..80.
  Utils::fillArrayWithUniqueRand(hintCellIndices_.data(),
                                 static_cast<int>(hintCellIndices_.size()));
  if (appDelegate() != nullptr) {
    appDelegate()->setPlayingPuzzle(true);
    appDelegate()->setPuzzlePaused(false);
  }
}

std::shared_ptr<TandriGUIViewController> TandriGUIViewController::initWithNibName(
    const std::string& nibName) {
  if (nibName != kLayoutName) {
    platform::logLine("no layout named %s for the game screen", nibName.c_str());
    return nullptr;
  }
  // Key lets make_shared reach the public constructor while only this class can create one. The
  // delegate gets the screen after construction because no shared pointer to it exists inside the
  // constructor.
  auto screen = std::make_shared<TandriGUIViewController>(Key{}, SavedGame::clear);
  if (screen->appDelegate() != nullptr) screen->appDelegate()->setLiveGame(screen);
  return screen;
}

std::shared_ptr<TandriGUIViewController> TandriGUIViewController::initWithDBFields(
    const std::vector<std::string>& fields) {
  // This check must come before restoreFromDBFields, which indexes the row by column without
  // checking bounds. A row with extra fields is accepted.
  if (fields.size() < ResumeRow::count) {
    platform::logLine("a saved game needs %d fields, the row has %zu", ResumeRow::count,
                      fields.size());
    return nullptr;
  }
  auto screen = std::make_shared<TandriGUIViewController>(Key{}, SavedGame::keep);
  if (!screen->restoreFromDBFields(fields)) return nullptr;
  if (screen->appDelegate() != nullptr) screen->appDelegate()->setLiveGame(screen);
  return screen;
}

// Parses and checks every field it needs before it writes the first member, so a rejected row
// leaves the members as they were.
bool TandriGUIViewController::restoreFromDBFields(const std::vector<std::string>& fields) {
  auto field = [&fields](ResumeRow::Column column) -> const std::string& { return fields[column]; };
  const std::optional<int> storedPuzzleId = parseInteger(field(ResumeRow::storedPuzzleId));
  const std::optional<int> timePlayedSoFar = parseInteger(field(ResumeRow::timePlayedSoFar));
  const std::optional<int> hintsUsed = parseInteger(field(ResumeRow::hintsUsed));
  const std::optional<int> score = parseInteger(field(ResumeRow::score));
  if (!storedPuzzleId || !timePlayedSoFar || !hintsUsed || !score ||
      field(ResumeRow::currentCells).size() != 81 || field(ResumeRow::pencilMarks).size() != 729) {
    platform::logLine("the saved game's row is damaged: it is not resumed");
    return false;
  }
  loadingFromDB_ = true;
  storedPuzzleId_ = *storedPuzzleId;
  // The texts are only held here. They can't be placed until setUpGame has read the givens and
  // solved the board, because restoreSavedEntries skips givens and judges each digit against the
  // solution.
  currentCellsFromDB_ = field(ResumeRow::currentCells);
  pencilMarksFromDB_ = field(ResumeRow::pencilMarks);
  secondsPassed_ = *timePlayedSoFar;
  hintsUsed_ = *hintsUsed;
  scoreFromDB_ = *score;
  return true;
}

// --- Set-up -------------------------------------------------------------------

void TandriGUIViewController::loadView() { loadViewFromLayout(form_); }

void TandriGUIViewController::viewDidLoad() {
  // The layer loads a screen's view once and never unloads it; should it
  // load it again, the game is not set up twice: the new views show it.
  if (!gameSetUp_) setUpGame();
  fillBoardViews();
}

// The order matters: the givens come first, then the solution computed from them, then the saved
// entries, which need both. The timer starts last, on a finished game.
void TandriGUIViewController::setUpGame() {
  assert(!gameSetUp_);
  const UncheckedPuzzle* buffer =
      appDelegate() != nullptr ? appDelegate()->uncheckedPuzzle().get() : nullptr;
  if (buffer == nullptr) platform::logLine("no hand-over buffer: the game has no givens");
  p_->init();
  for (int row = 0; row < 9; ++row) {
    for (int column = 0; column < 9; ++column) {
      const int value = buffer != nullptr ? buffer->getCellFromRow(row, column) : 0;
      // The buffer holds digits 1..9, while the engine's cells hold 0..8 with -1 for empty, so a 5
      // is stored as 4. Any other value leaves the cell open for the player.
      if (value < 1 || value > 9) continue;
      p_->setCell(row, column, static_cast<int8_t>(value - 1));
      // The count starts at 81 and drops for each given: 30 givens leave 51 cells to fill.
      --cellsRemaining_;
    }
  }
  // Read with the givens: nothing else writes the buffer while this screen
  // is on the stack.
  isCaptured_ = buffer != nullptr && buffer->isCaptured();
  solvedPuzzle_ = p_->solve();
  if (loadingFromDB_) restoreSavedEntries();
  gameSetUp_ = true;
  runTimer();
}

void TandriGUIViewController::restoreSavedEntries() {
  assert(currentCellsFromDB_.size() == 81 && pencilMarksFromDB_.size() == 729);
  for (int row = 0; row < 9; ++row) {
    for (int column = 0; column < 9; ++column) {
      if (isGivenAt(row, column)) continue;
      const int index = board::cellIndexOf(row, column);
      KeptCell& cell = keptCell(row, column);
      const char digit = currentCellsFromDB_[index];
      if (digit >= '1' && digit <= '9') {
        cell.value = digit - '0';
        // The row doesn't carry the wrong mark, so it is worked out again from the solution.
        cell.incorrect = cell.value != solutionDigitAt(row, column);
        // A wrong digit counts as filled too, so a count of 0 means a full board and not yet a
        // solved one.
        --cellsRemaining_;
      }
      // Each cell owns nine characters in a row. For cell index 10, mark 3 is read at 10 * 9 + 2 =
      // 92. Marks are restored even beneath a digit, because clearing the digit keeps them.
      for (int mark = 1; mark <= 9; ++mark)
        cell.pencilMarks[mark - 1] = pencilMarksFromDB_[index * 9 + mark - 1] == '1';
    }
  }
  currentCellsFromDB_.clear();
  pencilMarksFromDB_.clear();
}

// Only shows the game and changes none of its counts or entries, so it can run again on freshly
// loaded views. Digits come from p_ for givens and from the kept cells for the rest.
void TandriGUIViewController::fillBoardViews() {
  if (!settingIsOn(settings::showHintsButton)) form_.hintButton->setHidden(true);
  // The button of the active mode is the disabled one; it looks pressed in.
  for (platform::Button* modeButton : {form_.penButton, form_.pencilButton}) {
    modeButton->setBackgroundImage(
        modeButton->backgroundImageForState(platform::Control::StateHighlighted),
        platform::Control::StateDisabled);
  }
  form_.penButton->setEnabled(!penMode_);
  form_.pencilButton->setEnabled(penMode_);
  form_.undoButton->setEnabled(!undoStack_.empty());
  form_.redoButton->setEnabled(!redoStack_.empty());

  // The pointers must be in place before the loop below, since boxAt and the highlight methods go
  // through boxes_ without a null check.
  boxes_ = {form_.box0, form_.box1, form_.box2, form_.box3, form_.box4,
            form_.box5, form_.box6, form_.box7, form_.box8};
  for (int index = 0; index < 9; ++index) boxes_[index]->initAtPosition(index);
  for (int row = 0; row < 9; ++row) {
    for (int column = 0; column < 9; ++column) {
      Sudoku3x3BoxView& box = boxAt(row, column);
      if (isGivenAt(row, column)) {
        box.setCellValue(p_->getCell(row, column) + 1);
        box.setFixedCell(true);
        continue;
      }
      const KeptCell& cell = keptCell(row, column);
      if (cell.value != 0) {
        box.setCellValue(cell.value);
        box.setIncorrectCell(cell.incorrect);
      }
      for (int mark = 1; mark <= 9; ++mark)
        box.setPencilMarkingOf(mark, cell.pencilMarks[mark - 1]);
    }
  }
  // The loop moved every box's current cell through boxAt but left boxToBeUpdated_ and cellNum_
  // alone. Selecting the same cell again brings the selected box back in step with them; otherwise
  // the assertion in selectedBox would fail.
  selectCell(selectedRow(), selectedColumn());
  positionHighlightsForRow(selectedRow(), selectedColumn());
  updateNumPadHighlights();
  showClockTitle();
  // A resumed game may already have hints counted, and a newly loaded button doesn't know that, so
  // the grey is applied here and not only when a hint is given.
  if (playerCheated()) greyClockTitle();
}

// --- Board ----------------------------------------------------------------------

CustomNumberPadButton* TandriGUIViewController::getDigitButton(int digit) const {
  switch (digit) {
    case 1:
      return form_.digit1Button;
    case 2:
      return form_.digit2Button;
    case 3:
      return form_.digit3Button;
    case 4:
      return form_.digit4Button;
    case 5:
      return form_.digit5Button;
    case 6:
      return form_.digit6Button;
    case 7:
      return form_.digit7Button;
    case 8:
      return form_.digit8Button;
    case 9:
      return form_.digit9Button;
    default:
      return nullptr;
  }
}

// Gives nullptr for an index outside 0..8, and also for a valid index until fillBoardViews has
// stored the layout's boxes.
Sudoku3x3BoxView* TandriGUIViewController::box(int index) const {
  return index >= 0 && index < 9 ? boxes_[index] : nullptr;
}

void TandriGUIViewController::positionHighlightsForRow(int row, int column) {
  platform::View* rowHighlight = form_.rowHighlight;
  platform::View* columnHighlight = form_.columnHighlight;
  const platform::Size rowSize = rowHighlight->frame().size;
  const platform::Size columnSize = columnHighlight->frame().size;
  // Views are placed by their centre, so half the size is added to the starting edge: a strip 30
  // high whose row starts at 100 gets its centre at 115. The row strip moves only vertically and
  // the column strip only horizontally.
  rowHighlight->setCenter(
      {rowSize.width / 2 + board::kOrigin, board::cellStart(row) + rowSize.height / 2});
  columnHighlight->setCenter(
      {board::cellStart(column) + columnSize.width / 2, columnSize.height / 2 + board::kOrigin});
  form_.cellHighlight->setBackgroundColor(kCellHighlightColor);
  // Takes its position from the two strips, so it must follow both moves above.
  form_.cellHighlight->setCenter({columnHighlight->center().x, rowHighlight->center().y});
  // Reads the selected box from the field and not from the row and column passed in, so selectCell
  // has to run first when the selection changes.
  for (int index = 0; index < 9; ++index) boxes_[index]->setHighlighted(index == boxToBeUpdated_);
}

void TandriGUIViewController::selectCell(int row, int column) {
  boxToBeUpdated_ = board::boxOf(row, column);
  cellNum_ = board::cellInBoxOf(row, column);
  boxes_[boxToBeUpdated_]->setCellToBeUpdated(cellNum_);
}

void TandriGUIViewController::restoreSelectedBoxCell() {
  boxes_[boxToBeUpdated_]->setCellToBeUpdated(cellNum_);
}

// Box views read and write one current cell, and this call moves it. If the box is also the
// selected one, its position no longer matches cellNum_, and restoreSelectedBoxCell must run
// before selectedBox is used again.
Sudoku3x3BoxView& TandriGUIViewController::boxAt(int row, int column) {
  Sudoku3x3BoxView& box = *boxes_[board::boxOf(row, column)];
  box.setCellToBeUpdated(board::cellInBoxOf(row, column));
  return box;
}

Sudoku3x3BoxView& TandriGUIViewController::selectedBox() {
  Sudoku3x3BoxView& box = *boxes_[boxToBeUpdated_];
  assert(box.cellToBeUpdated() == cellNum_);
  return box;
}

int TandriGUIViewController::selectedRow() const { return board::rowOf(boxToBeUpdated_, cellNum_); }

int TandriGUIViewController::selectedColumn() const {
  return board::columnOf(boxToBeUpdated_, cellNum_);
}

// Turns the engine's 0..8 into 1..9. Without a solution the result is 0, which no entered digit
// equals, so every entry then counts as wrong.
int TandriGUIViewController::solutionDigitAt(int row, int column) const {
  return solvedPuzzle_ ? solvedPuzzle_->getCell(row, column) + 1 : 0;
}

// p_ must hold nothing but givens: a player's digit written there would turn into a fixed cell.
bool TandriGUIViewController::isGivenAt(int row, int column) const {
  return p_->getCell(row, column) != -1;
}

// Updates the view and the kept cell together, because the save reads the kept cells and reloaded
// views are filled from them. It doesn't touch cellsRemaining_ or the undo stack; callers look
// after both. Pencil marks beneath the digit stay in the kept cell.
void TandriGUIViewController::writeValue(int row, int column, int value, bool incorrect) {
  assert(!isGivenAt(row, column) && value >= 0 && value <= 9);
  Sudoku3x3BoxView& box = boxAt(row, column);
  box.setCellValue(value);
  box.setIncorrectCell(incorrect);
  KeptCell& cell = keptCell(row, column);
  cell.value = value;
  cell.incorrect = incorrect;
}

void TandriGUIViewController::writePencilMark(int row, int column, int digit, bool marked) {
  assert(!isGivenAt(row, column) && digit >= 1 && digit <= 9);
  boxAt(row, column).setPencilMarkingOf(digit, marked);
  keptCell(row, column).pencilMarks[digit - 1] = marked;
}

void TandriGUIViewController::clearCellAt(int row, int column) {
  assert(!isGivenAt(row, column));
  Sudoku3x3BoxView& box = boxAt(row, column);
  box.clearCell();
  box.setIncorrectCell(false);
  KeptCell& cell = keptCell(row, column);
  // Clearing works in two steps. A kept cell with digit 7 and marks 2 and 4 first loses the 7 and
  // keeps its marks; a second clear, finding no digit, wipes the marks. The test must read the old
  // value before it is set to 0.
  if (cell.value != 0) {
    cell.value = 0;
  } else {
    cell.pencilMarks.fill(false);
  }
  cell.incorrect = false;
}

int TandriGUIViewController::scoreOfGivens() const {
  // Scores a copy, so whatever scoring does to its board can't reach the givens. As p_ holds no
  // player entries, the score doesn't depend on progress.
  auto copy = std::make_unique<SudokuPuzzle>();
  copy->initFromPuzzle(*p_);
  return copy->scorePuzzle();
}

// --- Clock title and music -------------------------------------------------------

void TandriGUIViewController::showClockTitle() {
  const QString title =
      settingIsOn(settings::timerEnabled)
          ? QString::asprintf("%02d:%02d", secondsPassed_ / 60, secondsPassed_ % 60)
          : QStringLiteral("--:--");
  for (unsigned state : kTitleStates) form_.timerButton->setTitle(title, state);
}

void TandriGUIViewController::greyClockTitle() {
  form_.timerButton->setTitleColor(kCheatedTitleColor, platform::Control::StateNormal);
  form_.timerButton->setTitleColor(kCheatedTitleColor, platform::Control::StateHighlighted);
}

// Called when a solved check fails, so the tune stops if it is playing while the board is no
// longer solved. Both the player and its inner sound player may be absent.
void TandriGUIViewController::pauseSolvedMusic() const {
  if (solvedMusicPlayer_ && solvedMusicPlayer_->soundPlayer())
    solvedMusicPlayer_->soundPlayer()->pause();
}
