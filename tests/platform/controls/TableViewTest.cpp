// Table views: selection by tap, swipe-to-delete with its "Delete" button,
// and row reuse while scrolling.
#include <gtest/gtest.h>

#include <QWheelEvent>
#include <algorithm>
#include <memory>
#include <vector>

#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/TableView.h"
#include "platform/ui/testing/AppHarness.h"

namespace platform {
namespace {

// Also the yardstick for every touch position here: row r covers y from r * 50 to r * 50 + 50
// while the table is unscrolled, so y 110 falls in row 2.
constexpr double kRowHeight = 50.0;
const QString kIdentifier = QStringLiteral("NameCell");

// Rows showing one name each; deleting removes the name, then the row.
class NameRows : public TableViewDataSource, public TableViewDelegate {
 public:
  explicit NameRows(int count) {
    for (int i = 0; i < count; ++i) names.push_back(QStringLiteral("row %1").arg(i));
  }

  int tableViewNumberOfRowsInSection(TableView& /*tableView*/, int /*section*/) override {
    return static_cast<int>(names.size());
  }
  // A spare cell is asked for first, and a new one is built and counted only when there is none.
  // That makes cellsMade the measure of how well the table reuses its rows.
  TableViewCell* tableViewCellForRowAtIndexPath(TableView& tableView,
                                                const IndexPath& indexPath) override {
    TableViewCell* cell = tableView.dequeueReusableCellWithIdentifier(kIdentifier);
    if (cell == nullptr) {
      cell = new TableViewCell(Rect(0, 0, 320, kRowHeight), kIdentifier);
      auto* label = new Label(cell->contentView());
      // The object name is how a recycled cell's label is found again, both below and in
      // shownNames(), so the three strings must agree.
      label->setObjectName(QStringLiteral("name"));
      label->setFrame(Rect(10, 0, 300, kRowHeight - 1));
      ++cellsMade;
    }
    // Runs for new and reused cells alike. Without it a reused cell would keep the name of the row
    // it showed before.
    cell->contentView()->findChild<Label*>(QStringLiteral("name"))->setText(names[indexPath.row]);
    return cell;
  }
  void tableViewDidSelectRowAtIndexPath(TableView& /*tableView*/,
                                        const IndexPath& indexPath) override {
    selected.push_back(indexPath);
  }

  std::vector<QString> names;
  std::vector<IndexPath> selected;
  int cellsMade = 0;
};

// Adds the editing interface to the same object. show() passes the table nothing but the two base
// interfaces, so the table has to find out from the object itself whether rows can be deleted.
class DeletableNameRows : public NameRows, public TableViewEditingDataSource {
 public:
  using NameRows::NameRows;
  void tableViewCommitEditingStyleForRowAtIndexPath(TableView& tableView,
                                                    TableViewCellEditingStyle style,
                                                    const IndexPath& indexPath) override {
    // Recorded before the style is looked at, so a commit of any style shows up in the tests.
    committed.push_back(indexPath);
    if (style != TableViewCellEditingStyle::Delete) return;
    // The name goes first, so that the data source already reports the smaller count when the
    // table is told to drop the row.
    names.erase(names.begin() + indexPath.row);
    tableView.deleteRowsAtIndexPaths({indexPath}, TableViewRowAnimation::Top);
  }
  std::vector<IndexPath> committed;
};

class TableOnScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    screen_ = std::make_shared<ViewController>();
    harness_.startWithRoot(screen_);
  }

  // Makes a new table on each call and overwrites table_, so a test that calls it twice must
  // delete the first table itself. The rows are borrowed: they have to outlive the table's use of
  // them or be detached first.
  void show(NameRows& rows) {
    table_ = new TableView(Rect(0, 0, 320, 460), TableViewStyle::Plain, screen_->view());
    table_->setRowHeight(kRowHeight);
    table_->setDataSource(&rows);
    table_->setDelegate(&rows);
    table_->show();
    // Lets the pending layout run, so that cells exist before a test looks for them.
    harness_.processEvents();
  }

  // Names of the visible rows, top to bottom.
  std::vector<QString> shownNames() {
    std::vector<TableViewCell*> cells = table_->visibleCells();
    // Sorted by position, so the result doesn't depend on the order in which the table hands out
    // its cells.
    std::sort(cells.begin(), cells.end(), [](TableViewCell* a, TableViewCell* b) {
      return a->frame().origin.y < b->frame().origin.y;
    });
    std::vector<QString> names;
    for (TableViewCell* cell : cells) {
      names.push_back(cell->contentView()->findChild<Label*>(QStringLiteral("name"))->text());
    }
    return names;
  }

