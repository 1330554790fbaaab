#pragma once
// A button: a title, a title colour and a background image per control
// state, drawn centred over the (possibly nine-sliced) background image.
// A state without a value of its own shows the normal state's. Touch-up
// inside sends the action (Control) with the button as the sender.
#include <QColor>
#include <QString>
#include <map>

#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Control.h"

namespace platform {

class Button : public Control {
  Q_OBJECT
  // For layout files; each sets the normal state's value (the highlighted
  // image the highlighted state's).
  Q_PROPERTY(QString title READ title WRITE setTitle)
  Q_PROPERTY(QColor titleColor READ titleQColor WRITE setTitleColor)
  Q_PROPERTY(QString backgroundImageName READ backgroundImageName WRITE setBackgroundImageName)
  Q_PROPERTY(QString highlightedBackgroundImageName READ highlightedBackgroundImageName WRITE
                 setHighlightedBackgroundImageName)
  Q_PROPERTY(int buttonType READ buttonTypeValue WRITE setButtonType)

 public:
  enum class ButtonType { Custom = 0, RoundedRect = 1 };

  explicit Button(QWidget* parent = nullptr);
  explicit Button(ButtonType type, QWidget* parent = nullptr);
  ~Button() override;

  ButtonType buttonType() const { return buttonType_; }
  void setButtonType(ButtonType type);

  // `state` is one of Control's State values (normal, highlighted,
  // disabled, selected).
  void setTitle(const QString& title, unsigned state);
  QString titleForState(unsigned state) const;
  void setTitleColor(const Color& color, unsigned state);
  Color titleColorForState(unsigned state) const;
  void setBackgroundImage(const Image& image, unsigned state);
  Image backgroundImageForState(unsigned state) const;

  // What the button shows in its present state.
  QString currentTitle() const;
  Color currentTitleColor() const;
  Image currentBackgroundImage() const;

  static constexpr double kDefaultPointSize = 15.0;

  // Set here, else the layout file's font, else the bold system font at 15 points.
  Font titleFont() const;
  void setTitleFont(const Font& font);

  // Layout-file forms of the above.
  QString title() const { return titleForState(StateNormal); }
  void setTitle(const QString& title) { setTitle(title, StateNormal); }
  QColor titleQColor() const;
  void setTitleColor(const QColor& color);
  QString backgroundImageName() const;
  void setBackgroundImageName(const QString& fileName);
  QString highlightedBackgroundImageName() const;
  void setHighlightedBackgroundImageName(const QString& fileName);
  int buttonTypeValue() const { return static_cast<int>(buttonType_); }
  void setButtonType(int type) { setButtonType(static_cast<ButtonType>(type)); }

 protected:
  void drawRect(DrawingContext& context, const Rect& rect) override;

 private:
  // The state whose values apply now, most specific first.
  unsigned lookupState() const;
  void drawRoundedRectBackground(DrawingContext& context) const;
  void drawBackgroundImage(DrawingContext& context, const Image& image, bool ownImage) const;

  ButtonType buttonType_ = ButtonType::Custom;
  std::map<unsigned, QString> titles_;
  std::map<unsigned, Color> titleColors_;
  std::map<unsigned, Image> backgroundImages_;
  std::map<unsigned, QString> backgroundImageNames_;
  bool hasTitleFont_ = false;
  Font titleFont_;
};

}  // namespace platform
