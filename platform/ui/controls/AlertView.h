#pragma once
// An alert: a title, a message and buttons over a dimmed window, modal over
// everything. The cancel button (if any) has index 0, the other buttons
// follow in their order. One press calls the delegate once with the
// button's index and takes the alert away; apart from the program's own
// dismissWithClickedButtonIndex, nothing else answers an alert (not Escape,
// not closing the window).
#include <QPointer>
#include <QString>
#include <QStringList>
#include <vector>

#include "platform/ui/View.h"
#include "platform/ui/controls/GuardedDelegate.h"

namespace platform {

class AlertView;
class Button;
class Label;

class AlertViewDelegate {
 public:
  virtual ~AlertViewDelegate() = default;
  virtual void alertView(AlertView& alertView, int buttonIndex) = 0;
};

class AlertView : public View {
  Q_OBJECT
  Q_PROPERTY(QString title READ title CONSTANT)
  Q_PROPERTY(QString message READ message CONSTANT)
  Q_PROPERTY(QStringList buttonTitles READ buttonTitles CONSTANT)

 public:
  // `delegate` is not owned; it may be nullptr.
  AlertView(const QString& title, const QString& message, AlertViewDelegate* delegate,
            const QString& cancelButtonTitle, const QStringList& otherButtonTitles = {});
  ~AlertView() override;

  QString title() const { return title_; }
  QString message() const { return message_; }

  AlertViewDelegate* delegate() const;
  void setDelegate(AlertViewDelegate* delegate);

  int numberOfButtons() const { return static_cast<int>(buttonTitles_.size()); }
  QString buttonTitleAtIndex(int buttonIndex) const;
  QStringList buttonTitles() const;  // in index order
  int cancelButtonIndex() const { return hasCancelButton_ ? 0 : -1; }
  // The button of that index (for tests and the harness to tap).
  Button* buttonAtIndex(int buttonIndex) const;

  // Puts the alert over the key window (or in a window of its own when
  // there is none) and hands it to that window: the caller need not keep
  // it. Hides QWidget::show on purpose.
  void show();
  bool isVisibleAlert() const { return shown_ && !answered_; }

  // Answers the alert as a press of the button of that index would: the
  // delegate is called once with the index and the alert goes. Nothing
  // happens for an index without a button or an alert already answered.
  void dismissWithClickedButtonIndex(int buttonIndex);

  // The alerts on screen now, oldest first.
  static std::vector<AlertView*> visibleAlerts();

 protected:
  void drawRect(DrawingContext& context, const Rect& rect) override;
  // Touches outside the buttons are swallowed: nothing under the alert
  // may react.
  void touchesBegan(const Touches& touches) override;
  void touchesMoved(const Touches& touches) override;
  void touchesEnded(const Touches& touches) override;
  void touchesCancelled(const Touches& touches) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buttonPressed(int buttonIndex);
  void layOut();
  Rect boxRect() const { return box_; }

  QString title_;
  QString message_;
  GuardedDelegate<AlertViewDelegate> delegate_;
  std::vector<QString> buttonTitles_;
  bool hasCancelButton_ = false;
  std::vector<Button*> buttons_;
  Label* titleLabel_ = nullptr;
  Label* messageLabel_ = nullptr;
  Rect box_;
  bool shown_ = false;
  bool answered_ = false;
};

}  // namespace platform
