// The app's interruptions with the real game screen: the window's activation
// changes and the end of the app, as the desktop sends them, and the next
// launch after an accepted call.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/UserSettings.h"
#include "app/game/GamePausedViewController.h"
#include "game/GameScreenFixture.h"

namespace {

// An empty cell of kGivens and the digit the tests enter there.
constexpr int entryRow = 0;
// Row and column count from 0, so this is the third cell of the top row.
constexpr int entryColumn = 2;
constexpr int entryDigit = 4;

// Adds to the game screen fixture the desktop's three events as steps a table can list, and a
// relaunch that carries the database and settings from one harness to the next.
class Interruption : public GameScreenFixture {
 protected:
  enum Step { resign, becomeActive, terminate };

  void run(Step step) {
    if (step == resign) harness->resignActive();
    if (step == becomeActive) harness->becomeActive();
    if (step == terminate) harness->terminate();
  }

  TandriGUIViewController& openGameWithAnEntry() {
    TandriGUIViewController& game = openGame();
    enter(entryRow, entryColumn, entryDigit);
    return game;
  }

  // The saved game holds the entry.
  bool entrySaved() const {
    const std::vector<std::string> saved = savedGames();
    // The second field holds the entries row by row, so row 0, column 2 is at index 0 * 9 + 2 = 2
    // and must be the character '4'. The size is tested first because without a saved game there
    // may be no second field to read.
    return saved.size() == 5u && saved[1][entryRow * 9 + entryColumn] == '0' + entryDigit;
  }

  // A new harness, once the last one has restored the environment.
  void startAfresh() {
    // Assigning alone would build the new harness before destroying the old one, whose clean-up
    // would then undo the environment the new one had just set.
    harness.reset();
    harness = std::make_unique<platform::testing::AppHarness>();
  }

