// A game rebuilt from its saved row: what it restores, which rows it refuses,
// and how the saved row stays stored while the resumed game waits paused.
#include <gtest/gtest.h>

#include "GameScreenFixture.h"
#include "app/UserSettings.h"

namespace {

// The saved texts of a game: 4 (right) at (0, 2), 9 (wrong) at (1, 1), with
// marks 2 and 5 under the 9 and mark 8 on the empty (4, 4).
std::string savedCells() {
  // One character per cell in row order, at row * 9 + column, with '0' for empty: (1, 1) is index
  // 10.
  std::string cells(81, '0');
  cells[2] = '4';
  cells[9 + 1] = '9';
  return cells;
}
std::string savedMarks() {
  // Nine flags per cell, 81 * 9 = 729, at (row * 9 + column) * 9 + digit - 1. Mark 2 on (1, 1) is
  // index 91, mark 5 is 94, and mark 8 on (4, 4) is 367.
  std::string marks(729, '0');
  marks[(1 * 9 + 1) * 9 + 1] = '1';
  marks[(1 * 9 + 1) * 9 + 4] = '1';
  marks[(4 * 9 + 4) * 9 + 7] = '1';
  return marks;
}

std::vector<std::string> resumeRow(int id, const std::string& cells, const std::string& marks) {
  // The order matters, as the screen reads the fields by position. 125 is the time played in
  // seconds, 2 the hints used, 3456 the score and 300 the best time.
  return {std::to_string(id), cells, marks, kGivens, "125", "2", "3456", "300"};
}

// Lets each test write the database first and call launch() itself.
class GameScreenResume : public GameScreenFixture {
 public:
  // A launch in SetUp would come before the saved game exists, and the test of resuming at launch
  // would find nothing to resume.
  bool launchesAtSetUp() const override { return false; }

