#pragma once
// A label: text in one font and colour, on one line or several ("\n" breaks
// a line), vertically centred in the label. Labels take no touches; they go
// to the superview.
#include <QColor>
#include <QString>

#include "platform/graphics/Color.h"
#include "platform/graphics/DrawingContext.h"
#include "platform/graphics/Font.h"
#include "platform/ui/View.h"

namespace platform {

class Label : public View {
  Q_OBJECT
  Q_PROPERTY(QString text READ text WRITE setText)
  Q_PROPERTY(QColor textColor READ textQColor WRITE setTextColor)
  Q_PROPERTY(int numberOfLines READ numberOfLines WRITE setNumberOfLines)
  Q_PROPERTY(int textAlignment READ textAlignmentValue WRITE setTextAlignment)

 public:
  explicit Label(QWidget* parent = nullptr);
  explicit Label(const Rect& frame, QWidget* parent = nullptr);
  ~Label() override;

  QString text() const { return text_; }
  void setText(const QString& text);

  Color textColor() const { return textColor_; }
  void setTextColor(const Color& color);
  QColor textQColor() const { return toQColor(textColor_); }
  void setTextColor(const QColor& color) { setTextColor(fromQColor(color)); }

  static constexpr double kDefaultPointSize = 17.0;

  // Set here, else the layout file's font, else the system font at 17 points.
  Font textFont() const;
  void setTextFont(const Font& font);

  // 1 by default; 0 means as many lines as the text needs. The last line
  // that fits is cut at its tail.
  int numberOfLines() const { return numberOfLines_; }
  void setNumberOfLines(int lines);

  // The size the text needs within `size`'s width (its height is ignored).
  Size sizeThatFits(const Size& size) const;

  TextAlignment textAlignment() const { return alignment_; }
  void setTextAlignment(TextAlignment alignment);
  // 0 left, 1 centre, 2 right, for layout files.
  int textAlignmentValue() const { return static_cast<int>(alignment_); }
  void setTextAlignment(int alignment);

 protected:
  void drawRect(DrawingContext& context, const Rect& rect) override;

 private:
  QString text_;
  Color textColor_ = Color::black();
  bool hasTextFont_ = false;
  Font textFont_;
  int numberOfLines_ = 1;
  TextAlignment alignment_ = TextAlignment::Left;
};

}  // namespace platform