  // Starts the app again on the documents and settings the last run left.
  void relaunch() {
    // The process id in the name keeps test processes that run at the same time out of each
    // other's copies.
    const std::filesystem::path keep =
        std::filesystem::temp_directory_path() / ("velmora-relaunch-" + std::to_string(::getpid()));
    std::filesystem::create_directories(keep);
    const std::filesystem::path database =
        std::filesystem::path(harness->documentsFolder()) / PuzzleDatabase::fileName;
    std::filesystem::copy_file(database, keep / "database",
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(harness->settingsFile(), keep / "settings",
                               std::filesystem::copy_options::overwrite_existing);
    // The copies must be taken before this, while the old harness still gives the paths. They are
    // put back after it, because the new harness answers with paths of its own.
    startAfresh();
    std::filesystem::copy_file(
        keep / "database",
        std::filesystem::path(harness->documentsFolder()) / PuzzleDatabase::fileName,
        std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(keep / "settings", harness->settingsFile(),
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::remove_all(keep);
    // Comes after the settings file is in place, so that the launch works with the copied values
    // and not with ones read earlier.
    platform::UserDefaults::resetStandard();
    // Must be set before launch, since that is where a saved game is resumed and its fields are
    // turned into a game screen.
    TandriGUIAppDelegate::setResumedGameMaker([](const std::vector<std::string>& fields) {
      return std::static_pointer_cast<platform::ViewController>(
          TandriGUIViewController::initWithDBFields(fields));
    });
    launch();
  }
};

TEST_F(Interruption, ResignAndTerminationPauseSaveOrArrangeTheResume) {
  // The last three members are expectations: whether the game ends paused, whether the entry is in
  // the saved game, and whether the resume flag is set. The flag's value also decides whether the
  // log line about an accepted call is expected.
  struct Case {
    const char* what;
    bool game;
    bool pausedBefore;
    std::vector<Step> steps;
    bool pausedAfter;
    bool saved;
    bool resumeFlag;
  };
  // What marks an accepted call is a resign with no becomeActive before the end: {resign,
  // terminate} sets the flag, while {resign, becomeActive, terminate} and {terminate} alone leave
  // it clear.
  const Case cases[] = {
      {"resign during an unpaused game", true, false, {resign}, true, true, false},
      {"declined call", true, false, {resign, becomeActive}, true, true, false},
      {"declined call, then quit",
       true,
       false,
       {resign, becomeActive, terminate},
       true,
       true,
       false},
      {"accepted call", true, false, {resign, terminate}, true, true, true},
      {"quit during an unpaused game", true, false, {terminate}, false, true, false},
      // The pause saved the game; the tests empty the table after it, so a
      // second save would show.
      {"quit while paused", true, true, {terminate}, true, false, false},
      {"resign while paused", true, true, {resign}, true, false, false},
      {"no game", false, false, {resign, terminate}, false, false, false},
  };
  for (const Case& c : cases) {
    startAfresh();
    launch();
    // The log belongs to the fixture and outlives the harness, so a line from an earlier case
    // would otherwise count for this one.
    log.clear();
    TandriGUIViewController* game = c.game ? &openGameWithAnEntry() : nullptr;
    if (c.pausedBefore) {
      tapButton("timerButton");
      PuzzleDatabase::clearCurrentPuzzle();
    }
    for (Step step : c.steps) run(step);
    if (game != nullptr) {
      EXPECT_EQ(game->paused(), c.pausedAfter) << c.what;
    }
    EXPECT_EQ(entrySaved(), c.saved) << c.what;
    EXPECT_EQ(defaults()->boolForKey(settings::resumeInPuzzleScreen), c.resumeFlag) << c.what;
    EXPECT_EQ(logged("Quit due to call being accepted\n"), c.resumeFlag) << c.what;
  }
}

TEST_F(Interruption, AfterAnAcceptedCallTheNextLaunchShowsTheGamePaused) {
  openGameWithAnEntry();
  harness->resignActive();
  harness->terminate();
  relaunch();

  // The launch that uses the flag must also clear it, or each later launch would try to resume
  // again.
  EXPECT_FALSE(defaults()->boolForKey(settings::resumeInPuzzleScreen));
  ASSERT_EQ(navigation().viewControllers().size(), 3u) << "root, game, pause screen";
  EXPECT_NE(dynamic_cast<GamePausedViewController*>(navigation().topViewController()), nullptr);
  auto* game = dynamic_cast<TandriGUIViewController*>(navigation().viewControllers()[1].get());
  ASSERT_NE(game, nullptr);
  EXPECT_TRUE(game->paused());
  EXPECT_EQ(cellAt(*game, entryRow, entryColumn).value, entryDigit);

  // A later launch resumes nothing.
  harness->terminate();
  // No resign came before this end, so the flag stays clear and the launch stops at the root
  // screen.
  relaunch();
  EXPECT_EQ(navigation().viewControllers().size(), 1u);
}

TEST_F(Interruption, ALaunchWithTheFlagAndNoSavedGameShowsTheRootAndClearsTheFlag) {
  // Sets by hand a state the other tests do not reach: the flag without a game to go with it. The
  // launch must cope with that and still clear the flag.
  defaults()->setBool(true, settings::resumeInPuzzleScreen);
  harness->terminate();
  relaunch();
  EXPECT_EQ(navigation().viewControllers().size(), 1u);
  EXPECT_FALSE(defaults()->boolForKey(settings::resumeInPuzzleScreen));
}

TEST_F(Interruption, LeavingTheGameStoresItBeforeTheSlideSoAQuitThenLosesNothing) {
  struct Case {
    const char* what;
    bool waitForTheSlideToEnd;
    Step interruption;
  };
  const Case cases[] = {
      {"quit during the slide", false, terminate},
      {"quit right after the slide", true, terminate},
      {"resign during the slide", false, resign},
  };
  for (const Case& c : cases) {
    startAfresh();
    // Long enough for the step to fall inside the slide, which the check on isInTransition below
    // confirms for the cases that need it.
    platform::NavigationController::setTransitionDuration(0.4);
    launch();
    openGameWithAnEntry();
    tapButton("menuButton");
    if (c.waitForTheSlideToEnd) {
      ASSERT_TRUE(harness->waitFor([&] { return !navigation().isInTransition(); })) << c.what;
    } else {
      ASSERT_TRUE(navigation().isInTransition()) << c.what;
    }
    run(c.interruption);
    EXPECT_TRUE(entrySaved()) << c.what;
    // Even a resign must not ask for a resume here, since the player had already left the game.
    EXPECT_FALSE(defaults()->boolForKey(settings::resumeInPuzzleScreen)) << c.what;
    if (c.interruption == resign) {
      // The game that was left is not paused on top of the menu.
      ASSERT_TRUE(harness->waitFor([&] { return !navigation().isInTransition(); })) << c.what;
      // Counted only once the slide has ended. A count of 1 is the root alone, so no pause screen
      // was pushed.
      EXPECT_EQ(navigation().viewControllers().size(), 1u) << c.what;
    }
  }
}

}  // namespace
