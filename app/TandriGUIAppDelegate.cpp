/*
 * Carries the app from launch to termination and brings an interrupted game back. The constructor
 * builds the window and navigation stack from the main layout; the launch handler then makes the
 * shared buffer, registers the settings and readies the database before it may rebuild a saved
 * game, which needs all three. Resigning raises resignCalled_, becoming active lowers it, and
 * termination reads it to choose between flagging the next launch for a resume and storing the
 * game at once.
 */
#include "app/TandriGUIAppDelegate.h"

#include <QVariant>
#include <cstdlib>

#include "app/AudioPlayer.h"
#include "app/InterruptibleGame.h"
#include "app/PuzzleDatabase.h"
#include "app/UncheckedPuzzle.h"
#include "app/UserSettings.h"
#include "app/Utils.h"
#include "app/menu/RootViewController.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "platform/ui/controls/IdleTimer.h"
#include "ui_MainWindow.h"

namespace {

constexpr int statusBarStyleBlackTranslucent = 2;

// A function-local static is made on first use, so setResumedGameMaker works even before a
// delegate exists.
TandriGUIAppDelegate::ResumedGameMaker& resumedGameMaker() {
  static TandriGUIAppDelegate::ResumedGameMaker maker;
  return maker;
}

// The screen the main layout names as the navigation stack's root.
std::shared_ptr<platform::ViewController> makeRootScreen(const QString& className) {
  // An unknown name is only logged; the main menu becomes the root all the same.
  if (className != RootViewController::kLayoutName) {
    platform::logLine("the main layout names an unknown root screen %s",
                      className.toStdString().c_str());
  }
  return std::make_shared<RootViewController>();
}

std::shared_ptr<platform::UserDefaults> userDefaults() {
  return platform::UserDefaults::standard();
}

}  // namespace

TandriGUIAppDelegate::TandriGUIAppDelegate() {
  auto window = std::make_unique<platform::Window>();
  Ui::MainWindow layout;
  layout.setupUi(window.get());
  const QString rootClass = window->property("rootViewController").toString();
  setNavigationController(
      std::make_shared<platform::NavigationController>(makeRootScreen(rootClass)));
  setWindow(std::move(window));
}

// Defaulted here rather than in the header because the unique_ptr members need the full Window and
// AudioPlayer types to delete their objects.
TandriGUIAppDelegate::~TandriGUIAppDelegate() = default;

TandriGUIAppDelegate* TandriGUIAppDelegate::shared() {
  platform::Application* application = platform::Application::shared();
  return application == nullptr ? nullptr : application->delegateAs<TandriGUIAppDelegate>();
}

void TandriGUIAppDelegate::applicationDidFinishLaunching(platform::Application& application) {
  platform::logLine("dev type: %d", Utils::getDeviceType());
  playingPuzzle_ = false;
  puzzlePaused_ = false;
  setUncheckedPuzzle(std::make_shared<UncheckedPuzzle>());
  Utils::initUserDefaults();
  copyDBToDocuments();
  gridClickPlayer_ = std::make_unique<AudioPlayer>("sound55", "caf", false);
  buttonClickPlayer_ = std::make_unique<AudioPlayer>("sound56", "caf", false);
  application.setStatusBarStyle(statusBarStyleBlackTranslucent);
  if (userDefaults()->boolForKey(settings::disableAutoLock)) platform::IdleTimer::setDisabled(true);
  if (userDefaults()->boolForKey(settings::resumeInPuzzleScreen)) resumeInterruptedGame();
  // Cleared whether or not a game came back, so one interruption leads to at most one resume
  // attempt.
  userDefaults()->setBool(false, settings::resumeInPuzzleScreen);
  resignCalled_ = false;
  // A resumed game has been pushed by now, so it is in place when the window appears.
  window_->addSubview(navigationController_->view());
  window_->makeKeyAndVisible();
}

