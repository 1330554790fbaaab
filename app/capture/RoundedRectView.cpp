/*
 * Builds one closed path from four tangent arcs around the bounds, then strokes and fills it in a
 * single call. The overrides of the background and opaque setters do nothing, so the constructors
 * reach the base versions by qualified calls. Colours, line width and radius are read afresh at
 * each draw.
 */
#include "app/capture/RoundedRectView.h"

#include <algorithm>

#include "platform/graphics/DrawingContext.h"

RoundedRectView::RoundedRectView(QWidget* parent) : View(parent) {
  // Qualified, because an unqualified call would end in the empty override below.
  View::setBackgroundColor(platform::Color::clear());
  setAlpha(1.0);
}

RoundedRectView::RoundedRectView(const platform::Rect& frame, QWidget* parent)
    : View(frame, parent) {
  View::setOpaque(false);
  View::setBackgroundColor(platform::Color::clear());
  setAlpha(1.0);
}

RoundedRectView::~RoundedRectView() = default;

void RoundedRectView::setBackgroundColor(const platform::Color& /*color*/) {}

void RoundedRectView::setOpaque(bool /*opaque*/) {}

double RoundedRectView::effectiveCornerRadius() const {
  const platform::Rect area = bounds();
  double radius = cornerRadius_;
  // With radius 8 and bounds of 10 by 6, the width gives 5 and the height then 3.
  radius = std::min(radius, area.width() / 2.0);
  radius = std::min(radius, area.height() / 2.0);
  return radius;
}

void RoundedRectView::drawRect(platform::DrawingContext& context, const platform::Rect& /*rect*/) {
  // Over the bounds, whatever part is to be redrawn.
  const platform::Rect area = bounds();
  const double radius = effectiveCornerRadius();
  context.setLineWidth(strokeWidth_);
  context.setStrokeColor(strokeColor_);
  context.setFillColor(rectColor_);

  const double minX = area.minX();
  const double midX = area.midX();
  const double maxX = area.maxX();
  const double minY = area.minY();
  const double midY = area.midY();
  const double maxY = area.maxY();
  context.beginPath();
  // Starts midway up the left edge, so the first corner has a straight piece before it. In each
  // call the first point is the corner and the second sets the direction in which the edge goes
  // on.
  context.moveToPoint(minX, midY);
  context.addArcToPoint(minX, minY, midX, minY, radius);
  context.addArcToPoint(maxX, minY, maxX, midY, radius);
  context.addArcToPoint(maxX, maxY, midX, maxY, radius);
  context.addArcToPoint(minX, maxY, minX, midY, radius);
  context.closePath();
  // The outline is centred on the bounds' edge: its outer half is not seen.
  context.drawPath(platform::PathDrawingMode::FillStroke);
}
