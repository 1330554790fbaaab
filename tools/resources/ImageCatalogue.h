#pragma once

// The app's images: names, sizes in points (one pixel per point) and how each is drawn.

#include <QColor>
#include <QPainter>
#include <QRectF>
#include <QSize>
#include <QString>
#include <functional>
#include <vector>

namespace resources {

struct NamedImage {
  QString fileName;
  QSize size;
  std::function<void(QPainter&, const QSize&)> draw;
};

std::vector<NamedImage> buttonImages();
std::vector<NamedImage> iconImages();
std::vector<NamedImage> pictureImages();
std::vector<NamedImage> guidelineImages();

// One calm palette for every image.
namespace palette {
inline const QColor kInk{0x16, 0x20, 0x2b};
inline const QColor kSlate{0x2f, 0x3e, 0x4e};
inline const QColor kSlateLight{0x4a, 0x5b, 0x6c};
inline const QColor kTeal{0x2a, 0x7f, 0x8e};
inline const QColor kCyan{0x00, 0xcd, 0xff};  // the custom buttons' title colour
inline const QColor kSky{0x8c, 0xc9, 0xeb};
inline const QColor kSkyDeep{0x4f, 0x9f, 0xd3};
inline const QColor kCream{0xfb, 0xf8, 0xf0};
inline const QColor kMist{0xe3, 0xe8, 0xec};
inline const QColor kStone{0xa9, 0xb4, 0xbe};
inline const QColor kGreen{0x6f, 0xae, 0x7c};
inline const QColor kRed{0xcd, 0x6e, 0x6e};
inline const QColor kGold{0xe8, 0xc1, 0x70};
}  // namespace palette

// Drawing helpers shared by the catalogue files.
void fillRoundedGradient(QPainter& painter, const QRectF& rect, double radius, const QColor& top,
                         const QColor& bottom, const QColor& border);
void drawTopHighlight(QPainter& painter, const QRectF& rect, double radius, int alpha);
QFont boldFont(double pixelSize);

}  // namespace resources
