#pragma once
// The app launched headless on the built resources, with library puzzles
// entered straight into its database and the library opened on the main
// navigation stack.
#include <memory>
#include <string>
#include <vector>

#include "app/PuzzleDatabase.h"
#include "app/library/StoredPuzzlesTableViewCell.h"
#include "app/library/StoredPuzzlesTableViewCellView.h"
#include "app/library/StoredPuzzlesTableViewController.h"
#include "app/library/StoredPuzzlesViewController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/controls/TableView.h"
#include "tests/app/ScreenFixture.h"

// Three puzzles with one solution each and their given counts.
inline const std::string kGivensA =
    "530070000600195000098000060800060003400803001700020006060000280000419005000080079";  // 30
inline const std::string kGivensB =
    "000000010400000000020000000000050407008000300001090000300400200050100000000806000";  // 17
inline const std::string kGivensC =
    "100007090030020008009600500005300900010080002600004000300000010040000007007000300";  // 23

// A library row as the test enters it.
struct StoredPuzzle {
  std::string tag;  // "" stays NULL
  std::string fixedCells;
  std::string dateAdded;
  int score = 0;
  int difficulty = 0;
  int bestTime = -1;
  bool captured = false;
};

class LibraryFixture : public ScreenFixture {
 protected:
  // Enters the puzzle; answers its uniqueId.
  int store(const StoredPuzzle& puzzle) {
    const int id = PuzzleDatabase::insertIntoLibrary(puzzle.fixedCells, puzzle.dateAdded,
                                                     puzzle.score, puzzle.difficulty,
                                                     puzzle.bestTime, puzzle.captured, puzzle.tag);
    EXPECT_GT(id, 0);
    return id;
  }

  // Pushes the library's tab bar and answers it.
  platform::TabBarController& openLibrary() {
    return push(StoredPuzzlesViewController::makeLibraryTabBarController());
  }

  static StoredPuzzlesViewController& tab(platform::TabBarController& tabBar, int index) {
    return static_cast<StoredPuzzlesViewController&>(*tabBar.viewControllers().at(index));
  }
  static StoredPuzzlesTableViewController& list(platform::TabBarController& tabBar, int index) {
    return *tab(tabBar, index).tableViewController();
  }

  // The uniqueIds of the list's rows, in order.
  static std::vector<int> idsOf(const StoredPuzzlesTableViewController& list) {
    std::vector<int> ids;
    const auto& strings = list.storedPuzzles();
    for (size_t at = 0; at + LibraryRow::count <= strings.size(); at += LibraryRow::count)
      ids.push_back(std::stoi(strings[at + LibraryRow::uniqueId]));
    return ids;
  }

  // The row view on screen for the list's row `row`.
  static StoredPuzzlesTableViewCellView* rowView(StoredPuzzlesTableViewController& list, int row) {
    auto* cell = qobject_cast<StoredPuzzlesTableViewCell*>(
        list.tableView()->cellForRowAtIndexPath(platform::IndexPath::forRow(row)));
    return cell != nullptr ? cell->storedPuzzlesCellView() : nullptr;
  }

  // The window point in the middle of a row of the shown tab (the list
  // starts 44 points below the tab's top).
  static platform::Point rowPoint(int row, double x = 160) {
    return {x, StoredPuzzlesViewController::kTitleBarHeight +
                   StoredPuzzlesTableViewController::kRowHeight * (row + 0.5)};
  }

  void swipeRow(int row) {
    const platform::Point start = rowPoint(row, 250);
    harness->press(start);
    harness->moveTo({200, start.y + 2});
    harness->moveTo({120, start.y + 3});
    harness->release({120, start.y + 3});
    harness->processEvents();
  }

  std::vector<std::string> libraryIds() const {
    return query("SELECT uniqueId FROM StoredPuzzles ORDER BY uniqueId;");
  }

  size_t loggedContaining(const std::string& text) const {
    size_t count = 0;
    for (const std::string& line : log) count += line.find(text) != std::string::npos ? 1 : 0;
    return count;
  }
};
