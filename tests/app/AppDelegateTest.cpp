/*
 * Drives a real TandriGUIAppDelegate through launch, interruption and termination, and checks what
 * it leaves in the user defaults, the puzzle database, the log and the navigation stack. The
 * fixture routes log text into a vector and builds the application on demand, so a test arranges
 * files and settings first and then calls launch(). A fake game screen stands in for the real one:
 * it records the calls it receives and reports its paused state back to the delegate. Defaults,
 * idle timer, log sink and resumed-game maker outlive a single launch, so the table-driven tests
 * reset what a case changed before the next one starts.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "DatabaseFixture.h"
#include "app/InterruptibleGame.h"
#include "app/PuzzleDatabase.h"
#include "app/TandriGUIAppDelegate.h"
#include "app/UncheckedPuzzle.h"
#include "app/UserSettings.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "platform/ui/controls/IdleTimer.h"

namespace {

// Cells are in row order with '0' for a blank, so the cell at (row, column) is character row * 9 +
// column: row 1, column 0 is character 9, a '6'. The string holds 30 givens and 51 blanks.
const std::string givens =
    "530070000600195000098000060800060003400803001700020006060000280000419005000080079";

// A game screen that records what the delegate asks of it and keeps the
// delegate's flags as the real one does.
class FakeGame : public platform::ViewController, public InterruptibleGame {
 public:
  // Animated and plain pauses are recorded as different strings, "setPaused YES animated" and
  // "setPaused YES", so a test can tell an interruption's pause from that of a resumed launch.
  void setPaused(bool paused, bool animated) override {
    calls.push_back(std::string("setPaused ") + (paused ? "YES" : "NO") +
                    (animated ? " animated" : ""));
    // Passing the flag back matters to a later step: in "declined, then quit" the delegate must
    // find the puzzle paused at termination, or it would be expected to store it.
    if (auto* delegate = TandriGUIAppDelegate::shared()) delegate->setPuzzlePaused(paused);
  }
  void storeCurrentPuzzleInDB() override { calls.push_back("store"); }
  void setBestTime(int seconds) override {
    calls.push_back("setBestTime " + std::to_string(seconds));
  }

  // Tests compare the whole vector, so an extra, missing or reordered call fails.
  std::vector<std::string> calls;
};

class AppDelegateTest : public DatabaseFixture {
 protected:
  // A skip raised in the base SetUp returns only from that function, hence the explicit check
  // before going on.
  void SetUp() override {
    DatabaseFixture::SetUp();
    if (IsSkipped()) return;
    ensureQtApplication();
    // The sink captures this fixture, so it has to be replaced before the fixture is destroyed;
    // TearDown does that.
    previousSink = platform::setLogSink([this](const std::string& text) { log.push_back(text); });
  }

  // The application goes first, while the sink that writes to log is still installed. The maker is
  // cleared because the tests' lambdas hold references to their own local variables.
  void TearDown() override {
    application.reset();
    TandriGUIAppDelegate::setResumedGameMaker(nullptr);
    platform::IdleTimer::setDisabled(false);
    platform::setLogSink(previousSink);
    DatabaseFixture::TearDown();
  }

  // The returned reference lives only as long as application. On a second call the new application
  // is constructed before the assignment destroys the old one, so loops reset application
  // themselves to keep two from overlapping.
  TandriGUIAppDelegate& launch() {
    application = std::make_unique<platform::Application>(std::make_unique<TandriGUIAppDelegate>());
    application->launch();
    return *application->delegateAs<TandriGUIAppDelegate>();
  }

  std::shared_ptr<platform::UserDefaults> defaults() { return platform::UserDefaults::standard(); }

  // Matches a whole entry, including any trailing newline; a test that knows only part of the text
  // has to search log itself.
  bool logged(const std::string& line) const {
    for (const std::string& text : log) {
      if (text == line) return true;
    }
    return false;
  }

  std::unique_ptr<platform::Application> application;
  std::vector<std::string> log;
  platform::LogSink previousSink;
};

TEST_F(AppDelegateTest, LaunchPreparesTheSharedObjectsAndShowsTheWindow) {
  // Without this check, a file left from earlier would make the copy expectation below pass for
  // nothing.
  ASSERT_FALSE(std::filesystem::exists(workingPath));
  TandriGUIAppDelegate& delegate = launch();

  EXPECT_TRUE(std::filesystem::exists(workingPath)) << "the template is copied at launch";
  // A positive row id shows that the copied file is a usable database and not merely present.
  EXPECT_GT(
      PuzzleDatabase::insertIntoLibrary(givens, "2026-12-18 20:00:00 +0000", 100, 0, -1, false, ""),
      0);
  EXPECT_TRUE(logged("dev type: 3"));
  EXPECT_EQ(TandriGUIAppDelegate::shared(), &delegate);
  ASSERT_NE(delegate.uncheckedPuzzle(), nullptr);
  EXPECT_EQ(delegate.uncheckedPuzzle()->cellsRemaining(), 81);
  ASSERT_NE(delegate.gridClickPlayer(), nullptr);
  ASSERT_NE(delegate.buttonClickPlayer(), nullptr);
  EXPECT_FALSE(delegate.playingPuzzle());
  EXPECT_FALSE(delegate.puzzlePaused());
  EXPECT_EQ(application->statusBarStyle(), 2);
  EXPECT_TRUE(defaults()->boolForKey(settings::soundsEnabled)) << "defaults are registered";

  ASSERT_NE(delegate.window(), nullptr);
  EXPECT_TRUE(delegate.window()->isVisible());
  EXPECT_EQ(delegate.window()->frame().size.width, platform::Window::kWidth);
  EXPECT_EQ(delegate.window()->frame().size.height, platform::Window::kHeight);
  ASSERT_NE(delegate.navigationController(), nullptr);
  EXPECT_EQ(delegate.navigationController()->viewControllers().size(), 1u);
  EXPECT_EQ(delegate.navigationController()->view()->window(), delegate.window());
}

TEST_F(AppDelegateTest, IdleTimerFollowsTheSettingReadAtLaunch) {
  struct Case {
    bool disableAutoLock;
    bool idleTimerDisabled;
  };
  for (const Case& c : {Case{false, false}, Case{true, true}}) {
    defaults()->setBool(c.disableAutoLock, settings::disableAutoLock);
    // The idle timer is enabled at this point in both cases, so the second case passes only if the
    // launch itself disables it.
    launch();
    EXPECT_EQ(platform::IdleTimer::isDisabled(), c.idleTimerDisabled) << c.disableAutoLock;
    // A change after launch waits for the next launch.
    defaults()->setBool(!c.disableAutoLock, settings::disableAutoLock);
    EXPECT_EQ(platform::IdleTimer::isDisabled(), c.idleTimerDisabled) << c.disableAutoLock;
    application.reset();
    platform::IdleTimer::setDisabled(false);
  }
}

// Resigning pauses a running game, and termination then decides the rest. A quit with no preceding
// resign stores a running game; a quit while still resigned counts as an accepted call and sets
// the resume flag; becoming active in between cancels that. Resigning alone leaves the flag false,
// and without a game nothing happens.
TEST_F(AppDelegateTest, InterruptionsPauseSaveOrArrangeTheResume) {
  enum Step { Resign, BecomeActive, Terminate };
  struct Case {
    const char* what;
    bool playing;
    bool paused;
    std::vector<Step> steps;
    std::vector<std::string> gameCalls;
    bool resumeFlag;
    bool acceptedCallLogged;
  };
  const Case cases[] = {
      {"call accepted during a game",
       true,
       false,
       {Resign, Terminate},
       {"setPaused YES animated"},
       true,
       true},
      {"call declined during a game",
       true,
       false,
       {Resign, BecomeActive},
       {"setPaused YES animated"},
       false,
       false},
      // The game stays paused after the call, so the quit stores nothing more.
      {"declined, then quit",
       true,
       false,
       {Resign, BecomeActive, Terminate},
       {"setPaused YES animated"},
       false,
       false},
      {"quit during a game", true, false, {Terminate}, {"store"}, false, false},
      {"quit while paused", true, true, {Terminate}, {}, false, false},
      {"resign while paused", true, true, {Resign}, {}, false, false},
      {"resign while paused, then quit", true, true, {Resign, Terminate}, {}, true, true},
      {"no game", false, false, {Resign, Terminate}, {}, false, false},
  };
  for (const Case& c : cases) {
    // The first case leaves this flag true, and the next launch would otherwise try to resume a
    // game.
    defaults()->setBool(false, settings::resumeInPuzzleScreen);
    TandriGUIAppDelegate& delegate = launch();
    // Created even when no game is played, so that the final comparison can show that it received
    // no calls.
    auto game = std::make_shared<FakeGame>();
    if (c.playing) {
      delegate.navigationController()->pushViewController(game, false);
      delegate.setLiveGame(game);
    }
    // Both flags are set directly, since the fake reports to the delegate only when setPaused is
    // called on it.
    delegate.setPlayingPuzzle(c.playing);
    delegate.setPuzzlePaused(c.paused);
    // Drops the launch's own lines, leaving those the steps cause.
    log.clear();
    for (Step step : c.steps) {
      if (step == Resign) delegate.applicationWillResignActive(*application);
      if (step == BecomeActive) delegate.applicationDidBecomeActive(*application);
      if (step == Terminate) delegate.applicationWillTerminate(*application);
    }
    EXPECT_EQ(game->calls, c.gameCalls) << c.what;
    EXPECT_EQ(defaults()->boolForKey(settings::resumeInPuzzleScreen), c.resumeFlag) << c.what;
    EXPECT_EQ(logged("Quit due to call being accepted\n"), c.acceptedCallLogged) << c.what;
    application.reset();
  }
}

TEST_F(AppDelegateTest, LaunchResumesTheInterruptedGamePaused) {
  // The library row and the saved game must exist before the launch, so the working file is
  // created here and not by the delegate.
  PuzzleDatabase::copyTemplateIfMissing(templatePath, workingPath);
  const int id = PuzzleDatabase::insertIntoLibrary(givens, "2026-12-18 20:00:00 +0000", 3300, 1,
                                                   250, false, "");
  // 81 characters with a 4 at index 2, which is row 0, column 2, a blank in givens.
  const std::string entries = "0040" + std::string(77, '0');
  PuzzleDatabase::saveCurrentPuzzle(id, entries, std::string(729, '0'), "2026-12-18 20:05:00 +0000",
                                    61, 1);

  std::vector<std::string> receivedFields;
  std::shared_ptr<FakeGame> game;
  // Runs inside launch(), so the delegate must already be reachable through shared() and have its
  // puzzle buffer marked in use. The captured locals have to live until then, and game keeps a
  // reference for the checks afterwards.
  TandriGUIAppDelegate::setResumedGameMaker([&](const std::vector<std::string>& fields) {
    receivedFields = fields;
    EXPECT_TRUE(TandriGUIAppDelegate::shared()->uncheckedPuzzle()->inUse());
    game = std::make_shared<FakeGame>();
    return game;
  });
  defaults()->setBool(true, settings::resumeInPuzzleScreen);
  TandriGUIAppDelegate& delegate = launch();

  ASSERT_NE(game, nullptr);
  // The fields combine both tables: 61 comes from the saved game, 3300 and 250 from the library
  // row.
  EXPECT_EQ(receivedFields,
            (std::vector<std::string>{std::to_string(id), entries, std::string(729, '0'), givens,
                                      "61", "1", "3300", "250"}));
  // The best time arrives before the pause, and the pause is not animated.
  EXPECT_EQ(game->calls, (std::vector<std::string>{"setBestTime 250", "setPaused YES"}));
  EXPECT_EQ(delegate.navigationController()->topViewController(), game.get());
  // The flag is used up by one launch; left set, it would make the following launch resume again.
  EXPECT_FALSE(defaults()->boolForKey(settings::resumeInPuzzleScreen));

  UncheckedPuzzle& buffer = *delegate.uncheckedPuzzle();
  // The maker saw this as true, so the buffer is released once the screen has been made.
  EXPECT_FALSE(buffer.inUse());
  int givenCount = 0;
  for (int row = 0; row < 9; ++row) {
    for (int column = 0; column < 9; ++column) {
      EXPECT_EQ(buffer.getCellFromRow(row, column), givens[row * 9 + column] - '0');
      if (givens[row * 9 + column] != '0') ++givenCount;
    }
  }
  // 81 - 30 = 51 cells for this puzzle.
  EXPECT_EQ(buffer.cellsRemaining(), 81 - givenCount);
}

// Each case lacks one of the two things a resume needs, a saved game or a maker, and both must end
// at the root screen with the flag cleared.
TEST_F(AppDelegateTest, LaunchWithoutASavedGameShowsTheRootAndClearsTheFlag) {
  struct Case {
    const char* what;
    bool savedGame;
    bool maker;
  };
  const Case cases[] = {
      {"empty CurrentPuzzle", false, true},
      {"no game screen yet", true, false},
  };
  for (const Case& c : cases) {
    // Starts each case from a fresh copy of the template, so no saved game carries over.
    std::filesystem::remove(workingPath);
    PuzzleDatabase::copyTemplateIfMissing(templatePath, workingPath);
    if (c.savedGame) {
      const int id = PuzzleDatabase::insertIntoLibrary(givens, "2026-12-18 20:00:00 +0000", 3300, 1,
                                                       -1, false, "");
      PuzzleDatabase::saveCurrentPuzzle(id, std::string(81, '0'), std::string(729, '0'),
                                        "2026-12-18 20:05:00 +0000", 61, 1);
    }
    bool madeScreen = false;
    if (c.maker) {
      TandriGUIAppDelegate::setResumedGameMaker([&](const std::vector<std::string>&) {
        madeScreen = true;
        return std::make_shared<FakeGame>();
      });
    }
    defaults()->setBool(true, settings::resumeInPuzzleScreen);
    TandriGUIAppDelegate& delegate = launch();
    EXPECT_FALSE(madeScreen) << c.what;
    EXPECT_EQ(delegate.navigationController()->viewControllers().size(), 1u) << c.what;
    EXPECT_FALSE(defaults()->boolForKey(settings::resumeInPuzzleScreen)) << c.what;
    // The rows come back as one flat list of fields: ResumeRow::count for one saved game, 0 for
    // none.
    EXPECT_EQ(PuzzleDatabase::readResumeRows().size(), c.savedGame ? size_t{ResumeRow::count} : 0)
        << c.what << ": the saved game stays saved";
    application.reset();
    // The maker refers to madeScreen, which ends with this iteration.
    TandriGUIAppDelegate::setResumedGameMaker(nullptr);
  }
}

// Damaged files must be renamed and replaced by the template, a leftover temporary copy deleted,
// and a file that is merely locked left in place. Each case then proves that saving works and
// checks the exact contents of the folder.
TEST_F(AppDelegateTest, LaunchSetsADamagedFileAsideAndClearsAKilledCopy) {
  // The working file before the launch.
  enum class Working { none, bytes, newDatabase, schemaThen, lockedSchemaThen };
  struct Case {
    const char* what;
    const char* leftInDocuments;  // file name beside the working file
    Working working;
    std::string content;  // the bytes, or SQL run on the new database
    bool setAside;
    const char* expectedLog;
  };
  const Case cases[] = {
      {"a copy killed half-way", "StoredPuzzles.db.copying-4242", Working::none, "", false,
       "removed the stale temporary copy"},
      {"a working file that is not a database", nullptr, Working::bytes, std::string(4096, 'x'),
       true, "is damaged"},
      {"an empty working file", nullptr, Working::bytes, "", true, "is damaged (no such table"},
      {"a database without tables", nullptr, Working::newDatabase, "PRAGMA user_version = 3;", true,
       "is damaged (no such table"},
      {"a database without CurrentPuzzle", nullptr, Working::schemaThen,
       "DROP TABLE CurrentPuzzle;", true, "is damaged (no such table: CurrentPuzzle)"},
      {"a saved game without its pencil marks", nullptr, Working::schemaThen,
       "ALTER TABLE CurrentPuzzle DROP COLUMN pencilMarks;", true,
       "is damaged (no such column: cp.pencilMarks)"},
      {"a sound file that another program holds locked", nullptr, Working::lockedSchemaThen,
       "INSERT INTO StoredPuzzles (fixedCells, difficulty) VALUES ('" + givens + "', 0);", false,
       "cannot check the database"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(folder / "documents");
    std::filesystem::create_directories(folder / "documents");
    if (c.leftInDocuments != nullptr)
      std::ofstream(folder / "documents" / c.leftInDocuments) << "half a template";
    // The temporary stream closes at the end of the statement, so the bytes are on file before
    // they are read back below.
    if (c.working == Working::bytes) std::ofstream(workingPath) << c.content;
    if (c.working == Working::schemaThen || c.working == Working::lockedSchemaThen)
      useFreshWorkingFile();
    if (c.working == Working::newDatabase || c.working == Working::schemaThen ||
        c.working == Working::lockedSchemaThen) {
      ASSERT_EQ(runSql(c.content), SQLITE_OK) << c.what;
    }
    std::string before;
    if (c.working != Working::none) {
      std::ifstream in(workingPath, std::ios::binary);
      // Kept to show later that the file set aside is byte for byte the old one.
      before.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The other program lets go once the launch has found the file locked,
    // so that the launch's own statements need not wait for it.
    sqlite3* holder = nullptr;
    // May run twice, from the log sink and again after the launch; clearing holder makes the
    // second call do nothing.
    auto release = [&holder] {
      if (holder == nullptr) return;
      sqlite3_exec(holder, "ROLLBACK;", nullptr, nullptr, nullptr);
      sqlite3_close(holder);
      holder = nullptr;
    };
    // The lock is taken on a separate connection, after the SQL has run and the bytes have been
    // read, so neither is blocked by it.
    if (c.working == Working::lockedSchemaThen) {
      ASSERT_EQ(sqlite3_open(workingPath.c_str(), &holder), SQLITE_OK);
      ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    log.clear();
    // This sink refers to locals of the iteration, so the fixture's own sink is put back straight
    // after the launch.
    platform::setLogSink([&](const std::string& text) {
      log.push_back(text);
      if (text.find("cannot check the database") != std::string::npos) release();
    });
    launch();
    platform::setLogSink([this](const std::string& text) { log.push_back(text); });
    // Frees the lock even if the expected message never came, so that the statements below are not
    // blocked by it.
    release();

    EXPECT_GT(PuzzleDatabase::insertIntoLibrary(givens, "2026-12-18 20:00:00 +0000", 100, 0, -1,
                                                false, ""),
              0)
        << c.what << ": saves reach a working copy of the template";
    PuzzleDatabase::saveCurrentPuzzle(1, std::string(81, '0'), std::string(729, '0'),
                                      "2026-12-18 20:00:00 +0000", 5, 0);
    EXPECT_EQ(PuzzleDatabase::readResumeRows().size(), size_t{ResumeRow::count}) << c.what;
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder / "documents"))
      names.push_back(entry.path().filename().string());
    // Directory order is unspecified. After sorting, the working file comes first because its name
    // is a prefix of the damaged one's.
    std::sort(names.begin(), names.end());
    std::vector<std::string> expected = {PuzzleDatabase::fileName};
    if (c.setAside) {
      // Fatal on purpose: names[1] is read next and would be out of range with a single file.
      ASSERT_EQ(names.size(), 2u) << c.what;
      EXPECT_EQ(names[1].rfind(std::string(PuzzleDatabase::fileName) + ".damaged-", 0), 0u)
          << names[1];
      // The end of the name is not known in advance, so the actual name is used once its prefix
      // has been checked. Where nothing is set aside, expected holds the working file alone, which
      // also proves that the stale copy is gone.
      expected.push_back(names[1]);
      std::ifstream in(folder / "documents" / names[1], std::ios::binary);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
                before)
          << c.what << ": the file set aside is the old one, unchanged";
    }
    EXPECT_EQ(names, expected) << c.what;
    // Exactly one match is required, so a message logged twice fails as well as a missing one.
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [&](const std::string& line) {
                              return line.find(c.expectedLog) != std::string::npos;
                            }),
              1)
        << c.what << ": " << ::testing::PrintToString(log);
    // Counted apart from the expected text, so that a stale copy or a locked file is not also
    // reported as damaged.
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& line) {
                              return line.find("is damaged") != std::string::npos;
                            }),
              c.setAside ? 1 : 0)
        << c.what;
    if (c.working == Working::lockedSchemaThen) {
      // Two rows: the one inserted by the case's SQL and the one added after the launch. A
      // replaced file would hold only the latter.
      EXPECT_EQ(PuzzleDatabase::readLibrary(0).size(), 2u * LibraryRow::count)
          << c.what << ": the locked file is the user's, kept with its row";
    }
    application.reset();
  }
}

}  // namespace