void TandriGUIAppDelegate::resumeInterruptedGame() {
  currentPuzzleFields_ = PuzzleDatabase::readResumeRows();
  if (currentPuzzleFields_.size() >= ResumeRow::count) {
    if (!resumedGameMaker()) {
      platform::logLine("the game screen is not built yet: the saved game stays saved");
    } else {
      const std::string& fixedCells = currentPuzzleFields_[ResumeRow::fixedCells];
      uncheckedPuzzle_->setCellsRemaining(81);
      uncheckedPuzzle_->setInUse(true);
      for (int row = 0; row < 9; ++row) {
        for (int column = 0; column < 9; ++column) {
          // The text lists the grid row by row: row 2, column 3 is character 21, where '7' becomes
          // 7 and '0' an empty cell.
          const auto value = static_cast<int8_t>(fixedCells[row * 9 + column] - '0');
          uncheckedPuzzle_->setCellInRow(row, column, value);
          // The count starts at 81 and loses one for each given: 30 givens leave 51.
          if (value > 0)
            uncheckedPuzzle_->setCellsRemaining(uncheckedPuzzle_->cellsRemaining() - 1);
        }
      }
      std::shared_ptr<platform::ViewController> screen = resumedGameMaker()(currentPuzzleFields_);
      // The cast gives null both for a failed set-up and for a screen that is no
      // InterruptibleGame; neither is pushed, and the main menu stays.
      auto* game = dynamic_cast<InterruptibleGame*>(screen.get());
      if (game != nullptr) {
        game->setBestTime(std::atoi(currentPuzzleFields_[ResumeRow::bestTime].c_str()));
        navigationController_->pushViewController(screen, false);
        uncheckedPuzzle_->setInUse(false);
        game->setPaused(true, false);
      }
    }
  }
  currentPuzzleFields_.clear();
}

void TandriGUIAppDelegate::applicationWillResignActive(platform::Application& /*application*/) {
  platform::logLine("will resign active\n");
  resignCalled_ = true;
  if (playingPuzzle_ && !puzzlePaused_) {
    // The screen is held weakly, so playingPuzzle_ alone does not prove that there is still one to
    // pause.
    if (std::shared_ptr<InterruptibleGame> game = liveGame())
      game->setPaused(/*paused=*/true, /*animated=*/true);
  }
}

void TandriGUIAppDelegate::applicationDidBecomeActive(platform::Application& /*application*/) {
  platform::logLine("did become active\n");
  resignCalled_ = false;
}

void TandriGUIAppDelegate::applicationWillTerminate(platform::Application& /*application*/) {
  platform::logLine("will terminate\n");
  // With a game in play there are three cases: after a resign only the resume flag is set; without
  // one, an unpaused game is stored and a paused one is left as it is.
  if (!playingPuzzle_) return;
  if (resignCalled_) {
    platform::logLine("Quit due to call being accepted\n");
    userDefaults()->setBool(true, settings::resumeInPuzzleScreen);
  } else if (!puzzlePaused_) {
    if (std::shared_ptr<InterruptibleGame> game = liveGame()) game->storeCurrentPuzzleInDB();
  }
}

void TandriGUIAppDelegate::copyDBToDocuments() {
  const std::string workingPath = PuzzleDatabase::workingFilePath();
  // A damaged file is set aside so that the template takes its place.
  PuzzleDatabase::setAsideIfDamaged(workingPath);
  PuzzleDatabase::copyTemplateIfMissing(PuzzleDatabase::templateFilePath(), workingPath);
}

void TandriGUIAppDelegate::setWindow(std::unique_ptr<platform::Window> window) {
  window_ = std::move(window);
}

void TandriGUIAppDelegate::setNavigationController(
    std::shared_ptr<platform::NavigationController> controller) {
  navigationController_ = std::move(controller);
}

void TandriGUIAppDelegate::setUncheckedPuzzle(std::shared_ptr<UncheckedPuzzle> puzzle) {
  uncheckedPuzzle_ = std::move(puzzle);
}

// Must be called before the launch handler runs, since the maker is used there.
void TandriGUIAppDelegate::setResumedGameMaker(ResumedGameMaker maker) {
  resumedGameMaker() = std::move(maker);
}
