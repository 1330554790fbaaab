/*
 * Shows a long list with few widgets: rebuildGeometry asks the data source and delegate for the
 * position of each row, and layoutVisibleRows keeps cells just for the rows that meet the visible
 * area. Cells that leave it go through enqueue into a pool, from which the data source can dequeue
 * them again. Loading is lazy: needsReload_ marks stale data, and showing the table or querying it
 * triggers the reload. Touches start as Pending and become a tap, a scroll or a swipe that reveals
 * the delete button. Selection and the open delete button are stored as index paths, so they have
 * to be shifted when rows are deleted.
 */
#include "platform/ui/controls/TableView.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/controls/Button.h"

namespace platform {

double TableViewDelegate::tableViewHeightForRowAtIndexPath(TableView& tableView,
                                                           const IndexPath& /*indexPath*/) {
  return tableView.rowHeight();
}

TableView::TableView(QWidget* parent)
    : TableView(Rect(0, 0, 320, 460), TableViewStyle::Plain, parent) {}

TableView::TableView(const Rect& frame, TableViewStyle style, QWidget* parent)
    : ScrollView(frame, parent), style_(style) {
  View::setBackgroundColor(Color::whiteColor());
}

TableView::~TableView() = default;

void TableView::setDataSource(TableViewDataSource* dataSource) {
  dataSource_ = dataSource;
  needsReload_ = true;
  // A hidden table waits: showEvent or the first query that calls ensureData does the reload.
  if (isVisible()) reloadData();
}

void TableView::setDelegate(TableViewDelegate* delegate) {
  delegate_ = delegate;
  needsReload_ = true;
  if (isVisible()) reloadData();
}

void TableView::setRowHeight(double height) {
  rowHeight_ = height;
  // With a reload pending there is nothing to update, since it will read the new height itself.
  if (!needsReload_) {
    rebuildGeometry();
    layoutVisibleRows();
  }
}

void TableView::ensureData() {
  if (needsReload_) reloadData();
}

void TableView::reloadData() {
  // Cleared first because the data source may query the table while it is being asked for rows;
  // ensureData would otherwise start another reload inside this one.
  needsReload_ = false;
  for (auto& [indexPath, cell] : visible_) {
    // Cells go to the pool before the layout below, so the data source can reuse them for the new
    // rows.
    if (cell) enqueue(cell);
  }
  visible_.clear();
  selected_.reset();
  deleteRow_.reset();
  rebuildGeometry();
  layoutVisibleRows();
}

int TableView::numberOfSections() {
  ensureData();
  return static_cast<int>(rowsInSection_.size());
}

int TableView::numberOfRowsInSection(int section) {
  ensureData();
  if (section < 0 || section >= static_cast<int>(rowsInSection_.size())) return 0;
  return rowsInSection_[section];
}

// Stacks the rows of all sections from the top without gaps: heights 44, 60 and 44 give tops 0, 44
// and 104 and a content height of 148. Negative counts and heights are taken as 0. Each row's
// height is asked for on every call, whether the row is visible or not.
void TableView::rebuildGeometry() {
  rows_.clear();
  rowsInSection_.clear();
  double top = 0.0;
  if (dataSource_ != nullptr) {
    const int sections = std::max(0, dataSource_->numberOfSectionsInTableView(*this));
    for (int section = 0; section < sections; ++section) {
      const int count = std::max(0, dataSource_->tableViewNumberOfRowsInSection(*this, section));
      rowsInSection_.push_back(count);
      for (int row = 0; row < count; ++row) {
        const IndexPath indexPath{section, row};
        const double height = delegate_ != nullptr
                                  ? delegate_->tableViewHeightForRowAtIndexPath(*this, indexPath)
                                  : rowHeight_;
        rows_.push_back({indexPath, top, std::max(0.0, height)});
        top += std::max(0.0, height);
      }
    }
  }
  // Comes last because it can clamp the offset and so run layoutVisibleRows, which needs the
  // finished rows_. The content is as wide as the view, so there is no sideways scrolling.
  setContentSize({bounds().width(), top});
}

// Brings visible_ in line with rows_ and the current offset. It can be called again at no cost to
// rows that stay: they keep their cell and just get a new frame.
void TableView::layoutVisibleRows() {
  const double visibleTop = contentOffset().y;
  const double visibleBottom = visibleTop + bounds().height();
  auto isVisibleRow = [&](const RowGeometry& row) {
    // Touching an edge is not enough. At offset 100 in a view 460 high with rows of 44, row 2 (88
    // to 132) and row 12 (528 to 572) are visible, while rows 1 and 13 are not.
    return row.height > 0.0 && row.top < visibleBottom && row.top + row.height > visibleTop;
  };

  // Rows that scrolled away or no longer exist go back for reuse first.
  for (auto it = visible_.begin(); it != visible_.end();) {
    auto geometry = std::find_if(rows_.begin(), rows_.end(), [&](const RowGeometry& row) {
      return row.indexPath == it->first;
    });
    // A null pointer means the cell was destroyed elsewhere; dropping its entry lets the second
    // pass ask for a new one.
    if (!it->second || geometry == rows_.end() || !isVisibleRow(*geometry)) {
      if (it->second) enqueue(it->second);
      // enqueue has taken the button off the cell, so the record of the open row must go too.
      if (deleteRow_ && *deleteRow_ == it->first) deleteRow_.reset();
      it = visible_.erase(it);
    } else {
      ++it;
    }
  }

  for (const RowGeometry& row : rows_) {
    if (!isVisibleRow(row)) continue;
    // Cells are placed in view coordinates, hence the offset is subtracted from the content
    // position.
    const Rect frame(0, row.top - visibleTop, bounds().width(), row.height);
    auto found = visible_.find(row.indexPath);
    if (found != visible_.end()) {
      found->second->setFrame(frame);
      continue;
    }
    if (dataSource_ == nullptr) break;
    TableViewCell* cell = dataSource_->tableViewCellForRowAtIndexPath(*this, row.indexPath);
    if (cell == nullptr) continue;
    if (cell->parentWidget() != this) cell->setParent(this);
    // The data source may hand back a pooled cell without having dequeued it. It must leave the
    // pool, or it could be given out for a second row while in use.
    for (auto reused = reusable_.begin(); reused != reusable_.end(); ++reused) {
      if (reused->second == cell) {
        reusable_.erase(reused);
        break;
      }
    }
    cell->setFrame(frame);
    // Selection belongs to the row, not the cell: a reused cell may carry the old state, and a row
    // selected while off screen gets its look here.
    cell->setSelected(selected_ && *selected_ == row.indexPath, false);
    cell->show();
    visible_[row.indexPath] = cell;
  }
}

// Resets the cell's temporary looks before pooling it. The caller must remove it from visible_,
// since that map is not touched here.
void TableView::enqueue(TableViewCell* cell) {
  cell->hide();
  cell->setShowsDeleteButton(false);
  if (cell->isEditing()) cell->setEditing(false, false);
  cell->setHighlighted(false, false);
  if (cell == touchCell_) touchCell_ = nullptr;
  if (cell->reuseIdentifier().isEmpty()) {
    // Deferred, as the cell may be going away in response to its own delete button, whose signal
    // is still being delivered.
    cell->deleteLater();
    return;
  }
  reusable_.emplace(cell->reuseIdentifier(), cell);
}

// The cell leaves the pool at once, so it cannot be handed out twice. It stays hidden until
// layoutVisibleRows places it.
TableViewCell* TableView::dequeueReusableCellWithIdentifier(const QString& identifier) {
  auto range = reusable_.equal_range(identifier);
  for (auto it = range.first; it != range.second; ++it) {
    if (!it->second) continue;
    TableViewCell* cell = it->second;
    reusable_.erase(it);
    cell->prepareForReuse();
    return cell;
  }
  return nullptr;
}

TableViewCell* TableView::cellForRowAtIndexPath(const IndexPath& indexPath) {
  ensureData();
  auto found = visible_.find(indexPath);
  return found == visible_.end() ? nullptr : found->second.data();
}

std::vector<TableViewCell*> TableView::visibleCells() {
  ensureData();
  std::vector<TableViewCell*> cells;
  // The map is ordered by section and then row, so the cells come out from top to bottom.
  for (auto& [indexPath, cell] : visible_) {
    if (cell) cells.push_back(cell);
  }
  return cells;
}

Rect TableView::rectForRowAtIndexPath(const IndexPath& indexPath) {
  ensureData();
  for (const RowGeometry& row : rows_) {
    if (row.indexPath == indexPath) return Rect(0, row.top, bounds().width(), row.height);
  }
  return {};
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(const Point& locationInView) {
  ensureData();
  const int index = rowIndexAt(locationInView);
  if (index < 0) return std::nullopt;
  return rows_[index].indexPath;
}

// Reads rows_ as it stands, so callers load the data first. A row owns its top edge but not its
// bottom: with rows of 44, y = 44 belongs to the second row. Points outside the view or below the
// last row give -1.
int TableView::rowIndexAt(const Point& locationInView) const {
  if (!bounds().contains(locationInView)) return -1;
  const double y = locationInView.y + contentOffset().y;
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    if (y >= rows_[i].top && y < rows_[i].top + rows_[i].height) return static_cast<int>(i);
  }
  return -1;
}

std::optional<IndexPath> TableView::indexPathOfCell(const TableViewCell* cell) const {
  for (const auto& [indexPath, visibleCell] : visible_) {
    if (visibleCell == cell) return indexPath;
  }
  return std::nullopt;
}

// Cells of surviving rows are kept and filed under their new paths, so the data source is asked
// just for rows that come into view. Deleting rows 1 and 3 of a section turns row 2 into 1 and row
// 4 into 2. Paths are those from before the deletion and must be distinct, because each entry
// counts towards the shift.
void TableView::deleteRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths,
                                       TableViewRowAnimation /*animation*/) {
  ensureData();
  auto deletedBefore = [&](const IndexPath& path) {
    int count = 0;
    for (const IndexPath& deleted : indexPaths) {
      if (deleted.section == path.section && deleted.row < path.row) ++count;
    }
    return count;
  };
  auto isDeleted = [&](const IndexPath& path) {
    return std::find(indexPaths.begin(), indexPaths.end(), path) != indexPaths.end();
  };
  // Where a surviving row moves to once the rows above it are gone.
  auto shifted = [&](const IndexPath& path) {
    return IndexPath{path.section, path.row - deletedBefore(path)};
  };

  std::map<IndexPath, QPointer<TableViewCell>> kept;
  for (auto& [indexPath, cell] : visible_) {
    if (!cell) continue;
    if (isDeleted(indexPath)) {
      enqueue(cell);
    } else {
      kept[shifted(indexPath)] = cell;
    }
  }
  visible_ = std::move(kept);
  if (selected_)
    selected_ = isDeleted(*selected_) ? std::nullopt : std::optional(shifted(*selected_));
  if (deleteRow_)
    deleteRow_ = isDeleted(*deleteRow_) ? std::nullopt : std::optional(shifted(*deleteRow_));

  // Asks the data source for its counts again, which is why its own data must already lack the
  // deleted rows.
  rebuildGeometry();
  layoutVisibleRows();
}

