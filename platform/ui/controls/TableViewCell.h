#pragma once
// A table row: a content view for the row's own views, an optional
// background view behind it, and the highlighted, selected and editing
// states. A highlighted or selected row highlights every view inside it
// that is Highlightable.
#include <QString>

#include "platform/ui/View.h"

namespace platform {

class Button;

// Views that change their look while their row is highlighted or selected.
class Highlightable {
 public:
  virtual ~Highlightable() = default;
  virtual void setHighlighted(bool highlighted) = 0;
};

class TableViewCell : public View {
  Q_OBJECT

 public:
  enum class SelectionStyle { None = 0, Blue = 1, Gray = 2 };

  explicit TableViewCell(QWidget* parent = nullptr);
  TableViewCell(const Rect& frame, const QString& reuseIdentifier, QWidget* parent = nullptr);
  ~TableViewCell() override;

  QString reuseIdentifier() const { return reuseIdentifier_; }

  // Fills the row (one point less at the bottom for the separator line).
  View* contentView() const { return contentView_; }

  // The row takes ownership; the previous background view is deleted.
  View* backgroundView() const { return backgroundView_; }
  void setBackgroundView(View* view);

  SelectionStyle selectionStyle() const { return selectionStyle_; }
  void setSelectionStyle(SelectionStyle style);

  bool isHighlighted() const { return highlighted_; }
  virtual void setHighlighted(bool highlighted, bool animated);
  bool isSelected() const { return selected_; }
  virtual void setSelected(bool selected, bool animated);
  // The table sets this while the row shows its "Delete" button.
  bool isEditing() const { return editing_; }
  virtual void setEditing(bool editing, bool animated);

  // Called by the table before it hands out a reused row.
  virtual void prepareForReuse();

  // The row's "Delete" button (nullptr until the row was first swiped).
  Button* deleteButton() const { return deleteButton_; }

 protected:
  void drawRect(DrawingContext& context, const Rect& rect) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  friend class TableView;
  void layoutSubviewsOfRow();
  void highlightContent(bool highlighted);
  Button* ensureDeleteButton();
  void setShowsDeleteButton(bool shows);

  QString reuseIdentifier_;
  View* contentView_ = nullptr;
  View* backgroundView_ = nullptr;
  Button* deleteButton_ = nullptr;
  SelectionStyle selectionStyle_ = SelectionStyle::Blue;
  bool highlighted_ = false;
  bool selected_ = false;
  bool editing_ = false;
  bool showsSeparator_ = true;
};

}  // namespace platform
