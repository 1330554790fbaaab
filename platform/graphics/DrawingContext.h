#pragma once
// The drawing context handed to View::drawRect: a QPainter with the state the
// screens' drawing code expects (fill and stroke colours, line width, the
// current path, the selected font). Coordinates are the view's points,
// origin top left, y downward; text is drawn upright.
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <vector>

#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"

namespace platform {

enum class PathDrawingMode { Fill, Stroke, FillStroke };
enum class LineBreakMode {
  WordWrap,
  CharacterWrap,
  Clip,
  TruncateHead,
  TruncateTail,
  TruncateMiddle
};
enum class TextAlignment { Left, Center, Right };

class DrawingContext {
 public:
  // Over a view (`clearingMakesTransparent` false) clearRect leaves what
  // lies beneath, which the window composes first; over a bitmap it makes
  // the pixels transparent.
  explicit DrawingContext(QPainter& painter, bool clearingMakesTransparent = true);
  DrawingContext(const DrawingContext&) = delete;
  DrawingContext& operator=(const DrawingContext&) = delete;

  QPainter& painter() { return painter_; }

  void saveState();
  void restoreState();

  void setFillColor(const Color& color);
  void setStrokeColor(const Color& color);
  void setLineWidth(double width);
  Color fillColor() const { return fillColor_; }

  // Makes the rectangle transparent (see the constructor).
  void clearRect(const Rect& rect);
  void fillRect(const Rect& rect);
  void strokeRect(const Rect& rect);  // centred on the rectangle's edges

  // The current path; drawing it empties it.
  void beginPath();
  void moveToPoint(double x, double y);
  void addLineToPoint(double x, double y);
  // An arc of `radius` tangent to the line from the current point to
  // (x1, y1) and to the line from (x1, y1) to (x2, y2); a straight line
  // joins the current point to the arc's start.
  void addArcToPoint(double x1, double y1, double x2, double y2, double radius);
  void addRect(const Rect& rect);
  void closePath();
  void drawPath(PathDrawingMode mode);
  void fillPath() { drawPath(PathDrawingMode::Fill); }
  void strokePath() { drawPath(PathDrawingMode::Stroke); }
  const QPainterPath& currentPath() const { return path_; }

  // Text in the fill colour.
  void selectFont(const Font& font);
  Font font() const { return font_; }
  // One line with its baseline starting at (x, y).
  void showTextAtPoint(double x, double y, const QString& text);
  // Size of `text` wrapped within `constraint` (a height of 0 or less is
  // unlimited).
  Size measureText(const QString& text, const Font& font, Size constraint,
                   LineBreakMode mode = LineBreakMode::WordWrap) const;
  // Wrapped text from the rectangle's top left; returns the size drawn.
  Size drawTextInRect(const QString& text, const Rect& rect, const Font& font,
                      LineBreakMode mode = LineBreakMode::WordWrap,
                      TextAlignment alignment = TextAlignment::Left);
  // A single line whose top left is `point`, at most `width` wide: the font
  // shrinks (down to `minimumPointSize`) to fit, then the line is cut as
  // `mode` says; the baseline stays where the full-size font puts it.
  // Returns the size drawn; `actualPointSize` receives the size used.
  Size drawTextAtPoint(const QString& text, Point point, double width, const Font& font,
                       double minimumPointSize, LineBreakMode mode = LineBreakMode::TruncateTail,
                       double* actualPointSize = nullptr);

  // The image as displayed (orientation applied), scaled into the
  // rectangle; a stretchable image is drawn as nine slices.
  void drawImage(const Image& image, const Rect& rect);

 private:
  QFont fontFor(const Font& font) const;

  QPainter& painter_;
  bool clearingMakesTransparent_;
  Color fillColor_ = Color::black();
  Color strokeColor_ = Color::black();
  double lineWidth_ = 1.0;
  Font font_;
  QPainterPath path_;
  struct SavedState {
    Color fill;
    Color stroke;
    double lineWidth;
    Font font;
  };
  std::vector<SavedState> saved_;
};

// The colour as Qt's.
QColor toQColor(const Color& color);
Color fromQColor(const QColor& color);

}  // namespace platform
