/*
 * Shows one difficulty's stored puzzles as table rows and turns a touched row into a game. The
 * constructor reads the puzzles into one flat vector of strings, LibraryRow::count per puzzle, and
 * the table callbacks reach into it through hasRow and field. A touch passes the row's strings to
 * startPlayingPuzzleOfId, which fills the delegate's shared UncheckedPuzzle buffer, creates the
 * game screen while that buffer is marked in use, and pushes it. A delete goes to the database
 * first and only then to the vector and the table.
 */
#include "app/library/StoredPuzzlesTableViewController.h"

#include <cassert>
#include <chrono>

#include "app/PuzzleDatabase.h"
#include "app/TandriGUIAppDelegate.h"
#include "app/UncheckedPuzzle.h"
#include "app/game/TandriGUIViewController.h"
#include "app/library/StoredPuzzlesTableViewCell.h"
#include "app/library/StoredPuzzlesTableViewCellView.h"
#include "platform/foundation/Log.h"
#include "platform/ui/NavigationController.h"

StoredPuzzlesTableViewController::StoredPuzzlesTableViewController(int difficulty)
    : TableViewController(platform::TableViewStyle::Plain),
      storedPuzzles_(PuzzleDatabase::readLibrary(difficulty)),
      difficulty_(difficulty) {
  // A partial last row would be dropped silently by the divisions below; an empty vector passes.
  assert(storedPuzzles_.size() % LibraryRow::count == 0);
}

StoredPuzzlesTableViewController::~StoredPuzzlesTableViewController() = default;

void StoredPuzzlesTableViewController::viewDidLoad() {
  tableView()->setRowHeight(kRowHeight);
  tableView()->setBackgroundColor(platform::Color::clear());
}

const std::string& StoredPuzzlesTableViewController::field(int row, int column) const {
  assert(hasRow(row) && column >= 0 && column < LibraryRow::count);
  // Widening the row before the multiplication keeps the offset out of int. Row 2 starts at string
  // 2 * LibraryRow::count. The returned reference points into the vector and does not survive an
  // erase of that row.
  return storedPuzzles_[static_cast<size_t>(row) * LibraryRow::count + column];
}

bool StoredPuzzlesTableViewController::hasRow(int row) const {
  return row >= 0 && static_cast<size_t>(row) < storedPuzzles_.size() / LibraryRow::count;
}

std::string StoredPuzzlesTableViewController::dateLine(const std::string& dateAdded) const {
  const auto date = platform::parseDateText(dateAdded);
  return dateFormatter_.stringFromDate(date.value_or(std::chrono::system_clock::now()));
}

int StoredPuzzlesTableViewController::tableViewNumberOfRowsInSection(
    platform::TableView& /*tableView*/, int /*section*/) {
  return static_cast<int>(storedPuzzles_.size() / LibraryRow::count);
}

double StoredPuzzlesTableViewController::tableViewHeightForRowAtIndexPath(
    platform::TableView& /*tableView*/, const platform::IndexPath& /*indexPath*/) {
  return kRowHeight;
}

platform::TableViewCell* StoredPuzzlesTableViewController::tableViewCellForRowAtIndexPath(
    platform::TableView& tableView, const platform::IndexPath& indexPath) {
  // field only asserts its bounds, so the row must be tested before the first call to it.
  if (!hasRow(indexPath.row)) return nullptr;
  // The cast gives null both when no cell is waiting for reuse and when the waiting one has
  // another class; either way a new cell is made.
  auto* cell = qobject_cast<StoredPuzzlesTableViewCell*>(
      tableView.dequeueReusableCellWithIdentifier(kReuseIdentifier));
  if (cell == nullptr)
    cell = new StoredPuzzlesTableViewCell(platform::Rect(0, 0, 320, kRowHeight), kReuseIdentifier);
  const int row = indexPath.row;
  // All the texts are set on every call, because a reused cell still holds those of its previous
  // row.
  cell->setTagString(field(row, LibraryRow::tag));
  cell->setFixedCells(field(row, LibraryRow::fixedCells));
  cell->setDateAdded(dateLine(field(row, LibraryRow::dateAdded)));
  cell->setScore(field(row, LibraryRow::score));
  cell->setDifficulty(field(row, LibraryRow::difficulty));
  cell->setBestTime(field(row, LibraryRow::bestTime));
  cell->setNumTimesSolved(field(row, LibraryRow::numTimesSolved));
  cell->setCapturedFromPhoto(field(row, LibraryRow::capturedFromPhoto));

  auto* background = new platform::View(cell->frame());
  // The colour follows the list's difficulty, not the row's own difficulty string, so the rows
  // share one colour.
  bgColour_ = libraryDifficultyColour(difficulty_);
  background->setBackgroundColor(bgColour_);
  cell->setBackgroundView(background);
  cell->setNeedsDisplay();
  return cell;
}

