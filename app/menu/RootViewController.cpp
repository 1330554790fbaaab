/*
 * Every button slot first goes through pressButton, which settles the tune and sounds the click,
 * and then either pushes a newly made screen or, for the mail button, raises an alert whose answer
 * comes back in alertView. The slots and viewWillAppear use the cache and the tune's player
 * without making them, so viewDidLoad has to run first.
 */
#include "app/menu/RootViewController.h"

#include "app/AudioPlayer.h"
#include "app/SudokuPuzzleCache.h"
#include "app/TandriGUIAppDelegate.h"
#include "app/Utils.h"
#include "app/capture/CapturePuzzleViewController.h"
#include "app/library/StoredPuzzlesViewController.h"
#include "app/menu/InfoPageViewController.h"
#include "app/menu/MailSettings.h"
#include "app/menu/NewGameViewController.h"
#include "app/menu/SettingsViewController.h"
#include "platform/audio/AudioFilePlayer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"

RootViewController::RootViewController() = default;

RootViewController::~RootViewController() = default;

void RootViewController::loadView() { loadViewFromLayout(form_); }

void RootViewController::viewDidLoad() {
  // A new-game screen is given its own shared reference, so a cache replaced here lives on until
  // its last holder lets go.
  puzzleCache_ = std::make_shared<SudokuPuzzleCache>();
  // The view may load again; the guard keeps the existing player, and with it a tune that is
  // playing.
  if (!introMusicPlayer_) {
    introMusicPlayer_ =
        std::make_unique<AudioPlayer>(kIntroMusicName, kIntroMusicExtension, /*isMusic=*/true);
  }
}

void RootViewController::viewWillAppear(bool /*animated*/) {
  const std::shared_ptr<platform::AudioFilePlayer>& tune = introMusicPlayer_->soundPlayer();
  if (tune == nullptr || tune->isPlaying()) return;
  tune->setCurrentTime(0);
  introMusicPlayer_->playSound();
}

void RootViewController::pressButton(IntroMusic music) {
  // With playsOn the test fails at once and the player is not touched. With stop,
  // introMusicPlayer_ must already exist; only its soundPlayer may be null.
  if (music == IntroMusic::stop && introMusicPlayer_->soundPlayer() != nullptr)
    introMusicPlayer_->soundPlayer()->stop();
  Utils::playButtonClick(TandriGUIAppDelegate::shared());
}

void RootViewController::push(std::shared_ptr<platform::ViewController> screen) {
  // Without a navigation controller the screen is simply released on return, and the button has
  // only clicked.
  if (navigationController() != nullptr)
    navigationController()->pushViewController(std::move(screen), /*animated=*/true);
}

void RootViewController::newGame(platform::Control* /*sender*/) {
  pressButton(IntroMusic::stop);
  push(std::make_shared<NewGameViewController>(puzzleCache_));
}

void RootViewController::capturePuzzle(platform::Control* /*sender*/) {
  pressButton(IntroMusic::stop);
  push(std::make_shared<CapturePuzzleViewController>());
}

void RootViewController::settings(platform::Control* /*sender*/) {
  pressButton(IntroMusic::stop);
  push(std::make_shared<SettingsViewController>());
}

void RootViewController::puzzleLibrary(platform::Control* /*sender*/) {
  pressButton(IntroMusic::playsOn);
  push(StoredPuzzlesViewController::makeLibraryTabBarController());
}

void RootViewController::infoPage(platform::Control* /*sender*/) {
  pressButton(IntroMusic::playsOn);
  push(std::make_shared<InfoPageViewController>());
}

void RootViewController::sendContactEmail(platform::Control* /*sender*/) {
  pressButton(IntroMusic::playsOn);
  auto* alert = new platform::AlertView(kAlertTitle, kAlertMessage, this, kYes, {kNo});
  alert->show();
}

void RootViewController::alertView(platform::AlertView& alertView, int buttonIndex) {
  // kYes went in as the cancel title and arrives as 0; kNo, from the list after it, gets another
  // index and opens nothing.
  if (buttonIndex == 0) Utils::sendEmailTo(mailSettings::feedbackAddress, kFeedbackSubject, "");
  alertView.setDelegate(nullptr);
}