  // Presses in the middle of the row and moves 130 points left, with a drift of 3 points down as a
  // real finger has. The scroll offset is taken off: row 2 has its middle at 125, or at 25 once
  // the table is scrolled by 100.
  void swipeRow(int row) {
    const double y = row * kRowHeight + kRowHeight / 2 - table_->contentOffset().y;
    harness_.press({250, y});
    harness_.moveTo({200, y + 2});
    harness_.moveTo({120, y + 3});
    harness_.release({120, y + 3});
    harness_.processEvents();
  }

  // Moves in four equal steps, so the table sees a gradual drag and not one jump: from 400 to 100
  // the stops are 325, 250, 175 and 100.
  void drag(double fromY, double toY) {
    harness_.press({160, fromY});
    for (int step = 1; step <= 4; ++step) harness_.moveTo({160, fromY + (toY - fromY) * step / 4});
    harness_.release({160, toY});
    harness_.processEvents();
  }

  // The rows are locals of the test body and are gone by now, so the table must forget them before
  // it is torn down itself.
  ~TableOnScreen() override {
    if (table_ != nullptr) {
      table_->setDataSource(nullptr);
      table_->setDelegate(nullptr);
    }
  }

  testing::AppHarness harness_;
  std::shared_ptr<ViewController> screen_;
  TableView* table_ = nullptr;
};

// Takes the first, a middle and the last of five rows, each with fresh rows and a fresh table, so
// no deletion affects the next case.
TEST_F(TableOnScreen, SwipeShowsDeleteAndItsButtonDeletesThatRowOnly) {
  struct DeleteCase {
    int row;
    std::vector<QString> left;
  };
  const DeleteCase cases[] = {
      {0, {"row 1", "row 2", "row 3", "row 4"}},
      {2, {"row 0", "row 1", "row 3", "row 4"}},
      {4, {"row 0", "row 1", "row 2", "row 3"}},
  };
  for (const DeleteCase& deletion : cases) {
    SCOPED_TRACE(deletion.row);
    DeletableNameRows rows(5);
    show(rows);

    swipeRow(deletion.row);
    ASSERT_EQ(table_->indexPathForRowShowingDelete(), IndexPath::forRow(deletion.row));
    TableViewCell* cell = table_->cellForRowAtIndexPath(IndexPath::forRow(deletion.row));
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->isEditing());
    ASSERT_NE(cell->deleteButton(), nullptr);
    EXPECT_EQ(cell->deleteButton()->currentTitle(), QStringLiteral("Delete"));
    EXPECT_TRUE(rows.committed.empty()) << "the swipe alone deletes nothing";
    EXPECT_TRUE(rows.selected.empty()) << "a swipe is no selection";

    // This tap is the step that commits: the checks before it hold after the swipe alone, those
    // after it once the row is gone.
    ASSERT_TRUE(harness_.tapWidget(cell->deleteButton()));
    ASSERT_EQ(rows.committed.size(), 1u);
    EXPECT_EQ(rows.committed[0], IndexPath::forRow(deletion.row));
    EXPECT_EQ(table_->numberOfRowsInSection(0), 4);
    EXPECT_EQ(shownNames(), deletion.left);
    EXPECT_FALSE(table_->indexPathForRowShowingDelete().has_value());
    for (TableViewCell* shown : table_->visibleCells()) EXPECT_FALSE(shown->isEditing());
    EXPECT_TRUE(rows.selected.empty());

    // These rows end with the loop pass, before the fixture's destructor could detach them.
    // Clearing table_ keeps that destructor away from the deleted table, and the next show()
    // starts afresh.
    table_->setDataSource(nullptr);
    table_->setDelegate(nullptr);
    delete table_;
    table_ = nullptr;
  }
}

TEST_F(TableOnScreen, DeletingEveryRowLeavesAnEmptyTable) {
  DeletableNameRows rows(3);
  show(rows);
  for (int left = 3; left > 0; --left) {
    // Row 0 each time, because the rows below move up after a deletion. The count goes 2, 1, 0.
    swipeRow(0);
    TableViewCell* cell = table_->cellForRowAtIndexPath(IndexPath::forRow(0));
    ASSERT_NE(cell, nullptr);
    ASSERT_TRUE(harness_.tapWidget(cell->deleteButton()));
    EXPECT_EQ(table_->numberOfRowsInSection(0), left - 1);
  }
  EXPECT_TRUE(table_->visibleCells().empty());
  EXPECT_TRUE(rows.names.empty());
  // The middle of where row 0 used to be: a tap there must not reach a row that no longer exists.
  harness_.tap({160, 25});
  EXPECT_TRUE(rows.selected.empty());
}

