/*
 * Wraps the self-drawn row view in a table row and passes the library's strings on to it
 * unchanged. The constructor creates that view as the content view's first subview, and the
 * setters rely on it from then on. New values show at the next redraw, which setNeedsDisplay
 * requests for both row and view.
 */
#include "app/library/StoredPuzzlesTableViewCell.h"

#include "app/library/StoredPuzzlesTableViewCellView.h"

StoredPuzzlesTableViewCell::StoredPuzzlesTableViewCell(const platform::Rect& frame,
                                                       const QString& reuseIdentifier,
                                                       QWidget* parent)
    : TableViewCell(frame, reuseIdentifier, parent) {
  const platform::Rect area = contentView()->bounds();
  // Placed at 0, 0 because its frame is relative to the content view, not to the table.
  storedPuzzlesCellView_ =
      new StoredPuzzlesTableViewCellView(platform::Rect(0, 0, area.width(), area.height()));
  storedPuzzlesCellView_->setAutoresizingMask(platform::View::AutoresizingFlexibleHeight);
  contentView()->insertSubviewAtIndex(storedPuzzlesCellView_, 0);
}

StoredPuzzlesTableViewCell::~StoredPuzzlesTableViewCell() = default;

void StoredPuzzlesTableViewCell::setTagString(const std::string& value) {
  storedPuzzlesCellView_->setTagString(value);
}

void StoredPuzzlesTableViewCell::setFixedCells(const std::string& value) {
  storedPuzzlesCellView_->setFixedCells(value);
}

void StoredPuzzlesTableViewCell::setDateAdded(const std::string& value) {
  storedPuzzlesCellView_->setDateAdded(value);
}

void StoredPuzzlesTableViewCell::setScore(const std::string& value) {
  storedPuzzlesCellView_->setScore(value);
}

void StoredPuzzlesTableViewCell::setDifficulty(const std::string& value) {
  storedPuzzlesCellView_->setDifficulty(value);
  // The front subview is the row view, because the constructor inserted it at index 0; another
  // view inserted before it would take the colour instead. The string is parsed first: "2" gives
  // the colour of index 2, and an empty string counts as 0.
  contentView()->subviews().front()->setBackgroundColor(
      libraryDifficultyColour(libraryIntegerValue(value)));
}

void StoredPuzzlesTableViewCell::setBestTime(const std::string& value) {
  storedPuzzlesCellView_->setBestTime(value);
}

void StoredPuzzlesTableViewCell::setNumTimesSolved(const std::string& value) {
  storedPuzzlesCellView_->setNumTimesSolved(value);
}

void StoredPuzzlesTableViewCell::setCapturedFromPhoto(const std::string& value) {
  storedPuzzlesCellView_->setCapturedFromPhoto(value);
}

void StoredPuzzlesTableViewCell::setNeedsDisplay() {
  TableViewCell::setNeedsDisplay();
  storedPuzzlesCellView_->setNeedsDisplay();
}

void StoredPuzzlesTableViewCell::setEditing(bool editing, bool animated) {
  storedPuzzlesCellView_->setEditing(editing);
  TableViewCell::setEditing(editing, animated);
}
