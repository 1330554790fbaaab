/*
 * Lays out and paints one table row and keeps its highlighted and selected states in step with the
 * views inside it. The state setters store a flag, pass the combined state down through
 * highlightContent and request a repaint; drawRect then reads the same flags to choose the fill.
 * Sub-view geometry comes from layoutSubviewsOfRow, which runs on construction, on a resize, on a
 * new background view and before the delete button appears. The sub-views are Qt children of the
 * row, so they go with it.
 */
#include "platform/ui/controls/TableViewCell.h"

#include <QImage>
#include <QPainter>

#include "platform/graphics/DrawingContext.h"
#include "platform/graphics/ImageQt.h"
#include "platform/ui/controls/Button.h"

namespace platform {
namespace {

constexpr double kSeparatorHeight = 1.0;
constexpr Color kSeparatorColor = Color::white(0.88);
constexpr Color kBlueSelection = Color::rgba(0.02, 0.45, 0.93);
constexpr Color kGraySelection = Color::white(0.75);
constexpr double kDeleteButtonWidth = 64.0;
constexpr double kDeleteButtonHeight = 31.0;
constexpr double kDeleteButtonMargin = 8.0;

// A red rounded button face, stretchable at its middle.
Image deleteButtonImage() {
  static const Image image = [] {
    QImage face(QSize(21, 21), QImage::Format_ARGB32_Premultiplied);
    face.fill(Qt::transparent);
    QPainter painter(&face);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient shade(0, 0, 0, 21);
    shade.setColorAt(0.0, QColor::fromRgbF(0.93f, 0.36f, 0.36f));
    shade.setColorAt(1.0, QColor::fromRgbF(0.75f, 0.05f, 0.05f));
    painter.setPen(QPen(QColor::fromRgbF(0.5f, 0.0f, 0.0f), 1.0));
    painter.setBrush(shade);
    // The half-unit offset keeps the 1-wide outline inside the image: the path runs from 0.5 to
    // 20.5, so its stroke covers 0 to 21.
    painter.drawRoundedRect(QRectF(0.5, 0.5, 20, 20), 6, 6);
    painter.end();
    // Of the 21 pixels, 10 at each end leave a single middle one to stretch, and the corners of
    // radius 6 lie wholly in the fixed ends.
    return imageFromQImage(face).stretchable(10, 10);
  }();
  return image;
}

}  // namespace

TableViewCell::TableViewCell(QWidget* parent)
    : TableViewCell(Rect(0, 0, 320, 44), QString(), parent) {}

TableViewCell::TableViewCell(const Rect& frame, const QString& reuseIdentifier, QWidget* parent)
    : View(frame, parent), reuseIdentifier_(reuseIdentifier) {
  View::setBackgroundColor(Color::whiteColor());
  contentView_ = new View(this);
  contentView_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
  layoutSubviewsOfRow();
}

TableViewCell::~TableViewCell() = default;

void TableViewCell::setBackgroundView(View* view) {
  // Without this check, setting the current view again would delete it and then go on using it.
  if (view == backgroundView_) return;
  delete backgroundView_;
  backgroundView_ = view;
  if (view != nullptr) {
    // Qt hides a widget when its parent changes, so show() must follow; lower() puts it behind the
    // content view.
    view->setParent(this);
    view->lower();
    view->show();
  }
  layoutSubviewsOfRow();
}

void TableViewCell::setSelectionStyle(SelectionStyle style) {
  selectionStyle_ = style;
  setNeedsDisplay();
}

void TableViewCell::setHighlighted(bool highlighted, bool /*animated*/) {
  if (highlighted == highlighted_) return;
  highlighted_ = highlighted;
  // The content gets the OR of both flags, so a selected row stays highlighted when a touch ends:
  // highlighted_ is false, selected_ true, and the result is true. The flag must be stored before
  // this call.
  highlightContent(highlighted_ || selected_);
  setNeedsDisplay();
}

void TableViewCell::setSelected(bool selected, bool /*animated*/) {
  if (selected == selected_) return;
  selected_ = selected;
  highlightContent(highlighted_ || selected_);
  setNeedsDisplay();
}

void TableViewCell::setEditing(bool editing, bool /*animated*/) { editing_ = editing; }

// Goes through the virtual setters, so a subclass that overrides them sees the reset too. The
// background view, selection style and contents are left as they are.
void TableViewCell::prepareForReuse() {
  setHighlighted(false, false);
  setSelected(false, false);
  setShowsDeleteButton(false);
  if (editing_) setEditing(false, false);
}

void TableViewCell::highlightContent(bool highlighted) {
  if (selectionStyle_ == SelectionStyle::None) return;
  // The search is recursive, so nested views are reached as well. The delete button is a child of
  // the row, not of the content view, and is not touched.
  for (View* view : contentView_->findChildren<View*>()) {
    if (auto* highlightable = dynamic_cast<Highlightable*>(view))
      highlightable->setHighlighted(highlighted);
  }
  // The row's own views hide the row's background while it is selected.
  if (backgroundView_ != nullptr) backgroundView_->setHidden(highlighted);
}

Button* TableViewCell::ensureDeleteButton() {
  if (deleteButton_ == nullptr) {
    deleteButton_ = new Button(this);
    deleteButton_->setObjectName(QStringLiteral("deleteButton"));
    deleteButton_->setTitle(QStringLiteral("Delete"), Button::StateNormal);
    deleteButton_->setTitleColor(Color::whiteColor(), Button::StateNormal);
    deleteButton_->setTitleFont(Font::boldSystemFont(15.0));
    deleteButton_->setBackgroundImage(deleteButtonImage(), Button::StateNormal);
    deleteButton_->hide();
  }
  return deleteButton_;
}

void TableViewCell::setShowsDeleteButton(bool shows) {
  if (!shows) {
    if (deleteButton_ != nullptr) deleteButton_->hide();
    return;
  }
  // The button must exist before the layout call, which places it only when it is there.
  Button* button = ensureDeleteButton();
  layoutSubviewsOfRow();
  button->show();
  button->raise();
}

void TableViewCell::layoutSubviewsOfRow() {
  const Rect area = bounds();
  const double separator = showsSeparator_ ? kSeparatorHeight : 0.0;
  // A 44-point row gets a 43-point content view; the max keeps the height from going negative in a
  // row thinner than its separator.
  contentView_->setFrame(Rect(0, 0, area.width(), std::max(0.0, area.height() - separator)));
  if (backgroundView_ != nullptr)
    backgroundView_->setFrame(Rect(0, 0, area.width(), area.height()));
  if (deleteButton_ != nullptr) {
    // In a 320 by 44 row with a separator, x is 320 - 64 - 8 = 248 and y is (44 - 1 - 31) / 2 = 6.
    deleteButton_->setFrame(Rect(area.width() - kDeleteButtonWidth - kDeleteButtonMargin,
                                 (area.height() - separator - kDeleteButtonHeight) / 2.0,
                                 kDeleteButtonWidth, kDeleteButtonHeight));
    deleteButton_->raise();
  }
}

void TableViewCell::resizeEvent(QResizeEvent* event) {
  View::resizeEvent(event);
  layoutSubviewsOfRow();
}

void TableViewCell::drawRect(DrawingContext& context, const Rect& /*rect*/) {
  const Rect area = bounds();
  // The selection fills the whole row, so the separator is drawn after it to stay visible. Any
  // style other than None and Gray fills blue.
  if ((highlighted_ || selected_) && selectionStyle_ != SelectionStyle::None) {
    context.saveState();
    context.setFillColor(selectionStyle_ == SelectionStyle::Gray ? kGraySelection : kBlueSelection);
    context.fillRect(area);
    context.restoreState();
  }
  if (showsSeparator_) {
    context.saveState();
    context.setFillColor(kSeparatorColor);
    context.fillRect(Rect(0, area.height() - kSeparatorHeight, area.width(), kSeparatorHeight));
    context.restoreState();
  }
}

}  // namespace platform