  // The working file as the launch leaves it, with this puzzle in the library
  // and its saved game.
  int prepareSavedGame() {
    // The app has not run yet, so the file that the two rows below go into has to be put in place
    // here.
    PuzzleDatabase::copyTemplateIfMissing(PuzzleDatabase::templateFilePath(),
                                          PuzzleDatabase::workingFilePath());
    const int id = PuzzleDatabase::insertIntoLibrary(kGivens, "2026-12-19 05:00:00 +0000", 3456, 1,
                                                     300, false, "");
    // Saved under the id of the library row, with the same time and hints as resumeRow, so the
    // stored row and the one handed to the screen agree.
    PuzzleDatabase::saveCurrentPuzzle(id, savedCells(), savedMarks(), "2026-12-19 05:10:00 +0000",
                                      125, 2);
    return id;
  }
};

TEST_F(GameScreenResume, TheRebuiltScreenShowsTheSavedEntriesMarksTimeAndHints) {
  const int id = prepareSavedGame();
  launch();
  writeBuffer(kGivens);
  auto screen =
      TandriGUIViewController::initWithDBFields(resumeRow(id, savedCells(), savedMarks()));
  ASSERT_NE(screen, nullptr);
  // savedGames() lists the fields of all rows one after another, five to a row, so 5 means one
  // saved game.
  EXPECT_EQ(savedGames().size(), 5u) << "the saved row stays while the screen is made";
  screen->setBestTime(300);
  TandriGUIViewController& game = push(std::move(screen));

  EXPECT_TRUE(game.loadingFromDB());
  EXPECT_EQ(game.storedPuzzleId(), id);
  EXPECT_EQ(cellAt(game, 0, 2).value, 4);
  EXPECT_FALSE(cellAt(game, 0, 2).incorrect);
  EXPECT_EQ(cellAt(game, 1, 1).value, 9);
  EXPECT_TRUE(cellAt(game, 1, 1).incorrect) << "flagged where it differs from the solution";
  // Index is digit - 1: marks 2 and 5.
  EXPECT_TRUE(cellAt(game, 1, 1).marks[1] && cellAt(game, 1, 1).marks[4])
      << "marks are restored under a digit too";
  EXPECT_TRUE(cellAt(game, 4, 4).marks[7]);
  // 51 open cells less the two entries; the wrong 9 counts as filled too.
  EXPECT_EQ(game.cellsRemaining(), 49);
  EXPECT_EQ(game.secondsPassed(), 125);
  EXPECT_EQ(game.hintsUsed(), 2);
  // 125 seconds are 2 * 60 + 5.
  EXPECT_EQ(harness->textOf("timerButton"), "02:05");
  EXPECT_EQ(game.outlets().timerButton->titleColorForState(platform::Control::StateNormal),
            platform::Color::white(0.75));
  // The restored entries are not moves, so the player cannot undo them.
  EXPECT_TRUE(game.undoStack().empty());

  tapButton("timerButton");
  EXPECT_EQ(harness->textOf("ratingLabel"), "Puzzle rating: 3456 (Medium)") << "the stored score";
  EXPECT_EQ(harness->textOf("bestTimeLabel"), "Best time: 05:00");
  const std::vector<std::string> saved = savedGames();
  ASSERT_EQ(saved.size(), 5u);
  EXPECT_EQ(saved[0], std::to_string(id));
  EXPECT_EQ(saved[1], savedCells());
  EXPECT_EQ(saved[2], savedMarks());
  // Seven fields to a library row, so this is still the one puzzle.
  EXPECT_EQ(library().size(), 7u) << "a resumed game is never inserted again";
}

TEST_F(GameScreenResume, DamagedRowsAreRefusedAndTheSavedGameStays) {
  const int id = prepareSavedGame();
  launch();
  std::vector<std::string> shortRow = resumeRow(id, savedCells(), savedMarks());
  // Drops the last field, leaving seven of the eight.
  shortRow.pop_back();
  std::vector<std::string> badNumber = resumeRow(id, savedCells(), savedMarks());
  // Starts like a number, so a parser that stops at the first letter would accept it as 12.
  badNumber[0] = "12a";
  // The last three rows have texts of the wrong length: 80 cells instead of 81, then 720 and 730
  // marks instead of 729.
  const std::vector<std::string> rows[] = {
      shortRow,
      badNumber,
      resumeRow(id, savedCells().substr(1), savedMarks()),
      resumeRow(id, savedCells(), savedMarks().substr(9)),
      resumeRow(id, savedCells(), savedMarks() + "0"),
  };
  for (const std::vector<std::string>& row : rows) {
    EXPECT_EQ(TandriGUIViewController::initWithDBFields(row), nullptr)
        << row[0] << " " << row[1] << " (" << row.size() << " fields)";
  }
  EXPECT_EQ(savedGames().size(), 5u);
  EXPECT_EQ(savedGames()[1], savedCells());
}

// Unlike a wrong length, a bad character in a text of the right length costs only its own cell or
// mark.
TEST_F(GameScreenResume, AStrayCharacterLeavesItsCellEmptyOrItsMarkOff) {
  const int id = prepareSavedGame();
  launch();
  writeBuffer(kGivens);
  std::string cells = savedCells();
  cells[9 + 1] = 'x';  // the 9 at (1, 1)
  std::string marks = savedMarks();
  marks[(4 * 9 + 4) * 9 + 7] = '?';  // mark 8 on (4, 4)
  // A byte outside ASCII, negative where char is signed, in the place of mark 3, which was off
  // before.
  marks[(1 * 9 + 1) * 9 + 2] = '\xA5';
  auto screen = TandriGUIViewController::initWithDBFields(resumeRow(id, cells, marks));
  ASSERT_NE(screen, nullptr) << "the game is resumed";
  TandriGUIViewController& game = push(std::move(screen));

  EXPECT_EQ(cellAt(game, 1, 1).value, 0);
  EXPECT_FALSE(cellAt(game, 1, 1).incorrect);
  EXPECT_FALSE(cellAt(game, 4, 4).marks[7]);
  EXPECT_FALSE(cellAt(game, 1, 1).marks[2]);
  // Everything else is as saved.
  EXPECT_EQ(cellAt(game, 0, 2).value, 4);
  EXPECT_TRUE(cellAt(game, 1, 1).marks[1] && cellAt(game, 1, 1).marks[4]);
  // Compares all nine flags, so a stray character that switched on a neighbouring mark would show.
  std::array<bool, 9> onlyTwoAndFive{};
  onlyTwoAndFive[1] = onlyTwoAndFive[4] = true;
  EXPECT_EQ(cellAt(game, 1, 1).marks, onlyTwoAndFive);
  // Mark 8 was all this cell had, so it must now equal a blank, open cell.
  EXPECT_EQ(cellAt(game, 4, 4), CellState{});
  // Only the 4 still counts as an entry: 51 - 1.
  EXPECT_EQ(game.cellsRemaining(), 50);
  EXPECT_EQ(game.secondsPassed(), 125);
  EXPECT_EQ(game.hintsUsed(), 2);
  EXPECT_EQ(game.storedPuzzleId(), id);
}

TEST_F(GameScreenResume, AScreenWhoseBoardNeverLoadedStoresNothing) {
  const int id = prepareSavedGame();
  launch();
  writeBuffer(kGivens);
  // Made and released without being pushed, so its board never loads.
  TandriGUIViewController::initWithDBFields(resumeRow(id, savedCells(), savedMarks())).reset();
  TandriGUIViewController::initWithNibName(TandriGUIViewController::kLayoutName).reset();
  EXPECT_TRUE(logged("the game's board is not loaded yet: nothing is stored\n"));
  EXPECT_FALSE(delegate->playingPuzzle());
  EXPECT_EQ(library().size(), 7u) << "no empty puzzle enters the library";
  // The second screen above, a new game, is the one that clears the row; making a resumed one
  // leaves it stored.
  EXPECT_TRUE(savedGames().empty()) << "the new game's screen cleared the saved game";
}

TEST_F(GameScreenResume, AGameResumedAtLaunchStaysStoredWhileItWaitsPaused) {
  const int id = prepareSavedGame();
  // Has to be set before launch(), which calls it with the saved row. The fixture's TearDown sets
  // it back to null, so it does not reach other tests.
  TandriGUIAppDelegate::setResumedGameMaker([](const std::vector<std::string>& fields) {
    return std::static_pointer_cast<platform::ViewController>(
        TandriGUIViewController::initWithDBFields(fields));
  });
  defaults()->setBool(true, settings::resumeInPuzzleScreen);
  launch();
  // The request to resume is used up by the launch.
  EXPECT_FALSE(defaults()->boolForKey(settings::resumeInPuzzleScreen));
  ASSERT_EQ(navigation().viewControllers().size(), 3u) << "menu, game, pause screen";
  // A plain pointer into the stack, which keeps owning the screen.
  auto* game = dynamic_cast<TandriGUIViewController*>(navigation().viewControllers()[1].get());
  ASSERT_NE(game, nullptr);
  EXPECT_TRUE(game->paused());
  EXPECT_TRUE(delegate->puzzlePaused());
  // The test never calls setBestTime here, so the value comes from the launch.
  EXPECT_EQ(game->bestTime(), 300);
  EXPECT_EQ(cellAt(*game, 1, 1).value, 9);
  EXPECT_EQ(harness->textOf("timeTakenLabel"), "Time: 02:05 (cheated)");

  // The app ends on the pause screen: the saved game is still the stored one.
  harness->terminate();
  const std::vector<std::string> saved = savedGames();
  ASSERT_EQ(saved.size(), 5u);
  EXPECT_EQ(saved[0], std::to_string(id));
  EXPECT_EQ(saved[1], savedCells());
  EXPECT_EQ(saved[2], savedMarks());
  // The time is unchanged too: waiting paused added no seconds.
  EXPECT_EQ(saved[3], "125");
}

TEST_F(GameScreenResume, AResumedGameIsStoredAgainWhenThePlayerLeaves) {
  const int id = prepareSavedGame();
  launch();
  writeBuffer(kGivens);
  TandriGUIViewController& game =
      push(TandriGUIViewController::initWithDBFields(resumeRow(id, savedCells(), savedMarks())));
  // Replaces the wrong 9, so the row stored on leaving can be told from the one prepared.
  enter(1, 1, 7);
  tapButton("menuButton");
  // Leaving may take a few turns of the event loop; the saved row is read only once the game has
  // ended.
  ASSERT_TRUE(harness->waitFor([&] { return !delegate->playingPuzzle(); }));
  static_cast<void>(game);
  const std::vector<std::string> saved = savedGames();
  ASSERT_EQ(saved.size(), 5u) << "the later row of the same puzzle replaces the earlier";
  EXPECT_EQ(saved[1][9 + 1], '7');
}

}  // namespace