void TableView::selectRowAtIndexPath(const IndexPath& indexPath, bool animated) {
  ensureData();
  if (selected_ && *selected_ != indexPath) deselectRowAtIndexPath(*selected_, animated);
  // Recorded even if the row is off screen. The delegate is not told here; touchesEnded does that
  // for taps.
  selected_ = indexPath;
  if (TableViewCell* cell = cellForRowAtIndexPath(indexPath)) cell->setSelected(true, animated);
}

void TableView::deselectRowAtIndexPath(const IndexPath& indexPath, bool animated) {
  if (selected_ && *selected_ == indexPath) selected_.reset();
  if (TableViewCell* cell = cellForRowAtIndexPath(indexPath)) cell->setSelected(false, animated);
}

void TableView::showDelete(const IndexPath& indexPath) {
  // Keeps at most one row open.
  hideDelete();
  TableViewCell* cell = cellForRowAtIndexPath(indexPath);
  if (cell == nullptr) return;
  deleteRow_ = indexPath;
  cell->setEditing(true, true);
  cell->setShowsDeleteButton(true);
  // Cells are reused, so the same button can come through here many times; the unique connection
  // keeps one press from committing more than once.
  connect(cell->deleteButton(), &Control::touchUpInside, this, &TableView::deleteButtonPressed,
          Qt::UniqueConnection);
}

