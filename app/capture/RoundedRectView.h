#pragma once
// A rounded rectangle with an outline and a translucent fill, drawn over the
// view's bounds on a clear background. Background colours and the opaque flag
// set from outside are ignored. The check screen uses one as the highlight of
// the selected cell.
#include "platform/graphics/Color.h"
#include "platform/ui/View.h"

class RoundedRectView : public platform::View {
  Q_OBJECT

 public:
  static constexpr platform::Color kDefaultStrokeColor = platform::Color::rgba(0, 0, 1, 1);
  static constexpr platform::Color kDefaultRectColor = platform::Color::rgba(1, 1, 0, 0.2);
  static constexpr double kDefaultStrokeWidth = 4.0;
  static constexpr double kDefaultCornerRadius = 8.0;

  // Made by a layout file: the opaque flag stays as the layout file has it.
  explicit RoundedRectView(QWidget* parent = nullptr);
  // Made directly: not opaque.
  explicit RoundedRectView(const platform::Rect& frame, QWidget* parent = nullptr);
  ~RoundedRectView() override;

  // Ignored: the view always draws on a clear background.
  using View::setBackgroundColor;
  void setBackgroundColor(const platform::Color& color) override;
  void setOpaque(bool opaque) override;

  // Plain properties; none asks for a redraw.
  platform::Color strokeColor() const { return strokeColor_; }
  void setStrokeColor(const platform::Color& color) { strokeColor_ = color; }
  platform::Color rectColor() const { return rectColor_; }
  void setRectColor(const platform::Color& color) { rectColor_ = color; }
  double strokeWidth() const { return strokeWidth_; }
  void setStrokeWidth(double width) { strokeWidth_ = width; }
  double cornerRadius() const { return cornerRadius_; }
  void setCornerRadius(double radius) { cornerRadius_ = radius; }

  // The radius drawn: cornerRadius, at most half the bounds' width, then at
  // most half their height.
  double effectiveCornerRadius() const;

 protected:
  void drawRect(platform::DrawingContext& context, const platform::Rect& rect) override;

 private:
  platform::Color strokeColor_ = kDefaultStrokeColor;
  platform::Color rectColor_ = kDefaultRectColor;
  double strokeWidth_ = kDefaultStrokeWidth;
  double cornerRadius_ = kDefaultCornerRadius;
};
