#pragma once
// Drawing into a caller-owned 8-bit pixel buffer (Qt-free). The coordinate
// system is a bitmap's: origin at the bottom-left corner, y upwards, in
// pixels. Transform operations are concatenated onto the current transform,
// so a drawn point undergoes the last one applied first.
#include <cstddef>
#include <memory>

#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"

namespace platform {

enum class InterpolationQuality { Default, None, Low, High };

class BitmapContext {
 public:
  // The buffer (height rows of bytesPerRow bytes) must outlive the context.
  // Supported layouts: Rgba, Rgbx, Xrgb, Rgb. The buffer's contents are
  // drawn over as they are.
  BitmapContext(void* pixels, int width, int height, std::size_t bytesPerRow, PixelLayout layout);
  ~BitmapContext();
  BitmapContext(const BitmapContext&) = delete;
  BitmapContext& operator=(const BitmapContext&) = delete;

  bool isValid() const;  // false for a bad size, row length or layout
  int width() const;
  int height() const;

  void translate(double tx, double ty);
  void rotate(double radians);  // positive: counter-clockwise
  void scale(double sx, double sy);
  void setInterpolationQuality(InterpolationQuality quality);

  // Draws the image's stored pixels (its orientation is not applied) into
  // `rect` of the current coordinate system, upright, scaled to fill it.
  // The buffer holds the result when the call returns.
  void drawImage(const Rect& rect, const Image& image);

  // The buffer as an image (a copy).
  Image makeImage() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