void TableView::hideDelete() {
  if (!deleteRow_) return;
  const IndexPath indexPath = *deleteRow_;
  // Reset before the lookup, which may itself load data and lay out rows.
  deleteRow_.reset();
  if (TableViewCell* cell = cellForRowAtIndexPath(indexPath)) {
    cell->setShowsDeleteButton(false);
    cell->setEditing(false, true);
  }
}

void TableView::deleteButtonPressed(Control* sender) {
  auto* cell = qobject_cast<TableViewCell*>(sender != nullptr ? sender->parentWidget() : nullptr);
  const std::optional<IndexPath> indexPath = indexPathOfCell(cell);
  // The editing interface is separate from TableViewDataSource, so a run-time cast finds out
  // whether the object implements both.
  auto* editing = dynamic_cast<TableViewEditingDataSource*>(dataSource_);
  if (!indexPath || editing == nullptr) {
    hideDelete();
    return;
  }
  // The data source may delete the table during the commit; the guarded pointer then becomes null
  // and no member is read.
  QPointer<TableView> self(this);
  editing->tableViewCommitEditingStyleForRowAtIndexPath(*this, TableViewCellEditingStyle::Delete,
                                                        *indexPath);
  // A row the data source kept goes back to its normal look.
  if (self && deleteRow_ && *deleteRow_ == *indexPath) hideDelete();
}