void StoredPuzzlesTableViewController::tableViewDidSelectRowAtIndexPath(
    platform::TableView& tableView, const platform::IndexPath& indexPath) {
  if (hasRow(indexPath.row)) {
    const int row = indexPath.row;
    // The givens and the best time travel as references into storedPuzzles_, so no rows may be
    // erased until this call returns. Only the text "1" counts as captured.
    startPlayingPuzzleOfId(
        libraryIntegerValue(field(row, LibraryRow::uniqueId)), field(row, LibraryRow::fixedCells),
        field(row, LibraryRow::capturedFromPhoto) == "1", field(row, LibraryRow::bestTime));
  }
  tableView.deselectRowAtIndexPath(indexPath, /*animated=*/true);
}

void StoredPuzzlesTableViewController::startPlayingPuzzleOfId(int uniqueId,
                                                              const std::string& fixedCells,
                                                              bool isCaptured,
                                                              const std::string& bestTime) {
  TandriGUIAppDelegate* delegate = TandriGUIAppDelegate::shared();
  if (delegate == nullptr || !delegate->uncheckedPuzzle() || !delegate->navigationController()) {
    platform::logLine("no application to play the library puzzle %d in", uniqueId);
    return;
  }
  // The loop below reads 81 characters unchecked. Testing first also leaves the buffer untouched
  // when the givens are damaged.
  if (!PuzzleDatabase::isCellText(fixedCells, 81)) {
    platform::logLine("the library puzzle %d has damaged givens: it is not played", uniqueId);
    return;
  }
  UncheckedPuzzle& buffer = *delegate->uncheckedPuzzle();
  // Counts down from a full grid: 30 givens leave 51 cells remaining.
  buffer.setCellsRemaining(81);
  buffer.setInUse(true);
  buffer.setIsCaptured(isCaptured);
  for (int i = 0; i < 81; ++i) {
    // '7' becomes 7 and '0' becomes 0, an empty cell that is not counted. Index 40 lands in row 4,
    // column 4.
    const auto value = static_cast<int8_t>(fixedCells[i] - '0');
    buffer.setCellInRow(i / 9, i % 9, value);
    if (value >= 1) buffer.setCellsRemaining(buffer.cellsRemaining() - 1);
  }
  std::shared_ptr<TandriGUIViewController> game =
      TandriGUIViewController::initWithNibName(TandriGUIViewController::kLayoutName);
  if (game) {
    // Both values are set before the push, which moves the pointer away.
    game->setStoredPuzzleId(uniqueId);
    game->setBestTime(libraryIntegerValue(bestTime));
    delegate->navigationController()->pushViewController(std::move(game), /*animated=*/true);
  }
  buffer.setInUse(false);
}

void StoredPuzzlesTableViewController::tableViewCommitEditingStyleForRowAtIndexPath(
    platform::TableView& tableView, platform::TableViewCellEditingStyle style,
    const platform::IndexPath& indexPath) {
  if (style != platform::TableViewCellEditingStyle::Delete || !hasRow(indexPath.row)) return;
  // The id is read while the row exists; after the erase the same index would name the next
  // puzzle.
  const int uniqueId = libraryIntegerValue(field(indexPath.row, LibraryRow::uniqueId));
  if (!PuzzleDatabase::deleteFromLibrary(uniqueId)) {
    platform::logLine("the library puzzle %d could not be deleted: the database was not reached",
                      uniqueId);
    return;
  }
  // The strings go before the table is told, so a row count asked for during the deletion already
  // matches.
  const auto first = storedPuzzles_.begin() + static_cast<long>(indexPath.row) * LibraryRow::count;
  storedPuzzles_.erase(first, first + LibraryRow::count);
  tableView.deleteRowsAtIndexPaths({indexPath}, platform::TableViewRowAnimation::Top);
}
