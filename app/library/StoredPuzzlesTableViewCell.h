#pragma once
// A library row: a table row holding one StoredPuzzlesTableViewCellView over
// its whole content area, to which it hands the row's values.
#include <QString>
#include <string>

#include "platform/ui/controls/TableViewCell.h"

class StoredPuzzlesTableViewCellView;

class StoredPuzzlesTableViewCell : public platform::TableViewCell {
  Q_OBJECT

 public:
  // initWithFrame:reuseIdentifier: the row view fills the content view and
  // grows with the row's height; it is the content view's first subview.
  StoredPuzzlesTableViewCell(const platform::Rect& frame, const QString& reuseIdentifier,
                             QWidget* parent = nullptr);
  ~StoredPuzzlesTableViewCell() override;

  StoredPuzzlesTableViewCellView* storedPuzzlesCellView() const { return storedPuzzlesCellView_; }

  void setTagString(const std::string& value);
  void setFixedCells(const std::string& value);
  void setDateAdded(const std::string& value);
  void setScore(const std::string& value);
  // Also colours the row view with the difficulty's colour.
  void setDifficulty(const std::string& value);
  void setBestTime(const std::string& value);
  void setNumTimesSolved(const std::string& value);
  void setCapturedFromPhoto(const std::string& value);

  // Redraws the row and then its row view.
  void setNeedsDisplay();
  // The row view first, then the table's own handling.
  void setEditing(bool editing, bool animated) override;

 private:
  StoredPuzzlesTableViewCellView* storedPuzzlesCellView_ = nullptr;  // owned by the content view
};
