#pragma once
// A one-line text field. Typing goes to the field while it is the first
// responder (it has the keyboard focus); Return asks its delegate
// (textFieldShouldReturn) and then sends editing-did-end-on-exit.
#include <QColor>
#include <QPointer>
#include <QString>

#include "platform/graphics/Font.h"
#include "platform/ui/Control.h"

class QLineEdit;

namespace platform {

class TextField;

class TextFieldDelegate {
 public:
  virtual ~TextFieldDelegate() = default;
  // Return was pressed in `textField`; the answer says whether the field
  // should act on it (send editing-did-end-on-exit).
  virtual bool textFieldShouldReturn(TextField& textField) = 0;
};

class TextField : public Control {
  Q_OBJECT
  Q_PROPERTY(QString text READ text WRITE setText)
  Q_PROPERTY(QString placeholder READ placeholder WRITE setPlaceholder)
  Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor)
  Q_PROPERTY(int borderStyle READ borderStyleValue WRITE setBorderStyle)

 public:
  enum class BorderStyle { None = 0, Line = 1, Bezel = 2, RoundedRect = 3 };

  explicit TextField(QWidget* parent = nullptr);
  ~TextField() override;

  QString text() const;
  void setText(const QString& text);
  QString placeholder() const;
  void setPlaceholder(const QString& placeholder);
  QColor textColor() const { return textColor_; }
  void setTextColor(const QColor& color);
  static constexpr double kDefaultPointSize = 12.0;
  // Set here, else the layout file's font, else the system font at 12 points.
  void setTextFont(const Font& font);

  BorderStyle borderStyle() const { return borderStyle_; }
  void setBorderStyle(BorderStyle style);
  int borderStyleValue() const { return static_cast<int>(borderStyle_); }
  void setBorderStyle(int style) { setBorderStyle(static_cast<BorderStyle>(style)); }

  // Not owned; the delegate must outlive the field or be reset.
  TextFieldDelegate* delegate() const { return delegate_; }
  void setDelegate(TextFieldDelegate* delegate) { delegate_ = delegate; }

  // Takes or gives up the keyboard focus; works before the field is shown
  // (it takes the focus when it appears).
  bool becomeFirstResponder();
  bool resignFirstResponder();
  bool isFirstResponder() const;

  // Every text field inside `container` (but not inside `except`) gives up
  // the keyboard focus, and so does any other widget there that holds it:
  // for a screen that a push, a modal screen or a pop covers or removes, so
  // that typing never reaches a screen out of sight.
  static void resignFirstRespondersIn(QWidget* container, const QWidget* except = nullptr);

  // The editor inside the field (for tests typing into it).
  QLineEdit* editor() const { return editor_; }

 protected:
  void drawRect(DrawingContext& context, const Rect& rect) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void returnPressed();
  void layoutEditor();
  void applyEditorStyle();

  QLineEdit* editor_ = nullptr;
  TextFieldDelegate* delegate_ = nullptr;
  QColor textColor_ = Qt::black;
  BorderStyle borderStyle_ = BorderStyle::None;
  bool wantsFocus_ = false;
  bool hasTextFont_ = false;
};

}  // namespace platform
