/*
 * Maps font names to installed families and weights, and builds QFonts whose size is right for a
 * given device. The named constructors and fromQFont go through lookup, whose first table row
 * doubles as the fallback. The resolved family and weight are stored in the Font, so later
 * resizing and qfont need no further lookup.
 */
#include "platform/graphics/Font.h"

#include <QPaintDevice>
#include <array>

namespace platform {

namespace {

struct Substitute {
  const char* name;
  const char* family;
  QFont::Weight weight;
};

// The pinned table: names used by the screens -> installed Debian faces
// (fonts-liberation2, fonts-dejavu-core).
constexpr std::array<Substitute, 9> kSubstitutes{{
    {"system", "Liberation Sans", QFont::Normal},
    {"system-bold", "Liberation Sans", QFont::Bold},
    {"Helvetica", "Liberation Sans", QFont::Normal},
    {"Helvetica-Bold", "Liberation Sans", QFont::Bold},
    {"Arial", "Liberation Sans", QFont::Normal},
    {"Arial-BoldMT", "Liberation Sans", QFont::Bold},
    {"Arial Rounded MT Bold", "DejaVu Sans", QFont::Bold},
    {"Trebuchet MS", "DejaVu Sans", QFont::Normal},
    {"Trebuchet MS Bold", "DejaVu Sans", QFont::Bold},
}};

// Exact, case-sensitive match. The result refers into the static table, so it stays valid; row 0
// must remain the system font.
const Substitute& lookup(const QString& name) {
  for (const Substitute& substitute : kSubstitutes) {
    if (name == QLatin1String(substitute.name)) return substitute;
  }
  return kSubstitutes[0];
}

}  // namespace

// Repeats the table's first row, so the two must change together.
Font::Font() : Font("system", "Liberation Sans", QFont::Normal, 12.0) {}

Font::Font(QString name, QString family, QFont::Weight weight, double pointSize)
    : name_(std::move(name)), family_(std::move(family)), weight_(weight), pointSize_(pointSize) {}

Font Font::named(const QString& name, double pointSize) {
  const Substitute& substitute = lookup(name);
  return Font(name, QString::fromLatin1(substitute.family), substitute.weight, pointSize);
}

Font Font::systemFont(double pointSize) { return named("system", pointSize); }

Font Font::boldSystemFont(double pointSize) { return named("system-bold", pointSize); }

Font Font::fromQFont(const QFont& font) {
  // pointSizeF is -1 for a font sized in pixels; the pixel size is then taken as the size.
  const double size = font.pointSizeF() > 0 ? font.pointSizeF() : double(font.pixelSize());
  const QString family = font.family();
  Font mapped = named(family, size > 0 ? size : 12.0);
  // Comparing the name pointers works because lookup returns a row of this same table. An unlisted
  // family takes the name "system" or "system-bold" here, whereas named() would keep the requested
  // name. A listed one such as bold "Arial" keeps its name and only has its weight raised.
  if (lookup(family).name == kSubstitutes[0].name && family != QLatin1String("system")) {
    mapped = font.bold() ? boldSystemFont(mapped.pointSize()) : systemFont(mapped.pointSize());
  } else if (font.bold() && mapped.weight_ < QFont::Bold) {
    mapped.weight_ = QFont::Bold;
  }
  return mapped;
}

Font Font::withPointSize(double pointSize) const {
  Font copy = *this;
  copy.pointSize_ = pointSize;
  return copy;
}

QFont Font::qfont(const QPaintDevice* device) const {
  QFont font(family_);
  font.setWeight(weight_);
  font.setStyleStrategy(QFont::PreferAntialias);
  font.setHintingPreference(QFont::PreferNoHinting);
  // Qt turns points into pixels with the device's dpi; drawing units here
  // are points of the view (Qt's logical pixels), so cancel the dpi out.
  const int dpi = device ? device->logicalDpiY() : 96;
  // At 96 dpi a size of 12 becomes 9 points, which Qt turns back into 9 * 96 / 72 = 12 pixels.
  font.setPointSizeF(pointSize_ * 72.0 / (dpi > 0 ? dpi : 96));
  return font;
}

}  // namespace platform