void TableView::clearTouchHighlight() {
  if (touchCell_) touchCell_->setHighlighted(false, false);
  touchCell_ = nullptr;
}

void TableView::touchesBegan(const Touches& touches) {
  if (touches.empty()) return;
  ensureData();
  // A separate copy from the base class's field of the same name, which is private.
  touchStart_ = touches.front().locationInView(this);
  if (deleteRow_) {
    // A touch anywhere but on the "Delete" button puts the row back.
    hideDelete();
    // The rest of this touch does nothing: the base class never sees its start, and moves and the
    // end act on other gestures.
    gesture_ = Gesture::Dismiss;
    return;
  }
  gesture_ = Gesture::Pending;
  ScrollView::touchesBegan(touches);
  touchRow_ = rowIndexAt(touchStart_);
  touchCell_ = touchRow_ >= 0 ? cellForRowAtIndexPath(rows_[touchRow_].indexPath) : nullptr;
  if (touchCell_) touchCell_->setHighlighted(true, false);
}

void TableView::touchesMoved(const Touches& touches) {
  if (touches.empty()) return;
  if (gesture_ == Gesture::Scroll) {
    ScrollView::touchesMoved(touches);
    return;
  }
  if (gesture_ != Gesture::Pending) return;
  const Point location = touches.front().locationInView(this);
  const double dx = location.x - touchStart_.x;
  const double dy = location.y - touchStart_.y;
  if (std::hypot(dx, dy) < kDragThreshold) return;
  clearTouchHighlight();
  const bool canDelete = dynamic_cast<TableViewEditingDataSource*>(dataSource_) != nullptr;
  // A mostly horizontal move opens the delete button if the row can be edited; otherwise it counts
  // as a scroll. The upper bound matters because rows_ may have shrunk since the touch began.
  if (std::abs(dx) > std::abs(dy) && canDelete && touchRow_ >= 0 &&
      touchRow_ < static_cast<int>(rows_.size())) {
    gesture_ = Gesture::Swipe;
    showDelete(rows_[touchRow_].indexPath);
    return;
  }
  gesture_ = Gesture::Scroll;
  // Passing on this same move starts the scroll now, as the base class measures from the same
  // start with the same threshold.
  ScrollView::touchesMoved(touches);
}

void TableView::touchesEnded(const Touches& touches) {
  const Gesture gesture = gesture_;
  gesture_ = Gesture::None;
  ScrollView::touchesEnded(touches);
  if (gesture != Gesture::Pending) return;
  clearTouchHighlight();
  if (touchRow_ < 0 || touchRow_ >= static_cast<int>(rows_.size())) return;
  // Copied by value, since the delegate may reload the table and replace rows_ while it is using
  // the path.
  const IndexPath indexPath = rows_[touchRow_].indexPath;
  touchRow_ = -1;
  selectRowAtIndexPath(indexPath, false);
  if (delegate_ != nullptr) delegate_->tableViewDidSelectRowAtIndexPath(*this, indexPath);
}

void TableView::touchesCancelled(const Touches& touches) {
  gesture_ = Gesture::None;
  touchRow_ = -1;
  clearTouchHighlight();
  ScrollView::touchesCancelled(touches);
}

// Does not call the base class: layoutVisibleRows computes each row's position from the offset, so
// no shifting is needed.
void TableView::contentOffsetDidChange(const Point& /*previousOffset*/) { layoutVisibleRows(); }

void TableView::resizeEvent(QResizeEvent* event) {
  ScrollView::resizeEvent(event);
  if (needsReload_) {
    if (isVisible()) reloadData();
    return;
  }
  // The content width follows the view's width, and a taller view may uncover more rows.
  rebuildGeometry();
  layoutVisibleRows();
}

void TableView::showEvent(QShowEvent* event) {
  ScrollView::showEvent(event);
  ensureData();
}

}  // namespace platform
