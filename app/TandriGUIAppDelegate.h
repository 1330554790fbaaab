#pragma once
// The application delegate: starts the app, owns the objects every screen
// shares (the window, the navigation stack, the hand-over buffer and the two
// click players) and pauses, saves and resumes a game across interruptions.
// Screens reach it through TandriGUIAppDelegate::shared().
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Application.h"

namespace platform {
class NavigationController;
class ViewController;
class Window;
}  // namespace platform

class AudioPlayer;
class InterruptibleGame;
class UncheckedPuzzle;

class TandriGUIAppDelegate : public platform::ApplicationDelegate {
 public:
  // Makes the game screen for the first row of a resume query (the eight
  // strings of PuzzleDatabase::readResumeRows); null when the set-up fails.
  // The screen must implement InterruptibleGame.
  using ResumedGameMaker =
      std::function<std::shared_ptr<platform::ViewController>(const std::vector<std::string>&)>;

  // Loads the main layout: the window and the navigation controller with the
  // main menu at its root. Needs the QApplication.
  TandriGUIAppDelegate();
  ~TandriGUIAppDelegate() override;

  // The running application's delegate (nullptr when there is none).
  static TandriGUIAppDelegate* shared();

  void applicationDidFinishLaunching(platform::Application& application) override;
  void applicationWillResignActive(platform::Application& application) override;
  void applicationDidBecomeActive(platform::Application& application) override;
  void applicationWillTerminate(platform::Application& application) override;

  // Copies the database template into the documents folder when the
  // documents folder has no database file.
  void copyDBToDocuments();

  platform::Window* window() const { return window_.get(); }
  void setWindow(std::unique_ptr<platform::Window> window);
  const std::shared_ptr<platform::NavigationController>& navigationController() const {
    return navigationController_;
  }
  void setNavigationController(std::shared_ptr<platform::NavigationController> controller);
  const std::shared_ptr<UncheckedPuzzle>& uncheckedPuzzle() const { return uncheckedPuzzle_; }
  void setUncheckedPuzzle(std::shared_ptr<UncheckedPuzzle> puzzle);

  // A game screen exists (kept by the game screen).
  bool playingPuzzle() const { return playingPuzzle_; }
  void setPlayingPuzzle(bool playing) { playingPuzzle_ = playing; }
  // The game screen shows its pause screen (kept by the game screen).
  bool puzzlePaused() const { return puzzlePaused_; }
  void setPuzzlePaused(bool paused) { puzzlePaused_ = paused; }
  // The live game screen, which the interruption handlers pause and store
  // (not the top screen, which is another one while a screen slides). Held
  // weakly: the navigation stack owns the screen. A game screen registers
  // when it is made and withdraws when the player leaves it.
  std::shared_ptr<InterruptibleGame> liveGame() const { return liveGame_.lock(); }
  void setLiveGame(std::weak_ptr<InterruptibleGame> game) { liveGame_ = std::move(game); }

  // "sound55": a touch moves a grid selection. "sound56": button actions.
  AudioPlayer* gridClickPlayer() const { return gridClickPlayer_.get(); }
  AudioPlayer* buttonClickPlayer() const { return buttonClickPlayer_.get(); }

  // Sets how the launch rebuilds an interrupted game's screen. Without a
  // maker the saved game stays in the database and the launch shows the
  // main menu.
  static void setResumedGameMaker(ResumedGameMaker maker);

 private:
  void resumeInterruptedGame();

  std::unique_ptr<platform::Window> window_;
  std::shared_ptr<platform::NavigationController> navigationController_;
  std::shared_ptr<UncheckedPuzzle> uncheckedPuzzle_;
  bool playingPuzzle_ = false;
  bool puzzlePaused_ = false;
  bool resignCalled_ = false;
  std::weak_ptr<InterruptibleGame> liveGame_;
  std::vector<std::string> currentPuzzleFields_;
  std::unique_ptr<AudioPlayer> gridClickPlayer_;
  std::unique_ptr<AudioPlayer> buttonClickPlayer_;
};
