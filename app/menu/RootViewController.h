#pragma once
// The main menu, the root of the navigation stack. It owns the puzzle cache
// (made anew each time its view loads) and its tune, and its six buttons open
// the new-game screen, the capture screen, the puzzle library, the settings,
// the information page and a feedback mail. Pushed screens come back by
// popping; the tune starts again from the beginning whenever the menu
// reappears and it is not playing.
#include <memory>

#include "platform/ui/ViewController.h"
#include "platform/ui/controls/AlertView.h"
#include "ui_RootViewController.h"

namespace platform {
class Control;
}  // namespace platform

class AudioPlayer;
class SudokuPuzzleCache;

class RootViewController : public platform::ViewController, public platform::AlertViewDelegate {
  Q_OBJECT

 public:
  static constexpr const char* kLayoutName = "RootViewController";
  static constexpr int kPortraitOrientation = 1;
  static constexpr const char* kIntroMusicName = "daydreaming7s";
  static constexpr const char* kIntroMusicExtension = "mp3";
  static constexpr const char* kAlertTitle = "E-mail confirmation";
  static constexpr const char* kAlertMessage =
      "This will exit Sudoku Velmora and launch the E-mail app. Continue?";
  static constexpr const char* kYes = "Yes";  // the cancel button, index 0
  static constexpr const char* kNo = "No";
  static constexpr const char* kFeedbackSubject = "Sudoku Velmora Feedback";

  RootViewController();
  ~RootViewController() override;

  // "Yes" (index 0) opens the feedback draft; either answer clears the
  // alert's delegate.
  void alertView(platform::AlertView& alertView, int buttonIndex) override;
  bool shouldAutorotateToInterfaceOrientation(int orientation) const {
    return orientation == kPortraitOrientation;
  }

  const Ui::RootViewController& outlets() const { return form_; }
  // Null until the view has loaded.
  const std::shared_ptr<SudokuPuzzleCache>& puzzleCache() const { return puzzleCache_; }
  AudioPlayer* introMusicPlayer() const { return introMusicPlayer_.get(); }

 protected:
  void loadView() override;
  // Replaces the puzzle cache (it loads its stock from the database at once)
  // and makes the tune's player the first time.
  void viewDidLoad() override;
  // Plays the tune from its start unless it is playing.
  void viewWillAppear(bool animated) override;

 private slots:
  void newGame(platform::Control* sender);
  void capturePuzzle(platform::Control* sender);
  void puzzleLibrary(platform::Control* sender);
  void settings(platform::Control* sender);
  void infoPage(platform::Control* sender);
  void sendContactEmail(platform::Control* sender);

 private:
  // Whether a button stops the tune before it acts.
  enum class IntroMusic { stop, playsOn };

  // Stops the tune when asked to, then plays the button click.
  void pressButton(IntroMusic music);
  void push(std::shared_ptr<platform::ViewController> screen);

  Ui::RootViewController form_;
  std::shared_ptr<SudokuPuzzleCache> puzzleCache_;
  std::unique_ptr<AudioPlayer> introMusicPlayer_;
};
