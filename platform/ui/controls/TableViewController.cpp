#include "platform/ui/controls/TableViewController.h"

#include "platform/ui/Window.h"

namespace platform {

TableViewController::TableViewController(TableViewStyle style) : style_(style) {}

TableViewController::~TableViewController() {
  // The table may outlive this controller for a moment; it must not call back.
  if (isViewLoaded()) {
    if (auto* table = qobject_cast<TableView*>(view())) {
      table->setDataSource(nullptr);
      table->setDelegate(nullptr);
    }
  }
}

TableView* TableViewController::tableView() { return qobject_cast<TableView*>(view()); }

void TableViewController::loadView() {
  auto* table = new TableView(Rect(0, 0, Window::kWidth, Window::kHeight), style_);
  table->setDataSource(this);
  table->setDelegate(this);
  setView(table);
}

int TableViewController::tableViewNumberOfRowsInSection(TableView& /*tableView*/, int /*section*/) {
  return 0;
}

TableViewCell* TableViewController::tableViewCellForRowAtIndexPath(TableView& /*tableView*/,
                                                                   const IndexPath& /*indexPath*/) {
  return nullptr;
}

}  // namespace platform
