#pragma once
// The list of one library tab: the stored puzzles of one difficulty, newest
// first, read once when the list is made. Touching a row plays its puzzle on
// the game screen; swiping a row away deletes the puzzle from the library.
#include <string>
#include <vector>

#include "platform/foundation/DateText.h"
#include "platform/graphics/Color.h"
#include "platform/ui/controls/TableViewController.h"

class StoredPuzzlesTableViewController : public platform::TableViewController,
                                         public platform::TableViewEditingDataSource {
  Q_OBJECT

 public:
  static constexpr double kRowHeight = 94.0;
  static constexpr const char* kReuseIdentifier = "StoredPuzzleCell";
  // The row's date line, in the device's locale.
  static constexpr const char* kDatePattern = "'Date:' HH:mm ccc MMM dd, y";

  // initWithDifficulty: the list, filled from the database (empty when the
  // database cannot be read).
  explicit StoredPuzzlesTableViewController(int difficulty);
  ~StoredPuzzlesTableViewController() override;

  int difficulty() const { return difficulty_; }
  // LibraryRow::count strings per row (see PuzzleDatabase::readLibrary).
  const std::vector<std::string>& storedPuzzles() const { return storedPuzzles_; }
  platform::Color bgColour() const { return bgColour_; }

  // Writes the givens into the hand-over buffer and pushes the game screen
  // for the library puzzle onto the main navigation stack.
  void startPlayingPuzzleOfId(int uniqueId, const std::string& fixedCells, bool isCaptured,
                              const std::string& bestTime);

  // The date line of a stored date text; a text that is no date shows the
  // current date and time.
  std::string dateLine(const std::string& dateAdded) const;

  int tableViewNumberOfRowsInSection(platform::TableView& tableView, int section) override;
  double tableViewHeightForRowAtIndexPath(platform::TableView& tableView,
                                          const platform::IndexPath& indexPath) override;
  platform::TableViewCell* tableViewCellForRowAtIndexPath(
      platform::TableView& tableView, const platform::IndexPath& indexPath) override;
  void tableViewDidSelectRowAtIndexPath(platform::TableView& tableView,
                                        const platform::IndexPath& indexPath) override;
  // Deletes the puzzle; a delete that did not reach the database keeps the row.
  void tableViewCommitEditingStyleForRowAtIndexPath(platform::TableView& tableView,
                                                    platform::TableViewCellEditingStyle style,
                                                    const platform::IndexPath& indexPath) override;

 protected:
  // A clear background, so the tab's own shows where there are no rows.
  void viewDidLoad() override;

 private:
  // The string of `column` in the list's row `row`.
  const std::string& field(int row, int column) const;
  bool hasRow(int row) const;

  std::vector<std::string> storedPuzzles_;
  int difficulty_ = 0;
  platform::Color bgColour_ = platform::Color::whiteColor();
  platform::DateFormatter dateFormatter_{kDatePattern};
};
