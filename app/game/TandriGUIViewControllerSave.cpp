// The game screen's pause, save and leave.
#include <string>

#include "app/AudioPlayer.h"
#include "app/PuzzleDatabase.h"
#include "app/TandriGUIAppDelegate.h"
#include "app/Utils.h"
#include "app/game/GamePausedViewController.h"
#include "app/game/TandriGUIViewController.h"
#include "platform/foundation/DateText.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/NavigationController.h"

TandriGUIViewController::~TandriGUIViewController() {
  platform::logLine("Player GUI released\n");
  if (appDelegate() != nullptr) appDelegate()->setPlayingPuzzle(false);
  storeCurrentPuzzleInDB();
  if (timeTaken_) timeTaken_->invalidate();
}

std::shared_ptr<TandriGUIViewController> TandriGUIViewController::sharedSelf() {
  return std::static_pointer_cast<TandriGUIViewController>(shared_from_this());
}

// --- Pause ------------------------------------------------------------------------------

void TandriGUIViewController::timerButtonPressed(platform::Control* /*sender*/) {
  Utils::playButtonClick(appDelegate());
  setPaused(true, /*animated=*/true);
}

void TandriGUIViewController::setPaused(bool paused, bool animated) {
  if (paused_ == paused) return;
  paused_ = paused;
  if (appDelegate() != nullptr) appDelegate()->setPuzzlePaused(paused);
  // Unpausing: the pause screen takes itself away and the clock counts on.
  if (!paused) return;
  // An open solve confirmation goes as "No": a later "Yes" would solve the
  // board under the pause screen, after this pause stored the game and with
  // nothing to store it again.
  if (solveConfirmation_) solveConfirmation_->dismissWithClickedButtonIndex(kSolveConfirmationNo);
  pauseSolvedMusic();
  // The pause without animation is the launch resume's: the saved game is
  // still stored then, and nothing is stored again.
  if (animated) storeGame(SaveMode::replaceSavedGame);
  const int score = scoreFromDB_ != 0 ? scoreFromDB_ : scoreOfGivens();
  std::shared_ptr<GamePausedViewController> pauseScreen =
      GamePausedViewController::initWithPuzzleGUI(sharedSelf(), secondsPassed_, hintsUsed_, score,
                                                  bestTime_, playerCheated());
  platform::NavigationController* navigation = navigationController();
  if (pauseScreen && navigation != nullptr) navigation->pushViewController(pauseScreen, animated);
}

void TandriGUIViewController::clearCurrentPuzzleTable() { PuzzleDatabase::clearCurrentPuzzle(); }

// --- Save -------------------------------------------------------------------------------

void TandriGUIViewController::storeCurrentPuzzleInDB() { storeGame(SaveMode::addToSavedGames); }

// Library entry, best time and game in progress. The pause replaces the saved
// game in one transaction; the disposal and the app's end add this game's row
// (which replaces an earlier row of the same puzzle). A solved game clears the
// saved game, so that a finished puzzle is never offered for resuming.
void TandriGUIViewController::storeGame(SaveMode mode) {
  if (!gameSetUp_) {
    platform::logLine("the game's board is not loaded yet: nothing is stored\n");
    return;
  }
  bool newBestTime = false;
  if (hasBeenSolved_ && !playerCheated() &&
      (bestTime_ == kNoBestTime || secondsPassed_ < bestTime_)) {
    platform::logLine("New best time: %d seconds\n", secondsPassed_);
    bestTime_ = secondsPassed_;
    newBestTime = true;
  }

  if (storedPuzzleId_ == kNotInLibrary) {
    std::string fixedCells;
    for (int row = 0; row < 9; ++row) {
      for (int column = 0; column < 9; ++column)
        fixedCells += std::to_string(p_->getCell(row, column) + 1);
    }
    const int score = scoreOfGivens();
    storedPuzzleId_ = PuzzleDatabase::insertIntoLibrary(
        fixedCells, platform::currentDateText(), score, Utils::getDifficultyIndexFromScore(score),
        bestTime_, isCaptured_, tagFromDB_);
  } else if (newBestTime) {
    PuzzleDatabase::updateBestTime(storedPuzzleId_, bestTime_);
  }

  if (hasBeenSolved_) {
    clearCurrentPuzzleTable();
    return;
  }
  // A saved game is resumed through its library row: without one it could
  // never come back, and it would replace the game saved before it. The next
  // save tries the library again.
  if (storedPuzzleId_ == kNotInLibrary) {
    platform::logLine("the puzzle is not in the library: the game in progress is not stored\n");
    return;
  }
  std::string currentCells;
  std::string pencilMarks;
  for (int row = 0; row < 9; ++row) {
    for (int column = 0; column < 9; ++column) {
      if (isGivenAt(row, column)) {
        currentCells += '0';
        pencilMarks += "000000000";
        continue;
      }
      const KeptCell& cell = keptCell(row, column);
      currentCells += static_cast<char>('0' + cell.value);
      for (const bool mark : cell.pencilMarks) pencilMarks += mark ? '1' : '0';
    }
  }
  const std::string lastPlayed = platform::currentDateText();
  if (mode == SaveMode::replaceSavedGame) {
    PuzzleDatabase::replaceCurrentPuzzle(storedPuzzleId_, currentCells, pencilMarks, lastPlayed,
                                         secondsPassed_, hintsUsed_);
  } else {
    PuzzleDatabase::saveCurrentPuzzle(storedPuzzleId_, currentCells, pencilMarks, lastPlayed,
                                      secondsPassed_, hintsUsed_);
  }
}

// --- Leave ------------------------------------------------------------------------------

void TandriGUIViewController::returnToMenu(platform::Control* /*sender*/) {
  Utils::playButtonClick(appDelegate());
  if (timeTaken_) timeTaken_->invalidate();
  solvedMusicPlayer_.reset();
  // Stored now, before the slide: the app may end during it or right after
  // it, and the platform disposes of no screen at exit. The delegate then
  // knows of no game to pause or store.
  storeCurrentPuzzleInDB();
  if (appDelegate() != nullptr) {
    appDelegate()->setPlayingPuzzle(false);
    appDelegate()->setLiveGame({});
  }
  if (platform::NavigationController* navigation = navigationController())
    navigation->popToRootViewControllerAnimated(true);
}
