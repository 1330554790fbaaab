#pragma once
// Platform images: immutable, cheap to copy and safe to share between
// threads. Qt-free so that the recognition can use it; the layer's own Qt
// accessors are in ImageQt.h.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/graphics/Geometry.h"

namespace platform {

// How the stored pixels are to be turned for display, as the camera records
// it (the numbering is the phone platform's; EXIF orientations are mapped
// onto it when a file is decoded).
enum class ImageOrientation {
  Up = 0,     // as stored
  Down = 1,   // half a turn
  Left = 2,   // stored picture shown a quarter turn counter-clockwise
  Right = 3,  // stored picture shown a quarter turn clockwise
  UpMirrored = 4,
  DownMirrored = 5,
  LeftMirrored = 6,
  RightMirrored = 7,
};

// Byte layouts of 8-bit pixel buffers, bytes in memory order.
enum class PixelLayout {
  Rgba,  // red, green, blue, alpha (not premultiplied)
  Rgbx,  // red, green, blue, a skipped byte
  Xrgb,  // a skipped byte, red, green, blue
  Rgb,   // red, green, blue
  Grey,  // one byte of luminance
};

int bytesPerPixel(PixelLayout layout);

class Image {
 public:
  // Decoded images are scaled down, keeping their aspect ratio, to at most
  // this many pixels (photos are outside input).
  static constexpr std::int64_t kMaxDecodedPixels = 64LL * 1024 * 1024;
  // Photos to be read by the recognition need no more: the picker decodes
  // larger ones scaled down to at most this many pixels.
  static constexpr std::int64_t kMaxPhotoPixels = 4LL * 1024 * 1024;

  Image();  // the null image

  bool isNull() const;
  explicit operator bool() const { return !isNull(); }

  int pixelWidth() const;  // stored pixels
  int pixelHeight() const;
  ImageOrientation orientation() const;
  // Size in points as displayed: width and height swap for the four
  // quarter-turn orientations.
  Size size() const;

  // Same pixels, another orientation.
  Image withOrientation(ImageOrientation orientation) const;

  // Stretchable copy: the left `leftCapWidth` columns and the top
  // `topCapHeight` rows keep their size, the column (row) after them is
  // stretched, and the rest is the right (bottom) cap. A cap of 0 stretches
  // the whole image along that axis.
  Image stretchable(int leftCapWidth, int topCapHeight) const;
  bool isStretchable() const;
  int leftCapWidth() const;
  int topCapHeight() const;

  // JPEG or PNG, told by the content (other formats are refused); the EXIF
  // orientation is kept in orientation(), the pixels stay as stored. A null
  // image and `error` set on failure. An image of more than `maxPixels`
  // (at most kMaxDecodedPixels) is scaled down while it is decoded, keeping
  // its aspect ratio: a JPEG by a half, a quarter or an eighth, so that it
  // never exists at its full size in memory. Refused before decoding, as too
  // large: a JPEG whose eighth still has more than `maxPixels`, and an image
  // whose decoder would have to hold more than a kMaxDecodedPixels image does
  // (a PNG of more pixels, a progressive JPEG of about as many).
  static Image fromFile(const std::string& path, std::string* error = nullptr,
                        std::int64_t maxPixels = kMaxDecodedPixels);
  static Image fromData(const void* bytes, std::size_t length, std::string* error = nullptr,
                        std::int64_t maxPixels = kMaxDecodedPixels);

  // A copy of a caller's buffer: `height` rows of `bytesPerRow` bytes.
  static Image fromPixels(int width, int height, PixelLayout layout, const void* pixels,
                          std::size_t bytesPerRow);

  // An image of the resource folder's images/ folder, e.g. "GreenButton.png",
  // loaded once per process; null (and logged) when missing.
  static Image named(const std::string& fileName);

  struct Data;
  explicit Image(std::shared_ptr<const Data> data);
  const std::shared_ptr<const Data>& data() const { return data_; }

  // Same pixel buffer (not a pixel comparison).
  friend bool operator==(const Image& a, const Image& b) { return a.data_ == b.data_; }

 private:
  std::shared_ptr<const Data> data_;
};

}  // namespace platform
