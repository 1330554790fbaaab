/*
 * Draws images into a caller's pixel buffer by way of a QImage. The constructor checks the
 * buffer's description and copies its pixels into the canvas; drawImage() paints on the canvas
 * through the current transform and copies the whole canvas back. The buffer is read into the
 * canvas just that once, so pixels written to it by others between draws are replaced by the next
 * drawImage(). translate(), rotate() and scale() build up the transform, and the calls made before
 * a draw decide where it lands.
 */
#include "platform/graphics/BitmapContext.h"

#include <QImage>
#include <QPainter>
#include <QTransform>
#include <cmath>
#include <cstdint>

#include "platform/graphics/ImageQt.h"

namespace platform {

namespace {

// Snaps values within rounding noise of 0 or ±1, so quarter and half turns
// stay exact (and fast) in Qt's raster engine.
double snapped(double value) {
  constexpr double kNoise = 1e-12;
  if (std::abs(value) < kNoise) return 0.0;
  if (std::abs(value - 1.0) < kNoise) return 1.0;
  if (std::abs(value + 1.0) < kNoise) return -1.0;
  return value;
}

}  // namespace

struct BitmapContext::Impl {
  std::uint8_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  std::size_t bytesPerRow = 0;
  PixelLayout layout = PixelLayout::Rgba;
  QImage canvas;         // drawn on, then copied back into the buffer
  QTransform transform;  // user space to bitmap space (origin bottom left)
  InterpolationQuality quality = InterpolationQuality::Default;

  // Rgba is premultiplied because its canvas uses Qt's premultiplied format: (200, 100, 50, 128)
  // becomes (100, 50, 25, 128). Rgbx, Xrgb and Rgb become opaque pixels.
  void readBuffer() {
    for (int y = 0; y < height; ++y) {
      const std::uint8_t* in = pixels + std::size_t(y) * bytesPerRow;
      auto* out = reinterpret_cast<QRgb*>(canvas.scanLine(y));
      for (int x = 0; x < width; ++x) {
        switch (layout) {
          case PixelLayout::Rgba:
            out[x] = qPremultiply(qRgba(in[4 * x], in[4 * x + 1], in[4 * x + 2], in[4 * x + 3]));
            break;
          case PixelLayout::Rgbx:
            out[x] = qRgb(in[4 * x], in[4 * x + 1], in[4 * x + 2]);
            break;
          case PixelLayout::Xrgb:
            out[x] = qRgb(in[4 * x + 1], in[4 * x + 2], in[4 * x + 3]);
            break;
          case PixelLayout::Rgb:
            out[x] = qRgb(in[3 * x], in[3 * x + 1], in[3 * x + 2]);
            break;
          case PixelLayout::Grey:
            break;
        }
      }
    }
  }

