#pragma once
// A screen whose view is a table, and which is that table's data source and
// delegate. Subclasses answer the data source and delegate calls.
#include "platform/ui/ViewController.h"
#include "platform/ui/controls/TableView.h"

namespace platform {

class TableViewController : public ViewController,
                            public TableViewDataSource,
                            public TableViewDelegate {
  Q_OBJECT

 public:
  explicit TableViewController(TableViewStyle style = TableViewStyle::Plain);
  ~TableViewController() override;

  // Loads the view when needed.
  TableView* tableView();

  int tableViewNumberOfRowsInSection(TableView& tableView, int section) override;
  TableViewCell* tableViewCellForRowAtIndexPath(TableView& tableView,
                                                const IndexPath& indexPath) override;

 protected:
  // A window-sized table (the table asks for its rows when it is first shown).
  void loadView() override;

 private:
  TableViewStyle style_;
};

}  // namespace platform
