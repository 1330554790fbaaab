/*
 * Shows a modal box with a title, a message and buttons, and reports the one chosen to the
 * delegate. The constructor builds the labels and buttons, show() places them over the key window,
 * and a tap or dismissWithClickedButtonIndex ends in buttonPressed, which answers once, hides the
 * alert and schedules its deletion. Shown alerts share one list, oldest first, which the event
 * filter uses to keep them above anything added to the window later.
 */
#include "platform/ui/controls/AlertView.h"

#include <QEvent>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>
#include <algorithm>

#include "platform/graphics/DrawingContext.h"
#include "platform/graphics/ImageQt.h"
#include "platform/ui/Window.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"

namespace platform {
namespace {

constexpr double kBoxWidth = 284.0;
constexpr double kPadding = 12.0;
constexpr double kGap = 8.0;
constexpr double kButtonHeight = 43.0;
constexpr double kBoxRadius = 10.0;
constexpr Color kDimming = Color::rgba(0.0, 0.0, 0.0, 0.4);

// Entries are weak and can be null, so readers test each one; show() appends and the destructor
// removes.
std::vector<QPointer<AlertView>>& shownAlerts() {
  static std::vector<QPointer<AlertView>> alerts;
  return alerts;
}

// A translucent rounded button face, stretchable at its middle.
Image alertButtonImage(bool pressed) {
  auto draw = [](bool down) {
    QImage face(QSize(25, 25), QImage::Format_ARGB32_Premultiplied);
    face.fill(Qt::transparent);
    QPainter painter(&face);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.7f), 1.0));
    painter.setBrush(down ? QColor::fromRgbF(1, 1, 1, 0.55f) : QColor::fromRgbF(1, 1, 1, 0.22f));
    // The half-pixel inset keeps the 1-wide outline whole: centred on 0.5, it covers 0 to 1
    // instead of being cut at the image's edge.
    painter.drawRoundedRect(QRectF(0.5, 0.5, 24, 24), 6, 6);
    painter.end();
    return imageFromQImage(face).stretchable(12, 12);
  };
  // Both faces are drawn once, on the first call, and then shared by all alerts.
  static const Image normal = draw(false);
  static const Image down = draw(true);
  return pressed ? down : normal;
}

}  // namespace

AlertView::AlertView(const QString& title, const QString& message, AlertViewDelegate* delegate,
                     const QString& cancelButtonTitle, const QStringList& otherButtonTitles)
    : View(nullptr), title_(title), message_(message) {
  setDelegate(delegate);
  View::setBackgroundColor(kDimming);
  setFocusPolicy(Qt::StrongFocus);

  // A cancel button, when there is one, has index 0 and the others follow: cancel plus two others
  // gives 0, 1, 2. Without it the others start at 0, so the delegate's index depends on whether a
  // cancel title was given.
  if (!cancelButtonTitle.isEmpty()) {
    hasCancelButton_ = true;
    buttonTitles_.push_back(cancelButtonTitle);
  }
  for (const QString& other : otherButtonTitles) buttonTitles_.push_back(other);

  titleLabel_ = new Label(this);
  titleLabel_->setObjectName(QStringLiteral("alertTitle"));
  titleLabel_->setText(title_);
  titleLabel_->setTextFont(Font::boldSystemFont(18.0));
  titleLabel_->setTextColor(Color::whiteColor());
  titleLabel_->setTextAlignment(TextAlignment::Center);
  titleLabel_->setNumberOfLines(0);

  messageLabel_ = new Label(this);
  messageLabel_->setObjectName(QStringLiteral("alertMessage"));
  messageLabel_->setText(message_);
  messageLabel_->setTextFont(Font::systemFont(16.0));
  messageLabel_->setTextColor(Color::whiteColor());
  messageLabel_->setTextAlignment(TextAlignment::Center);
  messageLabel_->setNumberOfLines(0);

  for (int index = 0; index < numberOfButtons(); ++index) {
    auto* button = new Button(this);
    button->setObjectName(QStringLiteral("alertButton%1").arg(index));
    button->setTitle(buttonTitles_[index], Button::StateNormal);
    button->setTitleColor(Color::whiteColor(), Button::StateNormal);
    button->setTitleFont(Font::boldSystemFont(18.0));
    button->setBackgroundImage(alertButtonImage(false), Button::StateNormal);
    button->setBackgroundImage(alertButtonImage(true), Button::StateHighlighted);
    // The index is captured by value, so each button keeps reporting its own.
    button->addTarget(
        this, [this, index](Control*) { buttonPressed(index); }, Control::EventTouchUpInside);
    buttons_.push_back(button);
  }
}

