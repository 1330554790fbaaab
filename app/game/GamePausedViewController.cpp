/*
 * Formats the figures received at construction into four labels and leads the player back to the
 * game. The figures are copies, so they stand still while the screen is up. loadView must run
 * before viewDidLoad, which writes through the label pointers in form_. The game is held weakly
 * and locked just for the call that unpauses it.
 */
#include "app/game/GamePausedViewController.h"

#include <QString>

#include "app/InterruptibleGame.h"
#include "app/TandriGUIAppDelegate.h"
#include "app/Utils.h"
#include "platform/graphics/Color.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/controls/Label.h"

namespace {

constexpr platform::Color kCheatedTimeColor = platform::Color::white(0.75);
// The same values as CustomUIButton::kTitleColor but not tied to it: a change there does not reach
// this label.
constexpr platform::Color kCleanTimeColor = platform::Color::rgba(0, 0.804, 1, 1);

// `format` must take two ints, minutes first. Minutes do not roll over into hours: 3725 seconds
// gives 62 and 5, shown as 62:05.
std::string minutesAndSeconds(const char* format, int seconds) {
  return QString::asprintf(format, seconds / 60, seconds % 60).toStdString();
}

}  // namespace

GamePausedViewController::GamePausedViewController(Key, std::weak_ptr<InterruptibleGame> puzzleGUI,
                                                   int timeSpentSoFar, int hintsUsedSoFar,
                                                   int score, int puzzleBestTime,
                                                   bool playerCheated)
    : puzzleGUI_(std::move(puzzleGUI)),
      timeSpentSoFar_(timeSpentSoFar),
      hintsUsedSoFar_(hintsUsedSoFar),
      puzzleScore_(score),
      puzzleBestTime_(puzzleBestTime),
      playerCheated_(playerCheated) {}

std::shared_ptr<GamePausedViewController> GamePausedViewController::initWithPuzzleGUI(
    std::weak_ptr<InterruptibleGame> puzzleGUI, int timeSpentSoFar, int hintsUsedSoFar, int score,
    int puzzleBestTime, bool playerCheated) {
  // make_shared needs a public constructor. Key is private and its constructor explicit, so code
  // outside the class can neither name it nor pass {} in its place.
  return std::make_shared<GamePausedViewController>(Key{}, std::move(puzzleGUI), timeSpentSoFar,
                                                    hintsUsedSoFar, score, puzzleBestTime,
                                                    playerCheated);
}

std::string GamePausedViewController::ratingText(int score) {
  return QString::asprintf("Puzzle rating: %d (%s)", score,
                           Utils::getDifficultyNameFromScore(score).c_str())
      .toStdString();
}

std::string GamePausedViewController::timeTakenText(int seconds, bool playerCheated) {
  return minutesAndSeconds(playerCheated ? "Time: %02d:%02d (cheated)" : "Time: %02d:%02d",
                           seconds);
}

std::string GamePausedViewController::hintsUsedText(int hints) {
  return "Hints used: " + std::to_string(hints);
}

std::string GamePausedViewController::bestTimeText(int bestTime) {
  // Must come before the formatting: -1 / 60 is 0 and -1 % 60 is -1, which would print as 00:-1.
  if (bestTime == kNoBestTime) return "Best time: --:-- (not solved yet)";
  return minutesAndSeconds("Best time: %02d:%02d", bestTime);
}

void GamePausedViewController::loadView() { loadViewFromLayout(form_); }

void GamePausedViewController::viewDidLoad() {
  form_.ratingLabel->setText(QString::fromStdString(ratingText(puzzleScore_)));
  form_.timeTakenLabel->setText(
      QString::fromStdString(timeTakenText(timeSpentSoFar_, playerCheated_)));
  form_.timeTakenLabel->setTextColor(playerCheated_ ? kCheatedTimeColor : kCleanTimeColor);
  form_.hintsUsedLabel->setText(QString::fromStdString(hintsUsedText(hintsUsedSoFar_)));
  form_.bestTimeLabel->setText(QString::fromStdString(bestTimeText(puzzleBestTime_)));
}

void GamePausedViewController::returnToPuzzleScreen(platform::Control* /*sender*/) {
  Utils::playButtonClick(TandriGUIAppDelegate::shared());
  // If the game no longer exists, lock() gives null; the unpausing is skipped and the screen still
  // pops.
  if (std::shared_ptr<InterruptibleGame> game = puzzleGUI_.lock())
    game->setPaused(false, /*animated=*/false);
  if (platform::NavigationController* navigation = navigationController())
    navigation->popViewControllerAnimated(true);
}