TEST_F(TableOnScreen, TapSelectsTheRowUnderItUnlessDeleteIsShowing) {
  DeletableNameRows rows(5);
  show(rows);

  // y is 110, inside row 2, which spans 100 to 150.
  harness_.tap({160, 2 * kRowHeight + 10});
  ASSERT_EQ(rows.selected.size(), 1u);
  EXPECT_EQ(rows.selected[0], IndexPath::forRow(2));
  EXPECT_TRUE(table_->cellForRowAtIndexPath(IndexPath::forRow(2))->isSelected());
  table_->deselectRowAtIndexPath(IndexPath::forRow(2), true);
  EXPECT_FALSE(table_->cellForRowAtIndexPath(IndexPath::forRow(2))->isSelected());
  EXPECT_FALSE(table_->indexPathForSelectedRow().has_value());

  // With "Delete" showing, a tap elsewhere only puts the row back.
  swipeRow(1);
  ASSERT_TRUE(table_->indexPathForRowShowingDelete().has_value());
  // y is 160, in row 3, while row 1 shows the button. The single selection counted below is still
  // the one from the first tap.
  harness_.tap({160, 3 * kRowHeight + 10});
  EXPECT_FALSE(table_->indexPathForRowShowingDelete().has_value());
  EXPECT_FALSE(table_->cellForRowAtIndexPath(IndexPath::forRow(1))->isEditing());
  EXPECT_EQ(rows.selected.size(), 1u);
  EXPECT_TRUE(rows.committed.empty());
  EXPECT_EQ(table_->numberOfRowsInSection(0), 5);

  // Below the last row there is nothing to select.
  harness_.tap({160, 400});
  // Five rows end at y 250, so 400 is inside the 460-point table but on no row.
  EXPECT_EQ(rows.selected.size(), 1u);
}

// Plain NameRows lacks the editing interface, so the swipe that works in the other tests must
// bring up no button here, nor count as a tap.
TEST_F(TableOnScreen, WithoutEditingDataSourceASwipeDeletesNothing) {
  NameRows rows(5);
  show(rows);
  swipeRow(1);
  EXPECT_FALSE(table_->indexPathForRowShowingDelete().has_value());
  EXPECT_EQ(table_->cellForRowAtIndexPath(IndexPath::forRow(1))->deleteButton(), nullptr);
  EXPECT_TRUE(rows.selected.empty());
}

TEST_F(TableOnScreen, ScrollingReusesRowsAndShowsTheRightNames) {
  NameRows rows(40);  // 2000 points of rows in a 460-point table
  show(rows);
  const int madeAtFirst = rows.cellsMade;
  // 460 / 50 is 9.2, so ten rows are needed to fill the table, the last one partly cut off.
  EXPECT_EQ(madeAtFirst, 10);
  EXPECT_EQ(shownNames().front(), QStringLiteral("row 0"));

  drag(400, 100);  // 300 points up
  EXPECT_DOUBLE_EQ(table_->contentOffset().y, 300.0);
  EXPECT_TRUE(rows.selected.empty()) << "a drag is no selection";
  // An offset of 300 is exactly six rows of 50, so row 6 is at the top edge.
  EXPECT_EQ(shownNames().front(), QStringLiteral("row 6"));

  // Twenty drags of 400 points ask for 8000, far more than the 1240 left, so the offset must stop
  // at 2000 - 460 = 1540.
  for (int i = 0; i < 20; ++i) drag(450, 50);
  EXPECT_DOUBLE_EQ(table_->contentOffset().y, 40 * kRowHeight - 460) << "never past the last row";
  EXPECT_EQ(shownNames().back(), QStringLiteral("row 39"));
  // At an offset between rows, eleven can be visible at once: from 45 to 505 the table touches
  // rows 0 to 10. The margin of two leaves room for that.
  EXPECT_LE(rows.cellsMade, madeAtFirst + 2) << "rows that scrolled away are reused";

  // y 450 plus the offset of 1540 is 1990 in the content, inside row 39, so the tap must take
  // scrolling into account.
  harness_.tap({160, 460 - 10});
  ASSERT_EQ(rows.selected.size(), 1u);
  EXPECT_EQ(rows.selected[0], IndexPath::forRow(39));
}

}  // namespace
}  // namespace platform