AlertView::~AlertView() {
  // The weak pointers to this alert are not yet cleared while this body runs, hence the comparison
  // with this; null entries are swept out as well.
  auto& alerts = shownAlerts();
  alerts.erase(
      std::remove_if(alerts.begin(), alerts.end(),
                     [this](const QPointer<AlertView>& alert) { return !alert || alert == this; }),
      alerts.end());
}

AlertViewDelegate* AlertView::delegate() const { return delegate_.get(); }

void AlertView::setDelegate(AlertViewDelegate* delegate) { delegate_.set(delegate); }

QString AlertView::buttonTitleAtIndex(int buttonIndex) const {
  if (buttonIndex < 0 || buttonIndex >= numberOfButtons()) return {};
  return buttonTitles_[buttonIndex];
}

QStringList AlertView::buttonTitles() const {
  QStringList titles;
  for (const QString& title : buttonTitles_) titles << title;
  return titles;
}

Button* AlertView::buttonAtIndex(int buttonIndex) const {
  if (buttonIndex < 0 || buttonIndex >= numberOfButtons()) return nullptr;
  return buttons_[buttonIndex];
}

void AlertView::show() {
  if (shown_) return;
  shown_ = true;
  if (Window* window = Window::keyWindow()) {
    // Reparenting comes first because the frame is in the parent's coordinates and because
    // setParent hides a widget, so the show call must follow it. layOut in turn needs the frame,
    // as it centres the box in the bounds.
    setParent(window);
    setFrame(Rect(0, 0, window->bounds().width(), window->bounds().height()));
    window->installEventFilter(this);
  } else {
    // With no key window the alert is not reparented and takes the standard window size.
    setFrame(Rect(0, 0, Window::kWidth, Window::kHeight));
  }
  layOut();
  QWidget::show();
  raise();
  setFocus(Qt::OtherFocusReason);
  shownAlerts().push_back(this);
}

std::vector<AlertView*> AlertView::visibleAlerts() {
  std::vector<AlertView*> alerts;
  for (const QPointer<AlertView>& alert : shownAlerts()) {
    if (alert && alert->isVisibleAlert()) alerts.push_back(alert);
  }
  return alerts;
}

void AlertView::layOut() {
  const double inner = kBoxWidth - 2 * kPadding;
  const double titleHeight = title_.isEmpty() ? 0.0 : titleLabel_->sizeThatFits({inner, 0}).height;
  const double messageHeight =
      message_.isEmpty() ? 0.0 : messageLabel_->sizeThatFits({inner, 0}).height;
  // Exactly two buttons share one row; any other number is stacked. Three need 3 * 43 + 2 * 8 =
  // 145 points.
  const bool sideBySide = numberOfButtons() == 2;
  const int buttonRows = sideBySide ? 1 : numberOfButtons();
  const double buttonsHeight =
      buttonRows == 0 ? 0.0 : buttonRows * kButtonHeight + (buttonRows - 1) * kGap;

  // This sum must match the steps of top below, or the content drifts out of the box. With a title
  // of 22, a message of 40 and two buttons it is 12 + 22 + 8 + 40 + 16 + 43 + 12 = 153.
  double height = kPadding + titleHeight;
  if (messageHeight > 0.0) height += kGap + messageHeight;
  if (buttonsHeight > 0.0) height += 2 * kGap + buttonsHeight;
  height += kPadding;

  const Rect area = bounds();
  // In a 320x460 area a box 153 high starts at (18, 153.5). One taller than the area starts at the
  // top edge and runs past the bottom.
  box_ = Rect((area.width() - kBoxWidth) / 2.0, std::max(0.0, (area.height() - height) / 2.0),
              kBoxWidth, height);
  const double left = box_.origin.x + kPadding;
  double top = box_.origin.y + kPadding;
  titleLabel_->setFrame(Rect(left, top, inner, titleHeight));
  top += titleHeight;
  if (messageHeight > 0.0) {
    top += kGap;
    messageLabel_->setFrame(Rect(left, top, inner, messageHeight));
    top += messageHeight;
  }
  messageLabel_->setHidden(messageHeight <= 0.0);
  top += 2 * kGap;

  if (sideBySide) {
    // Cancel on the left.
    const double width = (inner - kGap) / 2.0;
    // The inner width of 260 gives two buttons of (260 - 8) / 2 = 126. Index 0 goes left even when
    // neither button is a cancel button.
    buttons_[0]->setFrame(Rect(left, top, width, kButtonHeight));
    buttons_[1]->setFrame(Rect(left + width + kGap, top, width, kButtonHeight));
    return;
  }
  // Stacked: the other buttons in order, the cancel button last.
  std::vector<int> order;
  // With a cancel button and two others the order from the top is 1, 2, 0.
  for (int index = hasCancelButton_ ? 1 : 0; index < numberOfButtons(); ++index)
    order.push_back(index);
  if (hasCancelButton_) order.push_back(0);
  for (int index : order) {
    buttons_[index]->setFrame(Rect(left, top, inner, kButtonHeight));
    top += kButtonHeight + kGap;
  }
}

