#pragma once
// The pause screen: covers the board while a game is paused and shows the
// puzzle's rating, the time played, the hints used and the best time, as
// they were when the game paused. Its one button unpauses the game and
// returns to the board. Its views come from the layout "GamePausedViewController".
#include <memory>
#include <string>

#include "platform/ui/ViewController.h"
#include "ui_GamePausedViewController.h"

namespace platform {
class Control;
}  // namespace platform

class InterruptibleGame;

class GamePausedViewController : public platform::ViewController {
  Q_OBJECT

 public:
  static constexpr const char* kLayoutName = "GamePausedViewController";
  static constexpr int kNoBestTime = -1;

  // `puzzleGUI` is the game screen that paused (not owned: it lies below this
  // screen on the stack). Times in seconds; `puzzleBestTime` -1 for none.
  static std::shared_ptr<GamePausedViewController> initWithPuzzleGUI(
      std::weak_ptr<InterruptibleGame> puzzleGUI, int timeSpentSoFar, int hintsUsedSoFar, int score,
      int puzzleBestTime, bool playerCheated);

  // The label texts for these values.
  static std::string ratingText(int score);
  static std::string timeTakenText(int seconds, bool playerCheated);
  static std::string hintsUsedText(int hints);
  static std::string bestTimeText(int bestTime);

  int timeSpentSoFar() const { return timeSpentSoFar_; }
  int hintsUsedSoFar() const { return hintsUsedSoFar_; }
  int puzzleScore() const { return puzzleScore_; }
  int puzzleBestTime() const { return puzzleBestTime_; }
  bool playerCheated() const { return playerCheated_; }
  const Ui::GamePausedViewController& outlets() const { return form_; }

 protected:
  void loadView() override;
  // Fills the labels.
  void viewDidLoad() override;

 private slots:
  void returnToPuzzleScreen(platform::Control* sender);

 private:
  struct Key {
    explicit Key() = default;
  };

 public:
  GamePausedViewController(Key, std::weak_ptr<InterruptibleGame> puzzleGUI, int timeSpentSoFar,
                           int hintsUsedSoFar, int score, int puzzleBestTime, bool playerCheated);

 private:
  Ui::GamePausedViewController form_;
  std::weak_ptr<InterruptibleGame> puzzleGUI_;
  int timeSpentSoFar_ = 0;
  int hintsUsedSoFar_ = 0;
  int puzzleScore_ = 0;
  int puzzleBestTime_ = kNoBestTime;
  bool playerCheated_ = false;
};
