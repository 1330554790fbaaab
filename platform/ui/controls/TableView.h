#pragma once
// A table: one column of rows in sections, scrolled vertically. Rows come
// from the data source as TableViewCells, reused through their reuse
// identifiers; only rows that can be seen exist as views. A tap selects a
// row (delegate: didSelectRow); a horizontal swipe shows a "Delete" button
// on the row when the data source is also a TableViewEditingDataSource, and
// that button commits the deletion to it.
#include <QPointer>
#include <QString>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/Control.h"
#include "platform/ui/controls/ScrollView.h"
#include "platform/ui/controls/TableViewCell.h"

namespace platform {

class TableView;

struct IndexPath {
  int section = 0;
  int row = 0;
  static IndexPath forRow(int row, int section = 0) { return {section, row}; }
  friend bool operator==(const IndexPath&, const IndexPath&) = default;
  friend auto operator<=>(const IndexPath&, const IndexPath&) = default;
};

enum class TableViewStyle { Plain = 0, Grouped = 1 };
enum class TableViewCellEditingStyle { None = 0, Delete = 1, Insert = 2 };
enum class TableViewRowAnimation { Fade = 0, Right = 1, Left = 2, Top = 3, Bottom = 4, None = 5 };

class TableViewDataSource {
 public:
  virtual ~TableViewDataSource() = default;
  virtual int numberOfSectionsInTableView(TableView& /*tableView*/) { return 1; }
  virtual int tableViewNumberOfRowsInSection(TableView& tableView, int section) = 0;
  // A row from dequeueReusableCellWithIdentifier or a new one (the table
  // takes ownership of new rows); nullptr leaves the row empty.
  virtual TableViewCell* tableViewCellForRowAtIndexPath(TableView& tableView,
                                                        const IndexPath& indexPath) = 0;
};

// A data source that is also this gives every row swipe-to-delete.
class TableViewEditingDataSource {
 public:
  virtual ~TableViewEditingDataSource() = default;
  // The user confirmed the edit; the data source updates its rows and
  // then tells the table (deleteRowsAtIndexPaths).
  virtual void tableViewCommitEditingStyleForRowAtIndexPath(TableView& tableView,
                                                            TableViewCellEditingStyle editingStyle,
                                                            const IndexPath& indexPath) = 0;
};

class TableViewDelegate {
 public:
  virtual ~TableViewDelegate() = default;
  // The default is the table's rowHeight.
  virtual double tableViewHeightForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath);
  virtual void tableViewDidSelectRowAtIndexPath(TableView& /*tableView*/,
                                                const IndexPath& /*indexPath*/) {}
};

class TableView : public ScrollView {
  Q_OBJECT

 public:
  static constexpr double kDefaultRowHeight = 44.0;

  explicit TableView(QWidget* parent = nullptr);
  TableView(const Rect& frame, TableViewStyle style, QWidget* parent = nullptr);
  ~TableView() override;

  TableViewStyle style() const { return style_; }

  // Not owned.
  TableViewDataSource* dataSource() const { return dataSource_; }
  void setDataSource(TableViewDataSource* dataSource);
  TableViewDelegate* delegate() const { return delegate_; }
  void setDelegate(TableViewDelegate* delegate);

  double rowHeight() const { return rowHeight_; }
  void setRowHeight(double height);

  // Asks the data source again for everything.
  void reloadData();
  int numberOfSections();
  int numberOfRowsInSection(int section);

  // A hidden row of that identifier kept for reuse, or nullptr.
  TableViewCell* dequeueReusableCellWithIdentifier(const QString& identifier);
  // The row shown at `indexPath`, or nullptr when it is not visible.
  TableViewCell* cellForRowAtIndexPath(const IndexPath& indexPath);
  std::vector<TableViewCell*> visibleCells();
  // Content rectangle of a row, in the table's content coordinates.
  Rect rectForRowAtIndexPath(const IndexPath& indexPath);

  // After the data source removed the rows from its own data.
  void deleteRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths,
                              TableViewRowAnimation animation);

  void selectRowAtIndexPath(const IndexPath& indexPath, bool animated);
  void deselectRowAtIndexPath(const IndexPath& indexPath, bool animated);
  std::optional<IndexPath> indexPathForSelectedRow() const { return selected_; }
  // The row whose "Delete" button shows, if any.
  std::optional<IndexPath> indexPathForRowShowingDelete() const { return deleteRow_; }
  // The row at a point of the table's view, if any.
  std::optional<IndexPath> indexPathForRowAtPoint(const Point& locationInView);

 protected:
  void contentOffsetDidChange(const Point& previousOffset) override;
  void touchesBegan(const Touches& touches) override;
  void touchesMoved(const Touches& touches) override;
  void touchesEnded(const Touches& touches) override;
  void touchesCancelled(const Touches& touches) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  struct RowGeometry {
    IndexPath indexPath;
    double top = 0.0;
    double height = 0.0;
  };

  void ensureData();
  void rebuildGeometry();
  void layoutVisibleRows();
  void enqueue(TableViewCell* cell);
  int rowIndexAt(const Point& locationInView) const;  // into rows_, or -1
  std::optional<IndexPath> indexPathOfCell(const TableViewCell* cell) const;
  void showDelete(const IndexPath& indexPath);
  void hideDelete();
  void clearTouchHighlight();

 private slots:
  void deleteButtonPressed(platform::Control* sender);

 private:
  TableViewStyle style_ = TableViewStyle::Plain;
  TableViewDataSource* dataSource_ = nullptr;
  TableViewDelegate* delegate_ = nullptr;
  double rowHeight_ = kDefaultRowHeight;
  bool needsReload_ = true;

  std::vector<RowGeometry> rows_;  // all rows of all sections, top to bottom
  std::vector<int> rowsInSection_;
  std::map<IndexPath, QPointer<TableViewCell>> visible_;
  std::multimap<QString, QPointer<TableViewCell>> reusable_;

  std::optional<IndexPath> selected_;
  std::optional<IndexPath> deleteRow_;

  // The touch in progress.
  enum class Gesture { None, Pending, Scroll, Swipe, Dismiss };
  Gesture gesture_ = Gesture::None;
  Point touchStart_;
  int touchRow_ = -1;
  QPointer<TableViewCell> touchCell_;
};

}  // namespace platform