void AlertView::dismissWithClickedButtonIndex(int buttonIndex) {
  if (buttonIndex < 0 || buttonIndex >= numberOfButtons()) return;
  buttonPressed(buttonIndex);
}

void AlertView::buttonPressed(int buttonIndex) {
  // Only the first answer counts. The flag is set before the delegate runs, so a delegate that
  // dismisses the alert again does not get a second call.
  if (answered_) return;
  answered_ = true;
  if (AlertViewDelegate* answerTo = delegate()) answerTo->alertView(*this, buttonIndex);
  hide();
  // Deletion waits for the event loop because this usually runs inside the action of a button that
  // the alert owns.
  deleteLater();
}

// Draws only the box; the dimming around it is the view's background colour. The outline is 2
// wide, so insetting its path by 1 keeps it within box_.
void AlertView::drawRect(DrawingContext& context, const Rect& /*rect*/) {
  QPainter& painter = context.painter();
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF box(box_.origin.x, box_.origin.y, box_.width(), box_.height());
  QLinearGradient shade(box.topLeft(), box.bottomLeft());
  shade.setColorAt(0.0, QColor::fromRgbF(0.26f, 0.33f, 0.56f, 0.95f));
  shade.setColorAt(1.0, QColor::fromRgbF(0.05f, 0.10f, 0.30f, 0.95f));
  painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.9f), 2.0));
  painter.setBrush(shade);
  painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), kBoxRadius, kBoxRadius);
  painter.restore();
}

// These empty overrides make the alert modal: the inherited ones would pass touches on the dimmed
// area to the next responder.
void AlertView::touchesBegan(const Touches& /*touches*/) {}
void AlertView::touchesMoved(const Touches& /*touches*/) {}
void AlertView::touchesEnded(const Touches& /*touches*/) {}
void AlertView::touchesCancelled(const Touches& /*touches*/) {}

// An accepted key event is not passed on to the parent widget.
void AlertView::keyPressEvent(QKeyEvent* event) {
  // Escape, Return and the rest do not answer the alert.
  event->accept();
}

bool AlertView::eventFilter(QObject* watched, QEvent* event) {
  // Whatever the window shows later appears under the alert.
  if (event->type() == QEvent::ChildAdded && watched == parent() && isVisibleAlert()) {
    // ChildAdded arrives before the new child is fully set up and raised, so the raising waits for
    // the event loop. By then an alert added this way is in the list too. Passing this as context
    // drops the call if the alert is destroyed first.
    QTimer::singleShot(0, this, [] {
      for (const QPointer<AlertView>& alert : shownAlerts()) {
        if (alert && alert->isVisibleAlert()) alert->raise();  // oldest first: newest on top
      }
    });
  }
  return View::eventFilter(watched, event);
}

}  // namespace platform
