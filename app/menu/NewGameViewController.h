#pragma once
// The new-game screen: a new game of one of the four difficulties, taken from
// the puzzle cache, or the saved game in progress. While the screen exists the
// cache's generator thread runs; a difficulty button takes a puzzle on a
// request thread of the cache, checks that it has a unique solution and then
// pushes the game screen with it. All six buttons are disabled while a
// request runs, so at most one runs at a time.
#include <QPointer>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ViewController.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "ui_NewGameViewController.h"

namespace platform {
class Control;
class Thread;
}  // namespace platform

class SudokuPuzzle;
class SudokuPuzzleCache;

class NewGameViewController : public platform::ViewController {
  Q_OBJECT

 public:
  static constexpr int kPortraitOrientation = 1;

  // initWithPuzzleCache: keeps the cache and starts its generator thread.
  explicit NewGameViewController(std::shared_ptr<SudokuPuzzleCache> puzzleCache);
  // Cancels the generator thread.
  ~NewGameViewController() override;

  bool shouldAutorotateToInterfaceOrientation(int orientation) const {
    return orientation == kPortraitOrientation;
  }

  // Disables the buttons, turns the spinner and starts the request.
  void startGameOfDifficulty(int difficulty);
  // The request (request thread): the cache's puzzles of `difficulty` until
  // one has a unique solution; none when the thread is cancelled meanwhile.
  static std::unique_ptr<SudokuPuzzle> getPuzzleFromCache(SudokuPuzzleCache& cache, int difficulty);
  // Main thread: hands the request's puzzle to the game screen and pushes it.
  void startPlayingPuzzle();

  // State, for tests.
  const Ui::NewGameViewController& outlets() const { return form_; }
  platform::ActivityIndicatorView* spinner() const { return spinner_.data(); }
  const std::shared_ptr<platform::Thread>& cacheThread() const { return cacheThread_; }
  const std::vector<std::string>& currentPuzzleFields() const { return currentPuzzleFields_; }

 protected:
  void loadView() override;
  // Reads the saved game; when there is one, writes its givens into the
  // hand-over buffer and enables the resume button.
  void viewDidLoad() override;

 private slots:
  void startEasyGame(platform::Control* sender);
  void startMediumGame(platform::Control* sender);
  void startHardGame(platform::Control* sender);
  void startExtremeGame(platform::Control* sender);
  void resumePreviousGame(platform::Control* sender);
  void returnToMenu(platform::Control* sender);

 private:
  void setButtonsEnabled(bool backAndDifficulties, bool resume);

  Ui::NewGameViewController form_;
  QPointer<platform::ActivityIndicatorView> spinner_;  // while a request runs
  std::shared_ptr<SudokuPuzzle> puzzle_;               // from the request until the hand-over
  std::shared_ptr<platform::Thread> cacheThread_;
  std::shared_ptr<SudokuPuzzleCache> puzzleCache_;
  std::vector<std::string> currentPuzzleFields_;  // the new-game resume query's rows
};