  // Undoes the conversion of readBuffer(). The unused byte of Rgbx and Xrgb and any padding at the
  // end of a row are left as they were. A fully transparent pixel comes back as four zeros, since
  // premultiplying drops its colour.
  void writeBuffer() {
    for (int y = 0; y < height; ++y) {
      const auto* in = reinterpret_cast<const QRgb*>(canvas.constScanLine(y));
      std::uint8_t* out = pixels + std::size_t(y) * bytesPerRow;
      for (int x = 0; x < width; ++x) {
        const QRgb pixel = layout == PixelLayout::Rgba ? qUnpremultiply(in[x]) : in[x];
        switch (layout) {
          case PixelLayout::Rgba:
            out[4 * x] = std::uint8_t(qRed(pixel));
            out[4 * x + 1] = std::uint8_t(qGreen(pixel));
            out[4 * x + 2] = std::uint8_t(qBlue(pixel));
            out[4 * x + 3] = std::uint8_t(qAlpha(pixel));
            break;
          case PixelLayout::Rgbx:
            out[4 * x] = std::uint8_t(qRed(pixel));
            out[4 * x + 1] = std::uint8_t(qGreen(pixel));
            out[4 * x + 2] = std::uint8_t(qBlue(pixel));
            break;
          case PixelLayout::Xrgb:
            out[4 * x + 1] = std::uint8_t(qRed(pixel));
            out[4 * x + 2] = std::uint8_t(qGreen(pixel));
            out[4 * x + 3] = std::uint8_t(qBlue(pixel));
            break;
          case PixelLayout::Rgb:
            out[3 * x] = std::uint8_t(qRed(pixel));
            out[3 * x + 1] = std::uint8_t(qGreen(pixel));
            out[3 * x + 2] = std::uint8_t(qBlue(pixel));
            break;
          case PixelLayout::Grey:
            break;
        }
      }
    }
  }
};

BitmapContext::BitmapContext(void* pixels, int width, int height, std::size_t bytesPerRow,
                             PixelLayout layout)
    : impl_(std::make_unique<Impl>()) {
  // The pixel count is multiplied in 64 bits, where the product of two ints cannot overflow.
  if (!pixels || width <= 0 || height <= 0 || layout == PixelLayout::Grey ||
      bytesPerRow < std::size_t(width) * bytesPerPixel(layout) ||
      std::int64_t(width) * height > Image::kMaxDecodedPixels) {
    return;
  }
  impl_->canvas = QImage(
      width, height,
      layout == PixelLayout::Rgba ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
  if (impl_->canvas.isNull()) return;
  // Set once the canvas exists: isValid() tests this pointer, so the early returns above leave an
  // invalid context.
  impl_->pixels = static_cast<std::uint8_t*>(pixels);
  impl_->width = width;
  impl_->height = height;
  impl_->bytesPerRow = bytesPerRow;
  impl_->layout = layout;
  impl_->readBuffer();
}

BitmapContext::~BitmapContext() = default;

bool BitmapContext::isValid() const { return impl_->pixels != nullptr; }

int BitmapContext::width() const { return impl_->width; }

int BitmapContext::height() const { return impl_->height; }

void BitmapContext::translate(double tx, double ty) {
  // The new step is multiplied in front, so it applies to a point before the earlier ones. After
  // translate(10, 0) and scale(2, 2), the point (1, 1) is scaled to (2, 2) and then moved to (12,
  // 2).
  impl_->transform = QTransform::fromTranslate(tx, ty) * impl_->transform;
}

void BitmapContext::rotate(double radians) {
  // The cosine of a quarter turn comes out near 6e-17 rather than 0. Snapping matters to
  // drawImage(), which compares matrix entries with exactly 0 to recognise straight and
  // quarter-turned pictures.
  const double c = snapped(std::cos(radians));
  const double s = snapped(std::sin(radians));
  impl_->transform = QTransform(c, s, -s, c, 0, 0) * impl_->transform;
}

void BitmapContext::scale(double sx, double sy) {
  impl_->transform = QTransform::fromScale(sx, sy) * impl_->transform;
}

void BitmapContext::setInterpolationQuality(InterpolationQuality quality) {
  impl_->quality = quality;
}

void BitmapContext::drawImage(const Rect& rect, const Image& image) {
  if (!isValid() || image.isNull() || rect.isEmpty()) return;
  QImage source = storedQImage(image);
  // Drawn picture -> user space: the picture's top row lands at the
  // rectangle's top (maximum y). User space -> bitmap (ctm). Bitmap -> the
  // canvas's rows from the top.
  const QTransform pictureUpright(1, 0, 0, -1, 0, 2 * rect.origin.y + rect.size.height);
  // For a rectangle with y 10 and height 20, pictureUpright maps y to 40 - y, so the top edge
  // drawn at 10 lands at 30. On a bitmap 100 high this second flip turns 30 into canvas row 70,
  // and the two flips together leave the picture upright.
  const QTransform bitmapToCanvas(1, 0, 0, -1, 0, impl_->height);
  const QTransform toCanvas = pictureUpright * impl_->transform * bitmapToCanvas;
  const bool smooth = impl_->quality != InterpolationQuality::None;

  // Where the picture lands unrotated or turned by quarter turns, scale it
  // to its size on the canvas first (averaging when shrinking), so the
  // drawing itself moves whole pixels.
  const QTransform pictureToCanvas =
      QTransform(rect.size.width / source.width(), 0, 0, rect.size.height / source.height(), 0, 0) *
      toCanvas;
  const bool straight = pictureToCanvas.m12() == 0 && pictureToCanvas.m21() == 0;
  const bool turned = pictureToCanvas.m11() == 0 && pictureToCanvas.m22() == 0;
  bool scaledAhead = false;
  if (straight || turned) {
    // An unturned picture's width scale is in m11, a quarter-turned one's in m12. A 100 by 50
    // picture drawn into a 50 by 25 rectangle gives 0.5 either way, so it is scaled to 50 by 25
    // along its own axes and turned afterwards.
    const double width =
        std::abs(straight ? pictureToCanvas.m11() : pictureToCanvas.m12()) * source.width();
    const double height =
        std::abs(straight ? pictureToCanvas.m22() : pictureToCanvas.m21()) * source.height();
    const QSize size(int(std::lround(width)), int(std::lround(height)));
    // Bounds the intermediate image: a bitmap 100 wide allows a width of up to 404. Beyond that,
    // or when a side rounds to 0, the painter scales while drawing.
    if (size.width() > 0 && size.height() > 0 && size.width() <= 4 * impl_->width + 4 &&
        size.height() <= 4 * impl_->height + 4) {
      if (size != source.size()) {
        source = source.scaled(size, Qt::IgnoreAspectRatio,
                               smooth ? Qt::SmoothTransformation : Qt::FastTransformation);
      }
      scaledAhead = true;
    }
  }
  {
    // The inner block ends the painter before writeBuffer() reads the canvas.
    QPainter painter(&impl_->canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth && !scaledAhead);
    painter.setTransform(toCanvas);
    painter.drawImage(QRectF(rect.origin.x, rect.origin.y, rect.size.width, rect.size.height),
                      source);
  }
  impl_->writeBuffer();
}

Image BitmapContext::makeImage() const {
  if (!isValid()) return Image();
  // Taken from the caller's buffer rather than the canvas, so it shows what the buffer holds now.
  return Image::fromPixels(impl_->width, impl_->height, impl_->layout, impl_->pixels,
                           impl_->bytesPerRow);
}

}  // namespace platform
