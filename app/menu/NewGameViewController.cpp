/*
 * Starts new games of four difficulties and resumes the saved one. A difficulty button locks the
 * screen, shows a spinner and starts a request thread, which takes puzzles from the cache until
 * one has a unique solution and hands it to the main thread. There startPlayingPuzzle copies it
 * into the delegate's shared UncheckedPuzzle buffer and pushes a game screen. Resuming works from
 * the strings read in viewDidLoad, which also copies their givens into that buffer.
 */
#include "app/menu/NewGameViewController.h"

#include <cstdlib>

#include "app/PuzzleDatabase.h"
#include "app/SudokuPuzzleCache.h"
#include "app/TandriGUIAppDelegate.h"
#include "app/UncheckedPuzzle.h"
#include "app/Utils.h"
#include "app/game/TandriGUIViewController.h"
#include "engine/SudokuPuzzle.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/Thread.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/controls/ActivityIndicatorView.h"

NewGameViewController::NewGameViewController(std::shared_ptr<SudokuPuzzleCache> puzzleCache)
    : puzzleCache_(std::move(puzzleCache)) {
  // The cache may be null: then no generator runs and startGameOfDifficulty turns new games down.
  // A thread started here is cancelled in the destructor.
  if (puzzleCache_) cacheThread_ = puzzleCache_->startGeneratorThread();
}

NewGameViewController::~NewGameViewController() {
  if (puzzleCache_) puzzleCache_->cancelThread(cacheThread_);
}

void NewGameViewController::loadView() { loadViewFromLayout(form_); }

void NewGameViewController::viewDidLoad() {
  currentPuzzleFields_ = PuzzleDatabase::readResumeRows();
  // An incomplete result means there is nothing to resume, so the buffer stays untouched and the
  // resume button is not enabled.
  if (currentPuzzleFields_.size() < ResumeRow::count) return;
  TandriGUIAppDelegate* delegate = TandriGUIAppDelegate::shared();
  if (delegate == nullptr || !delegate->uncheckedPuzzle()) return;
  UncheckedPuzzle& buffer = *delegate->uncheckedPuzzle();
  const std::string& fixedCells = currentPuzzleFields_[ResumeRow::fixedCells];
  buffer.setCellsRemaining(81);
  // The mark is left set when this method ends; it is cleared once a game has been resumed or
  // started from this screen.
  buffer.setInUse(true);
  for (int row = 0; row < 9; ++row) {
    for (int column = 0; column < 9; ++column) {
      // Row 2, column 3 reads character 21; '5' becomes 5, and '0' becomes 0 and does not lower
      // the count.
      const auto value = static_cast<int8_t>(fixedCells[row * 9 + column] - '0');
      buffer.setCellInRow(row, column, value);
      if (value > 0) buffer.setCellsRemaining(buffer.cellsRemaining() - 1);
    }
  }
  form_.resumePreviousButton->setEnabled(true);
}

void NewGameViewController::startEasyGame(platform::Control* /*sender*/) {
  Utils::playButtonClick(TandriGUIAppDelegate::shared());
  startGameOfDifficulty(0);
}

void NewGameViewController::startMediumGame(platform::Control* /*sender*/) {
  Utils::playButtonClick(TandriGUIAppDelegate::shared());
  startGameOfDifficulty(1);
}

void NewGameViewController::startHardGame(platform::Control* /*sender*/) {
  Utils::playButtonClick(TandriGUIAppDelegate::shared());
  startGameOfDifficulty(2);
}

void NewGameViewController::startExtremeGame(platform::Control* /*sender*/) {
  Utils::playButtonClick(TandriGUIAppDelegate::shared());
  startGameOfDifficulty(3);
}

void NewGameViewController::startGameOfDifficulty(int difficulty) {
  // Tested before the buttons are disabled, so the screen stays usable when there is no cache.
  if (!puzzleCache_) {
    platform::logLine("no puzzle cache for a new game");
    return;
  }
  // The buttons stay off until startPlayingPuzzle, so a second touch cannot start another request
  // while this one runs.
  setButtonsEnabled(false, false);
  spinner_ =
      new platform::ActivityIndicatorView(platform::ActivityIndicatorView::Style::WhiteLarge);
  const platform::Rect bounds = view()->bounds();
  spinner_->setCenter(platform::Point{bounds.size.width / 2, bounds.size.height / 2});
  view()->addSubview(spinner_);
  spinner_->startAnimating();

  // The thread holds the screen weakly, so it neither keeps a closed screen alive nor uses a
  // destroyed one. shared_from_this needs a screen that is already owned by a shared_ptr.
  std::weak_ptr<NewGameViewController> screen =
      std::static_pointer_cast<NewGameViewController>(shared_from_this());
  SudokuPuzzleCache* cache = puzzleCache_.get();  // outlives its request threads
  puzzleCache_->startRequestThread([cache, difficulty, screen] {
    // Taking the result as a shared_ptr makes the inner lambda copyable, which a captured
    // unique_ptr would prevent.
    std::shared_ptr<SudokuPuzzle> taken = getPuzzleFromCache(*cache, difficulty);
    if (!taken) return;
    // Only the search belongs on the request thread; the views and the navigation stack are used
    // on the main thread. The screen is locked there too, and if it has gone the puzzle is
    // dropped.
    platform::performOnMainThread(
        [screen, taken] {
          std::shared_ptr<NewGameViewController> self = screen.lock();
          if (!self) return;
          self->puzzle_ = taken;
          self->startPlayingPuzzle();
        },
        /*waitUntilDone=*/false);
  });
}

