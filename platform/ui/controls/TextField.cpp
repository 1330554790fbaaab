/*
 * Wraps a QLineEdit that does the editing, while the field paints the border around it and adds
 * first-responder and Return handling. Text, placeholder, colour and font are passed on to the
 * editor. A request for focus is remembered in wantsFocus_, so one made while the field is hidden
 * is met by showEvent, which also picks a font if none was set.
 */
#include "platform/ui/controls/TextField.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>

#include "platform/graphics/DrawingContext.h"

namespace platform {
namespace {

constexpr double kTextInset = 6.0;
constexpr double kRoundedRectRadius = 7.0;

}  // namespace

TextField::TextField(QWidget* parent) : Control(parent), editor_(new QLineEdit(this)) {
  // The editor shows no frame or focus ring of its own, since drawRect paints the border.
  editor_->setFrame(false);
  editor_->setAttribute(Qt::WA_MacShowFocusRect, false);
  connect(editor_, &QLineEdit::returnPressed, this, [this] { returnPressed(); });
  applyEditorStyle();
  layoutEditor();
  editor_->show();
}

TextField::~TextField() = default;

QString TextField::text() const { return editor_->text(); }

void TextField::setText(const QString& text) { editor_->setText(text); }

QString TextField::placeholder() const { return editor_->placeholderText(); }

void TextField::setPlaceholder(const QString& placeholder) {
  editor_->setPlaceholderText(placeholder);
}

void TextField::setTextColor(const QColor& color) {
  textColor_ = color;
  applyEditorStyle();
}

void TextField::setTextFont(const Font& font) {
  // Stops showEvent from replacing this font with its fallback.
  hasTextFont_ = true;
  editor_->setFont(font.qfont(editor_));
}

void TextField::setBorderStyle(BorderStyle style) {
  borderStyle_ = style;
  // The border style decides the editor's inset, so a new style needs a new layout as well as a
  // repaint.
  layoutEditor();
  setNeedsDisplay();
}

bool TextField::becomeFirstResponder() {
  if (!isEnabled()) return false;
  // Kept even when the field is hidden; showEvent then takes the focus. A disabled field returns
  // earlier and remembers nothing.
  wantsFocus_ = true;
  if (isVisible()) {
    editor_->setFocus(Qt::OtherFocusReason);
    activateWindow();
  }
  return true;
}

bool TextField::resignFirstResponder() {
  // Dropping the wish matters for a hidden field too, or it would take the focus when next shown.
  wantsFocus_ = false;
  if (editor_->hasFocus()) editor_->clearFocus();
  return true;
}

void TextField::resignFirstRespondersIn(QWidget* container, const QWidget* except) {
  if (container == nullptr) return;
  auto inside = [container, except](const QWidget* widget) {
    // isAncestorOf does not count the widget itself, hence the equality tests. It also stops at
    // window borders, so fields in a separate child window are left alone.
    return widget != nullptr && (widget == container || container->isAncestorOf(widget)) &&
           (except == nullptr || (widget != except && !except->isAncestorOf(widget)));
  };
  for (TextField* field : container->findChildren<TextField*>()) {
    if (inside(field)) field->resignFirstResponder();
  }
  // Qt leaves the focus on a hidden widget when nothing else can take it.
  if (QWidget* focused = QApplication::focusWidget(); inside(focused)) focused->clearFocus();
}

bool TextField::isFirstResponder() const {
  // A visible field needs the real focus; a hidden one counts as soon as it has asked for it.
  return editor_->hasFocus() || (wantsFocus_ && !isVisible());
}

void TextField::returnPressed() {
  // The delegate may take the screen away; keep the field until we are done.
  QPointer<TextField> self(this);
  // With no delegate, Return is always acted on.
  const bool act = delegate_ == nullptr || delegate_->textFieldShouldReturn(*this);
  if (self && act) sendActionsForControlEvents(EventEditingDidEndOnExit);
}

void TextField::layoutEditor() {
  // With a border, a field 200 wide gives an editor at x 6 that is 188 wide; below 12 the width
  // stays at 0.
  const double inset = borderStyle_ == BorderStyle::None ? 0.0 : kTextInset;
  editor_->setGeometry(
      QRectF(inset, 0, std::max(0.0, bounds().width() - 2 * inset), bounds().height()).toRect());
}

void TextField::applyEditorStyle() {
  QPalette palette = editor_->palette();
  palette.setColor(QPalette::Text, textColor_);
  // A transparent base lets the white box from drawRect show through.
  palette.setColor(QPalette::Base, Qt::transparent);
  editor_->setPalette(palette);
  editor_->setAutoFillBackground(false);
}

void TextField::resizeEvent(QResizeEvent* event) {
  Control::resizeEvent(event);
  layoutEditor();
}

void TextField::showEvent(QShowEvent* event) {
  Control::showEvent(event);
  // The layout file's font, mapped like every other text of the layer.
  if (!hasTextFont_) {
    // WA_SetFont tells a font set on this widget from an inherited one. hasTextFont_ stays false
    // here, so the choice is made again at each show.
    const Font font = testAttribute(Qt::WA_SetFont) ? Font::fromQFont(QWidget::font())
                                                    : Font::systemFont(kDefaultPointSize);
    editor_->setFont(font.qfont(editor_));
  }
  if (wantsFocus_) editor_->setFocus(Qt::OtherFocusReason);
}

void TextField::drawRect(DrawingContext& context, const Rect& /*rect*/) {
  if (borderStyle_ == BorderStyle::None) return;
  QPainter& painter = context.painter();
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  // Half a pixel in on each side keeps the 1-wide outline inside the bounds. Line and Bezel both
  // get the square box.
  const QRectF box =
      QRectF(0, 0, bounds().width(), bounds().height()).adjusted(0.5, 0.5, -0.5, -0.5);
  painter.setPen(QPen(QColor::fromRgbF(0.5f, 0.5f, 0.5f), 1.0));
  painter.setBrush(Qt::white);
  if (borderStyle_ == BorderStyle::RoundedRect) {
    painter.drawRoundedRect(box, kRoundedRectRadius, kRoundedRectRadius);
  } else {
    painter.drawRect(box);
  }
  painter.restore();
}

}  // namespace platform
