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
constexpr int entryColumn = 2;
constexpr int entryDigit = 4;

class Interruption : public GameScreenFixture {
 protected:
  // The interruptions a test can send, in the order given by its table. A resign followed straight
  // by terminate stands for an accepted call, and becomeActive between them makes it a declined
  // one.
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
    // The size is checked first, so indexing saved[1] cannot run past an empty answer when nothing
    // is saved. The cells are one text in row order: row 0, column 2 is index 0 * 9 + 2 = 2, which
    // must hold the character '4'.
    return saved.size() == 5u && saved[1][entryRow * 9 + entryColumn] == '0' + entryDigit;
  }

  // A new harness, once the last one has restored the environment.
  void startAfresh() {
    // The reset has to come first. A plain assignment would build the new harness while the old
    // one still lives, and the old one's destructor would then undo the environment the new one
    // had just set up.
    harness.reset();
    harness = std::make_unique<platform::testing::AppHarness>();
  }

  // Starts the app again on the documents and settings the last run left.
  void relaunch() {
    // The process id keeps test processes that run side by side out of each other's files. The
    // folder lies outside the harness's own folders, because startAfresh replaces the harness
    // between the copy out and the copy back.
    const std::filesystem::path keep =
        std::filesystem::temp_directory_path() / ("velmora-relaunch-" + std::to_string(::getpid()));
    std::filesystem::create_directories(keep);
    const std::filesystem::path database =
        std::filesystem::path(harness->documentsFolder()) / PuzzleDatabase::fileName;
    std::filesystem::copy_file(database, keep / "database",
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(harness->settingsFile(), keep / "settings",
                               std::filesystem::copy_options::overwrite_existing);
    // Both files must be copied out before this line. From here on documentsFolder() and
    // settingsFile() are asked of the new harness, so the paths are worked out again and not kept
    // from above.
    startAfresh();
    std::filesystem::copy_file(
        keep / "database",
        std::filesystem::path(harness->documentsFolder()) / PuzzleDatabase::fileName,
        std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(keep / "settings", harness->settingsFile(),
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::remove_all(keep);
    // This comes after the settings file is back in place and before the launch, so the launch
    // reads the settings of the last run and not values still held in memory.
    platform::UserDefaults::resetStandard();
    // Turns the saved fields into a game screen when the launch resumes one, so it must be set
    // before launch(). The cast gives the base type that the maker returns.
    TandriGUIAppDelegate::setResumedGameMaker([](const std::vector<std::string>& fields) {
      return std::static_pointer_cast<platform::ViewController>(
          TandriGUIViewController::initWithDBFields(fields));
    });
    launch();
  }
};

TEST_F(Interruption, ResignAndTerminationPauseSaveOrArrangeTheResume) {
  struct Case {
    const char* what;
    bool game;
    bool pausedBefore;
    std::vector<Step> steps;
    bool pausedAfter;
    bool saved;
    bool resumeFlag;
  };
  // Only the resign that terminate follows directly sets the resume flag; coming back to the
  // foreground in between leaves it off. A quit without a resign saves the game but does not pause
  // it.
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
    // The log is shared by the cases of the loop. Without this, the line from the accepted call
    // would still be found in the cases after it.
    log.clear();
    TandriGUIViewController* game = c.game ? &openGameWithAnEntry() : nullptr;
    // The tap on the timer pauses and saves the game. Emptying the table afterwards means that
    // entrySaved() is true only if the interruption itself saves again, which it must not do for a
    // paused game.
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
    // The log line and the flag must agree: the line appears in the accepted case and in no other.
    EXPECT_EQ(logged("Quit due to call being accepted\n"), c.resumeFlag) << c.what;
  }
}

TEST_F(Interruption, AfterAnAcceptedCallTheNextLaunchShowsTheGamePaused) {
  openGameWithAnEntry();
  harness->resignActive();
  harness->terminate();
  relaunch();

  // The launch uses the flag up. If it stayed set, each later launch would go back into the game.
  EXPECT_FALSE(defaults()->boolForKey(settings::resumeInPuzzleScreen));
  // An assertion and not an expectation, because the element at index 1, the game under the pause
  // screen, is read below.
  ASSERT_EQ(navigation().viewControllers().size(), 3u) << "root, game, pause screen";
  EXPECT_NE(dynamic_cast<GamePausedViewController*>(navigation().topViewController()), nullptr);
  auto* game = dynamic_cast<TandriGUIViewController*>(navigation().viewControllers()[1].get());
  ASSERT_NE(game, nullptr);
  EXPECT_TRUE(game->paused());
  EXPECT_EQ(cellAt(*game, entryRow, entryColumn).value, entryDigit);

  // A later launch resumes nothing.
  harness->terminate();
  // This terminate had no resign before it, so it does not set the flag again, and the launch
  // stops at the root screen alone.
  relaunch();
  EXPECT_EQ(navigation().viewControllers().size(), 1u);
}

// Solve pressed, then a call: the pause takes the confirmation back as "No",
// so no later "Yes" solves the board under the pause screen, where nothing
// would store it. The game stored at the pause is the board as it is, neither
// solved nor cheated, and it earns no best time.
TEST_F(Interruption, APauseWithdrawsTheSolveConfirmationSoTheStoredGameIsTheBoardShown) {
  struct Case {
    const char* what;
    bool callAccepted;
  };
  const Case cases[] = {
      {"declined call, then quit on the pause screen", false},
      {"accepted call", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    startAfresh();
    launch();
    TandriGUIViewController& game = openGameWithAnEntry();
    // Taken before Solve is pressed, so that a digit filled in by a late answer would show up as a
    // difference.
    const BoardSnapshot beforeTheCall = snapshot(game);
    tapButton("solveButton");
    ASSERT_TRUE(harness->visibleAlert().has_value());
    ASSERT_EQ(harness->visibleAlert()->title, "Solve confirmation");

    harness->resignActive();
    ASSERT_TRUE(game.paused());
    EXPECT_FALSE(harness->visibleAlert().has_value()) << "the pause answered the confirmation";
    if (!c.callAccepted) harness->becomeActive();
    EXPECT_FALSE(harness->tapAlertButton("Yes")) << "no question is left to answer";
    // Lets anything still queued run before the board is compared; an answer delivered late would
    // otherwise escape the checks below.
    harness->processEvents();
    EXPECT_TRUE(snapshot(game) == beforeTheCall) << differences(snapshot(game), beforeTheCall);
    EXPECT_FALSE(game.hasBeenSolved());
    EXPECT_FALSE(game.playerCheated());
    EXPECT_TRUE(game.paused());
    harness->terminate();

    const std::vector<std::string> saved = savedGames();
    ASSERT_EQ(saved.size(), 5u) << "the game the pause stored";
    // The saved cells hold the player's entries only and leave the givens at '0'. With the single
    // entry the text is "004" followed by 78 zeros, and a solved board would differ in many
    // places.
    std::string boardCells(81, '0');
    boardCells[entryRow * 9 + entryColumn] = '0' + entryDigit;
    EXPECT_EQ(saved[1], boardCells) << "the board shown, not the solution";
    EXPECT_EQ(saved[4], "0") << "no hint";

    relaunch();
    // One library row of seven fields, with the best time at index 5. The value -1 means none, so
    // a game solved by the withdrawn question would show here as a time.
    const std::vector<std::string> rows = library();
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[5], "-1") << "no best time";
    if (c.callAccepted) {
      ASSERT_EQ(navigation().viewControllers().size(), 3u) << "root, game, pause screen";
      auto* resumed =
          dynamic_cast<TandriGUIViewController*>(navigation().viewControllers()[1].get());
      ASSERT_NE(resumed, nullptr);
      EXPECT_TRUE(snapshot(*resumed) == beforeTheCall)
          << differences(snapshot(*resumed), beforeTheCall);
      EXPECT_FALSE(resumed->playerCheated());
      EXPECT_FALSE(harness->visibleAlert().has_value());
    } else {
      // The declined call left the flag off, so the game is not reopened, but the save must
      // outlive the launch unchanged.
      EXPECT_EQ(navigation().viewControllers().size(), 1u);
      EXPECT_EQ(savedGames(), saved) << "offered on the new-game screen as it was stored";
    }
  }
}

TEST_F(Interruption, ALaunchWithTheFlagAndNoSavedGameShowsTheRootAndClearsTheFlag) {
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
    // Long enough for the interruption to arrive while the slide still runs. It is set after
    // startAfresh, on the new harness, and before the game screen opens.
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
    // Holds for the cases in the middle of the slide too, so the save cannot depend on the
    // transition having ended.
    EXPECT_TRUE(entrySaved()) << c.what;
    EXPECT_FALSE(defaults()->boolForKey(settings::resumeInPuzzleScreen)) << c.what;
    // Only after a resign is the app still running, so only then can the slide be waited for and
    // the stack be counted. A pause screen pushed late would make it more than one.
    if (c.interruption == resign) {
      // The game that was left is not paused on top of the menu.
      ASSERT_TRUE(harness->waitFor([&] { return !navigation().isInTransition(); })) << c.what;
      EXPECT_EQ(navigation().viewControllers().size(), 1u) << c.what;
    }
  }
}

}  // namespace
