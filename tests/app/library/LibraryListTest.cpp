// The library: tabs by difficulty, newest first, with their rows' texts;
// deleting rows (and a delete that cannot reach the database); replaying a
// stored puzzle with its best time; leaving by the back button.
#include <gtest/gtest.h>

#include <QImage>
#include <QLocale>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <sstream>

#include "LibraryFixture.h"
#include "app/UncheckedPuzzle.h"
#include "app/game/TandriGUIViewController.h"
#include "platform/foundation/DateText.h"

namespace {

// Runs in the time zone `zone` (a POSIX TZ text) and puts the previous one
// back when it goes.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* zone) {
    // Copied into a string at once, because the setenv below may invalidate the pointer getenv
    // answers.
    if (const char* previous = std::getenv("TZ")) previous_ = previous;
    hadZone_ = std::getenv("TZ") != nullptr;
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
  // A variable that was unset is removed again rather than set to an empty text. The tzset call
  // makes the C library take up the restored zone.
  ~ScopedTimeZone() {
    if (hadZone_) {
      ::setenv("TZ", previous_.c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
    ::tzset();
  }
  // A copy would put the old zone back a second time, perhaps while another zone is meant to hold.
  ScopedTimeZone(const ScopedTimeZone&) = delete;
  ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

 private:
  std::string previous_;
  // Kept apart from previous_, since a TZ set to an empty text is not the same as no TZ.
  bool hadZone_ = false;
};

// A date line written in English ("Date: 23:07 Tue Mar 05, 2024") with its
// weekday and month named as the device's locale names them; the suites'
// usual C or English locale leaves it as written.
std::string inDeviceLocale(const std::string& englishLine) {
  std::istringstream words(englishLine);
  std::string date, time, weekday, month, rest;
  // For the line above this gives "Date:", "23:07", "Tue" and "Mar".
  words >> date >> time >> weekday >> month;
  // The rest keeps its leading space, " 05, 2024", which is why the return adds none before it.
  std::getline(words, rest);
  const QLocale english = QLocale::c();
  const QLocale device = QLocale::system();
  // Qt counts weekdays from 1 for Monday, so "Tue" is found at 2.
  for (int day = 1; day <= 7; ++day) {
    if (english.standaloneDayName(day, QLocale::ShortFormat).toStdString() == weekday) {
      weekday = device.standaloneDayName(day, QLocale::ShortFormat).toStdString();
      // Stop here: weekday now holds the device's name, which must not be compared with the
      // remaining English ones.
      break;
    }
  }
  for (int number = 1; number <= 12; ++number) {
    if (english.monthName(number, QLocale::ShortFormat).toStdString() == month) {
      // The month takes the form used inside a date, the weekday its standalone form; some
      // languages tell the two apart.
      month = device.monthName(number, QLocale::ShortFormat).toStdString();
      break;
    }
  }
  // A word that matched no English name comes back unchanged.
  return date + " " + time + " " + weekday + " " + month + rest;
}

// The rows are stored oldest first and across three difficulties, so neither the order nor the
// split can come out right by chance.
TEST_F(LibraryFixture, eachTabListsItsDifficultyNewestFirstWithUntaggedRowsDashed) {
  const int easyOld = store({"Morning paper", kGivensA, "2024-03-05 14:07:09 +0000", 1800, 0, 754});
  const int hard = store({"", kGivensB, "2024-03-06 09:00:00 +0000", 4200, 2, -1, true});
  const int easyNew = store({"", kGivensC, "2024-03-07 20:15:00 +0000", 2100, 0, 6000});
  const int extreme = store({"Weekend special", kGivensB, "2024-03-08 08:30:00 +0000", 6100, 3, 0});

  // Nine hours east of UTC: the date lines show local time, the newest one a
  // day after its stored date.
  const ScopedTimeZone japan("JST-9");
  // Opened only after the zone is set, so that the date lines are made in it.
  platform::TabBarController& tabBar = openLibrary();
  ASSERT_EQ(tabBar.viewControllers().size(), 4u);
  const struct {
    const char* name;
    std::vector<int> ids;
  } expected[] = {
      {"Easy", {easyNew, easyOld}},
      {"Medium", {}},
      {"Hard", {hard}},
      {"Extreme!", {extreme}},
  };
  // The difficulty doubles as the tab's index. Medium has no puzzles and must still have its tab.
  for (int difficulty = 0; difficulty < 4; ++difficulty) {
    SCOPED_TRACE(expected[difficulty].name);
    StoredPuzzlesViewController& shown = tab(tabBar, difficulty);
    EXPECT_EQ(shown.difficulty(), difficulty);
    EXPECT_EQ(shown.title().toStdString(), expected[difficulty].name);
    EXPECT_EQ(shown.navigationItem().title.toStdString(),
              std::string(expected[difficulty].name) + " Puzzles");
    EXPECT_EQ(shown.outlets().titleLabel->text().toStdString(),
              std::string("Library - ") + expected[difficulty].name);
    EXPECT_FALSE(shown.tabBarItem().image.isNull()) << "each difficulty has its icon";
    EXPECT_EQ(idsOf(list(tabBar, difficulty)), expected[difficulty].ids);
    EXPECT_EQ(list(tabBar, difficulty).tableView()->frame(), platform::Rect(0, 44, 320, 367));
  }
  // One past the last difficulty answers an empty name instead of reading beyond the four.
  EXPECT_STREQ(StoredPuzzlesViewController::tabIconName(4), "");

  // The Easy tab is shown: its rows, as drawn.
  ASSERT_EQ(tabBar.selectedIndex(), 0);
  StoredPuzzlesTableViewController& easy = list(tabBar, 0);
  EXPECT_EQ(easy.tableView()->numberOfRowsInSection(0), 2);
  // lastDrawn() tells what was painted, so the rows must have been drawn first.
  harness->processEvents();
  StoredPuzzlesTableViewCellView* newest = rowView(easy, 0);
  StoredPuzzlesTableViewCellView* oldest = rowView(easy, 1);
  ASSERT_NE(newest, nullptr);
  ASSERT_NE(oldest, nullptr);
  EXPECT_EQ(newest->lastDrawn().tag, "-----") << "an untagged puzzle";
  EXPECT_EQ(newest->tagString(), "-----") << "kept as the row's tag";
  EXPECT_EQ(oldest->lastDrawn().tag, "Morning paper");
  // 14:07 UTC plus nine hours is 23:07 on the same day.
  EXPECT_EQ(oldest->lastDrawn().date, inDeviceLocale("Date: 23:07 Tue Mar 05, 2024"));
  // 20:15 UTC on Thursday plus nine hours is 05:15 on Friday.
  EXPECT_EQ(newest->lastDrawn().date, inDeviceLocale("Date: 05:15 Fri Mar 08, 2024"));
  EXPECT_EQ(oldest->lastDrawn().score, "Score: 1800");
  // 754 s is 12 * 60 + 34.
  EXPECT_EQ(oldest->lastDrawn().bestTime, "Best time: 12:34");
  // 6000 s is 100 minutes; the minutes run on past 59 with no hours shown.
  EXPECT_EQ(newest->lastDrawn().bestTime, "Best time: 100:00");
  EXPECT_EQ(oldest->lastDrawn().digits, 30);
  EXPECT_EQ(easy.bgColour(), libraryDifficultyColour(0));
  EXPECT_EQ(newest->restingBackgroundColor(), libraryDifficultyColour(0));
  harness->saveScreenshot("library-easy");

  // Four tabs share the 320 points, 80 each, so x = 200 falls in the third, from 160 to 240.
  ASSERT_TRUE(harness->tap({200, platform::Window::kHeight - 25}));  // the third tab
  harness->processEvents();
  ASSERT_EQ(tabBar.selectedIndex(), 2);
  StoredPuzzlesTableViewCellView* captured = rowView(list(tabBar, 2), 0);
  ASSERT_NE(captured, nullptr);
  EXPECT_TRUE(captured->lastDrawn().capturedThumbnail);
  // The stored -1 shows as dashes, not as a time.
  EXPECT_EQ(captured->lastDrawn().bestTime, "Best time: --:--");
  harness->saveScreenshot("library-hard");
}

TEST_F(LibraryFixture, anEmptyDifficultyShowsTheTabsOwnBackground) {
  platform::TabBarController& tabBar = openLibrary();
  harness->processEvents();
  EXPECT_EQ(list(tabBar, 0).tableView()->numberOfRowsInSection(0), 0);
  // A clear table lets the background behind it show through.
  EXPECT_EQ(list(tabBar, 0).tableView()->backgroundColor(), platform::Color::clear());
  harness->saveScreenshot("library-empty");
}

TEST_F(LibraryFixture, aDateThatIsNoDateShowsTheCurrentDate) {
  StoredPuzzlesTableViewController list(0);
  const platform::DateFormatter formatter(StoredPuzzlesTableViewController::kDatePattern);
  // The clock is read before and after the call, so the test holds even if the minute changes in
  // between.
  const std::string before = formatter.stringFromDate(std::chrono::system_clock::now());
  const std::string shown = list.dateLine("yesterday-ish");
  const std::string after = formatter.stringFromDate(std::chrono::system_clock::now());
  EXPECT_TRUE(shown == before || shown == after) << shown;
  // Searching backwards from position 0 can match only at the very start, so this checks the
  // prefix.
  EXPECT_EQ(shown.rfind("Date: ", 0), 0u) << shown;
}

// The list keeps all rows in one flat vector of strings, LibraryRow::count to a row. A delete must
// take out exactly one row's strings, or every later row would read the wrong columns.
TEST_F(LibraryFixture, swipingARowAwayDeletesThatPuzzleAndKeepsTheOthersAligned) {
  const int first = store({"first", kGivensA, "2024-03-05 14:07:09 +0000", 1800, 0, 100});
  const int second = store({"", kGivensC, "2024-03-06 14:07:09 +0000", 1900, 0, 200});
  const int third = store({"third", kGivensB, "2024-03-07 14:07:09 +0000", 2000, 0, 300});
  platform::TabBarController& tabBar = openLibrary();
  StoredPuzzlesTableViewController& easy = list(tabBar, 0);
  ASSERT_EQ(idsOf(easy), (std::vector<int>{third, second, first}));

  // The middle row goes, so that there is a neighbour on each side to check.
  swipeRow(1);
  auto* cell = qobject_cast<StoredPuzzlesTableViewCell*>(
      easy.tableView()->cellForRowAtIndexPath(platform::IndexPath::forRow(1)));
  ASSERT_NE(cell, nullptr);
  ASSERT_NE(cell->deleteButton(), nullptr);
  EXPECT_TRUE(cell->storedPuzzlesCellView()->isEditing()) << "only the thumbnail while editing";
  harness->processEvents();
  EXPECT_EQ(cell->storedPuzzlesCellView()->lastDrawn().tag, "");
  // The thumbnail is still drawn, with the 23 givens of kGivensC.
  EXPECT_EQ(cell->storedPuzzlesCellView()->lastDrawn().digits, 23);
  harness->saveScreenshot("library-swiped");
  ASSERT_TRUE(harness->tapWidget(cell->deleteButton()));
  harness->processEvents();

  EXPECT_EQ(idsOf(easy), (std::vector<int>{third, first}));
  EXPECT_EQ(easy.storedPuzzles().size(), 2u * LibraryRow::count);
  // The tag of what is now the second row; a string too many or too few removed would put another
  // column here.
  EXPECT_EQ(easy.storedPuzzles()[LibraryRow::count + LibraryRow::tag], "first");
  EXPECT_EQ(easy.tableView()->numberOfRowsInSection(0), 2);
  // The query sorts by id while the list shows the newest first, hence the opposite order.
  EXPECT_EQ(libraryIds(), (std::vector<std::string>{std::to_string(first), std::to_string(third)}));
  EXPECT_EQ(rowView(easy, 1)->tagString(), "first");

  // The last rows go too, leaving an empty list.
  for (int left = 2; left > 0; --left) {
    // Row 0 both times, because the remaining row moves up after the first delete.
    swipeRow(0);
    auto* top = easy.tableView()->cellForRowAtIndexPath(platform::IndexPath::forRow(0));
    ASSERT_NE(top, nullptr);
    ASSERT_TRUE(harness->tapWidget(top->deleteButton()));
    harness->processEvents();
  }
  EXPECT_EQ(easy.tableView()->numberOfRowsInSection(0), 0);
  EXPECT_TRUE(easy.storedPuzzles().empty());
  EXPECT_TRUE(libraryIds().empty());
}

TEST_F(LibraryFixture, aDeleteThatCannotReachTheDatabaseKeepsTheRow) {
  const int kept = store({"kept", kGivensA, "2024-03-05 14:07:09 +0000", 1800, 0, 100});
  platform::TabBarController& tabBar = openLibrary();
  StoredPuzzlesTableViewController& easy = list(tabBar, 0);

  // The database file goes away while the library is open.
  const std::filesystem::path working = PuzzleDatabase::workingFilePath();
  const std::filesystem::path away = working.string() + ".away";
  // On Linux a handle already open would follow the renamed file, so the failure expected below
  // depends on the delete opening the database by its path.
  std::filesystem::rename(working, away);
  swipeRow(0);
  auto* cell = easy.tableView()->cellForRowAtIndexPath(platform::IndexPath::forRow(0));
  ASSERT_NE(cell, nullptr);
  ASSERT_TRUE(harness->tapWidget(cell->deleteButton()));
  harness->processEvents();

  // The row may leave the list only after the database has deleted it.
  EXPECT_EQ(idsOf(easy), std::vector<int>{kept}) << "the row stays";
  EXPECT_EQ(easy.tableView()->numberOfRowsInSection(0), 1);
  EXPECT_EQ(loggedContaining("could not be deleted"), 1u);
  // The row must also drop its delete button, or it would stay stuck in the swiped state.
  EXPECT_FALSE(easy.tableView()->indexPathForRowShowingDelete().has_value())
      << "the row goes back to its normal look";

  // Put back before the query, which needs the file at its usual place.
  std::filesystem::rename(away, working);
  EXPECT_EQ(libraryIds(), std::vector<std::string>{std::to_string(kept)}) << "still stored";
}

// A touch hands the puzzle over in two ways: the givens and the captured flag through the shared
// buffer, the id and best time on the game screen itself.
TEST_F(LibraryFixture, touchingARowPlaysItsPuzzleWithItsBestTime) {
  const struct {
    const char* what;
    int bestTime;
    bool captured;
  } cases[] = {{"with a best time, captured", 754, true}, {"without a best time", -1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int id =
        store({"", kGivensA, "2024-03-05 14:07:09 +0000", 1800, 0, c.bestTime, c.captured});
    platform::TabBarController& tabBar = openLibrary();
    ASSERT_TRUE(harness->tap(rowPoint(0)));
    harness->processEvents();

    // The game goes on the main stack above the whole tab bar, not inside the tab that was
    // touched.
    auto* game = dynamic_cast<TandriGUIViewController*>(navigation().topViewController());
    ASSERT_NE(game, nullptr) << "the game screen is pushed onto the main stack";
    EXPECT_EQ(navigation().viewControllers().size(), 3u) << "above the library's tab bar";
    EXPECT_EQ(navigation().viewControllers()[1].get(), &tabBar);
    EXPECT_EQ(game->storedPuzzleId(), id);
    // -1 is passed on as it is, so the game still knows that there is no time to beat.
    EXPECT_EQ(game->bestTime(), c.bestTime);
    EXPECT_TRUE(game->isGameSetUp());
    EXPECT_EQ(game->cellsRemaining(), 51);

    const UncheckedPuzzle& buffer = *delegate->uncheckedPuzzle();
    EXPECT_EQ(buffer.cellsRemaining(), 51) << "81 less 30 givens";
    EXPECT_FALSE(buffer.inUse());
    EXPECT_EQ(buffer.isCaptured(), c.captured);
    for (int i = 0; i < 81; ++i)
      ASSERT_EQ(buffer.getCellFromRow(i / 9, i % 9), kGivensA[i] - '0') << i;
    EXPECT_FALSE(list(tabBar, 0).tableView()->indexPathForSelectedRow().has_value())
        << "the row is deselected";

    // Popped without animation, so the library and game are off the stack before the next case;
    // `game` and `tabBar` are not used after this.
    navigation().popToRootViewControllerAnimated(false);
    harness->processEvents();
    // The next case touches row 0 and needs its own puzzle to be the only one there.
    ASSERT_TRUE(PuzzleDatabase::deleteFromLibrary(id));
  }
}

// The tab bar is a single entry on the main stack, so one tap inside a tab takes all four away and
// leaves the root screen.
TEST_F(LibraryFixture, theBackButtonPopsTheWholeTabBar) {
  openLibrary();
  ASSERT_EQ(navigation().viewControllers().size(), 2u);
  ASSERT_TRUE(harness->tapObject("backButton"));
  harness->processEvents();
  EXPECT_EQ(navigation().viewControllers().size(), 1u);
}

}  // namespace