std::unique_ptr<SudokuPuzzle> NewGameViewController::getPuzzleFromCache(SudokuPuzzleCache& cache,
                                                                        int difficulty) {
  // Ends with the first puzzle that passes, or with null when the cache returns none. A rejected
  // puzzle is freed before the next one is fetched. No screen state is used, so this can go on
  // after the screen has closed.
  while (true) {
    std::unique_ptr<SudokuPuzzle> puzzle = cache.GetPuzzle(difficulty);
    if (!puzzle) return nullptr;
    if (Utils::hasUniqueSolution(*puzzle)) return puzzle;
    // Its cache row is gone already.
    platform::logLine("dropping a cached puzzle without a unique solution");
  }
}

void NewGameViewController::startPlayingPuzzle() {
  TandriGUIAppDelegate* delegate = TandriGUIAppDelegate::shared();
  if (puzzle_ && delegate != nullptr && delegate->uncheckedPuzzle()) {
    UncheckedPuzzle& buffer = *delegate->uncheckedPuzzle();
    buffer.setCellsRemaining(81);
    buffer.setInUse(true);
    buffer.setIsCaptured(false);
    for (int row = 0; row < 9; ++row) {
      for (int column = 0; column < 9; ++column) {
        const int value = puzzle_->getCellFromRow(row, column);
        // The engine counts digits from 0 and the buffer from 1: a 4 is stored as 5, and an empty
        // cell's -1 as 0. Only values from 0 up are givens and lower the count.
        buffer.setCellInRow(row, column, static_cast<int8_t>(value + 1));
        if (value >= 0) buffer.setCellsRemaining(buffer.cellsRemaining() - 1);
      }
    }
  }
  puzzle_.reset();
  if (spinner_) {
    // The spinner leaves its parent view before it is deleted, so the view is not left with a
    // dangling child.
    spinner_->stopAnimating();
    spinner_->removeFromSuperview();
    delete spinner_.data();
  }
  // The screen is created while the buffer is still marked in use; the mark is cleared after the
  // push.
  std::shared_ptr<TandriGUIViewController> game =
      TandriGUIViewController::initWithNibName(TandriGUIViewController::kLayoutName);
  if (game && navigationController() != nullptr)
    navigationController()->pushViewController(game, /*animated=*/true);
  if (delegate != nullptr && delegate->uncheckedPuzzle())
    delegate->uncheckedPuzzle()->setInUse(false);
  // The game screen's creation has emptied the saved game: resume stays off.
  setButtonsEnabled(true, false);
}

void NewGameViewController::resumePreviousGame(platform::Control* /*sender*/) {
  Utils::playButtonClick(TandriGUIAppDelegate::shared());
  std::shared_ptr<TandriGUIViewController> game =
      TandriGUIViewController::initWithDBFields(currentPuzzleFields_);
  if (!game) {
    platform::logLine("the saved game could not be resumed");
    return;
  }
  // The index relies on the complete set of strings that viewDidLoad demands before it enables the
  // button. atoi gives 0 for a text that does not start with a number.
  game->setBestTime(std::atoi(currentPuzzleFields_[ResumeRow::bestTime].c_str()));
  if (navigationController() != nullptr)
    navigationController()->pushViewController(game, /*animated=*/true);
  if (TandriGUIAppDelegate* delegate = TandriGUIAppDelegate::shared()) {
    // Ends the mark that viewDidLoad set on the buffer, now that the game screen exists.
    if (delegate->uncheckedPuzzle()) delegate->uncheckedPuzzle()->setInUse(false);
    delegate->setPuzzlePaused(false);
  }
}

void NewGameViewController::returnToMenu(platform::Control* /*sender*/) {
  Utils::playButtonClick(TandriGUIAppDelegate::shared());
  if (navigationController() != nullptr) navigationController()->popViewControllerAnimated(true);
}

// Resume has its own switch because it depends on a saved game, while the other buttons depend on
// whether a request is running.
void NewGameViewController::setButtonsEnabled(bool backAndDifficulties, bool resume) {
  form_.resumePreviousButton->setEnabled(resume);
  // The casts give the braced list a single element type, which the loop needs to deduce it.
  for (platform::Control* button : {static_cast<platform::Control*>(form_.backButton),
                                    static_cast<platform::Control*>(form_.easyButton),
                                    static_cast<platform::Control*>(form_.mediumButton),
                                    static_cast<platform::Control*>(form_.hardButton),
                                    static_cast<platform::Control*>(form_.extremeButton)}) {
    button->setEnabled(backAndDifficulties);
  }
}
