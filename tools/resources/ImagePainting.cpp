// Drawing helpers shared by the image catalogue.

#include <QFont>
#include <QLinearGradient>
#include <QPainterPath>

#include "tools/resources/ImageCatalogue.h"

namespace resources {

void fillRoundedGradient(QPainter& painter, const QRectF& rect, double radius, const QColor& top,
                         const QColor& bottom, const QColor& border) {
  // Runs straight down the left edge, so the colour varies with height alone.
  QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
  gradient.setColorAt(0.0, top);
  gradient.setColorAt(1.0, bottom);
  // Half of this pen falls outside the rectangle, so callers need to inset it from the image's
  // edge. The pen and brush stay set afterwards.
  painter.setPen(QPen(border, 1.0));
  painter.setBrush(gradient);
  painter.drawRoundedRect(rect, radius, radius);
}

// A light line just inside the top edge, clipped to the rounded shape.
void drawTopHighlight(QPainter& painter, const QRectF& rect, double radius, int alpha) {
  QPainterPath shape;
  shape.addRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
  // Saving keeps the clip and pen from affecting later drawing.
  painter.save();
  painter.setClipPath(shape);
  painter.setPen(QPen(QColor(255, 255, 255, alpha), 1.0));
  painter.drawLine(QPointF(rect.left() + radius * 0.6, rect.top() + 1.0),
                   QPointF(rect.right() - radius * 0.6, rect.top() + 1.0));
  painter.restore();
}

QFont boldFont(double pixelSize) {
  QFont font("DejaVu Sans");
  font.setBold(true);
  // Pixel sizes are whole numbers, so this rounds to the nearest: 14.47 becomes 14, and 16.5
  // becomes 17.
  font.setPixelSize(static_cast<int>(pixelSize + 0.5));
  font.setHintingPreference(QFont::PreferNoHinting);
  return font;
}

}  // namespace resources
