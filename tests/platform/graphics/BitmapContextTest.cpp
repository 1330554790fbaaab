/*
 * Checks drawing images into caller-owned pixel memory: turning photos upright, squeezing a large
 * one into a small bitmap, and writing the supported byte layouts. The first two tests go through
 * one helper, which picks a transform from the photo's orientation, draws, and returns the raw
 * bytes for comparison at chosen pixels. The third builds its contexts directly, with padded rows,
 * and also checks that unusable parameters give an invalid context.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <array>
#include <cmath>
#include <vector>

#include "platform/graphics/BitmapContext.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/ImageQt.h"

namespace {

using platform::BitmapContext;
using platform::Image;
using platform::ImageOrientation;
using platform::PixelLayout;
using platform::Rect;

using Rgb = std::array<int, 3>;

// Draws `photo` into a w x h bitmap of skipped byte, red, green, blue, with
// the transform of each orientation as the photo conversion sets it up.
std::vector<std::uint8_t> drawUpright(const Image& photo, int w, int h) {
  std::vector<std::uint8_t> buffer(std::size_t(w) * h * 4, 0);
  BitmapContext context(buffer.data(), w, h, std::size_t(w) * 4, PixelLayout::Xrgb);
  // A quarter turn swaps the axes, so the picture spans h across and w up. Scaling by e and 1 / e
  // fits it back: for w = 4, h = 2, e is 2, and the spans 2 and 4 become 4 and 2. For a square
  // bitmap e is 1.
  const double e = double(float(w) / float(h));
  switch (photo.orientation()) {
    case ImageOrientation::Down:
      // The step added last acts on the points first. Here the picture turns by 180 degrees about
      // the origin, which takes it out of the bitmap, and the translation brings it back: (x, y)
      // ends at (w - x, h - y).
      context.translate(w, h);
      context.rotate(-M_PI);
      break;
    case ImageOrientation::Left:
      context.scale(e, 1.0 / e);
      // Without the scale, (x, y) goes to (h - y, x). With y counted upwards, the stored top-left
      // corner (0, h) lands on (0, 0), the bottom left.
      context.rotate(M_PI / 2);
      context.translate(0, -h);
      break;
    case ImageOrientation::Right:
      context.scale(e, 1.0 / e);
      // Without the scale, (x, y) goes to (y, w - x). With y counted upwards, the stored top-left
      // corner (0, h) lands on (h, w), the top right.
      context.rotate(-M_PI / 2);
      context.translate(-w, 0);
      break;
    default:
      break;
  }
  context.setInterpolationQuality(platform::InterpolationQuality::Low);
  // The rectangle is given in the transformed space, so it stays the same for every orientation.
  context.drawImage(Rect(0, 0, w, h), photo);
  return buffer;
}

Rgb pixelAt(const std::vector<std::uint8_t>& xrgb, int w, int x, int y) {
  const std::size_t i = (std::size_t(y) * w + x) * 4;
  // Byte 0 of each pixel is the skipped one, so red starts at byte 1.
  return {xrgb[i + 1], xrgb[i + 2], xrgb[i + 3]};
}

TEST(BitmapContext, DrawsEachOrientationUpright) {
  // Stored 2x2: a b / c d.
  const Rgb a{255, 0, 0}, b{0, 255, 0}, c{0, 0, 255}, d{255, 255, 0};
  QImage stored(2, 2, QImage::Format_RGB32);
  stored.setPixel(0, 0, qRgb(a[0], a[1], a[2]));
  stored.setPixel(1, 0, qRgb(b[0], b[1], b[2]));
  stored.setPixel(0, 1, qRgb(c[0], c[1], c[2]));
  stored.setPixel(1, 1, qRgb(d[0], d[1], d[2]));
  struct Case {
    ImageOrientation orientation;
    std::array<Rgb, 4> expected;  // top-left, top-right, bottom-left, bottom-right
  };
  const Case cases[] = {
      {ImageOrientation::Up, {a, b, c, d}},
      {ImageOrientation::Down, {d, c, b, a}},
      {ImageOrientation::Right, {c, a, d, b}},       // a quarter turn clockwise
      {ImageOrientation::Left, {b, d, a, c}},        // a quarter turn counter-clockwise
      {ImageOrientation::UpMirrored, {a, b, c, d}},  // mirrored: drawn as stored
      {ImageOrientation::RightMirrored, {a, b, c, d}},
  };
  for (const Case& testCase : cases) {
    // The stored pixels are the same in every case and only the orientation tag differs. Drawing 2
    // x 2 into 2 x 2 puts each stored pixel on one whole target pixel, so exact colours can be
    // expected.
    const Image photo = platform::imageFromQImage(stored, testCase.orientation);
    const auto buffer = drawUpright(photo, 2, 2);
    const int name = int(testCase.orientation);
    EXPECT_EQ(pixelAt(buffer, 2, 0, 0), testCase.expected[0]) << "orientation " << name;
    EXPECT_EQ(pixelAt(buffer, 2, 1, 0), testCase.expected[1]) << "orientation " << name;
    EXPECT_EQ(pixelAt(buffer, 2, 0, 1), testCase.expected[2]) << "orientation " << name;
    EXPECT_EQ(pixelAt(buffer, 2, 1, 1), testCase.expected[3]) << "orientation " << name;
  }
}

TEST(BitmapContext, SqueezesALargePhotoIntoTheWholeBitmap) {
  // 1600 x 1200: left half red, right half blue, with a green bottom band.
  QImage stored(1600, 1200, QImage::Format_RGB32);
  stored.fill(qRgb(255, 0, 0));
  for (int y = 0; y < 1200; ++y) {
    for (int x = 800; x < 1600; ++x) stored.setPixel(x, y, qRgb(0, 0, 255));
  }
  for (int y = 1100; y < 1200; ++y) {
    for (int x = 0; x < 1600; ++x) stored.setPixel(x, y, qRgb(0, 255, 0));
  }
  // The axes shrink independently, by 4 across and 3 down, so the picture fills the square without
  // keeping its proportions.
  const auto buffer = drawUpright(platform::imageFromQImage(stored), 400, 400);
  EXPECT_EQ(pixelAt(buffer, 400, 0, 0), (Rgb{255, 0, 0}));
  EXPECT_EQ(pixelAt(buffer, 400, 399, 0), (Rgb{0, 0, 255}));
  EXPECT_EQ(pixelAt(buffer, 400, 0, 399), (Rgb{0, 255, 0}));
  EXPECT_EQ(pixelAt(buffer, 400, 399, 399), (Rgb{0, 255, 0}));
  // The band is 100 of 1200 rows: 1/12 of 400 rows, about 33.
  EXPECT_EQ(pixelAt(buffer, 400, 0, 360), (Rgb{255, 0, 0}));
  // The band begins at 1100 / 3, about row 366.7. Rows 360 and 370 lie on either side, far enough
  // away not to catch colours blended at the edge.
  EXPECT_EQ(pixelAt(buffer, 400, 0, 370), (Rgb{0, 255, 0}));
}

TEST(BitmapContext, DrawsAtTheImagesOwnSizeIntoEachLayout) {
  QImage stored(3, 1, QImage::Format_RGB32);
  stored.setPixel(0, 0, qRgb(10, 20, 30));
  stored.setPixel(1, 0, qRgb(40, 50, 60));
  stored.setPixel(2, 0, qRgb(70, 80, 90));
  const Image image = platform::imageFromQImage(stored);
  struct Case {
    PixelLayout layout;
    int redOffset;
  };
  for (const Case& c : {Case{PixelLayout::Xrgb, 1}, Case{PixelLayout::Rgbx, 0},
                        Case{PixelLayout::Rgba, 0}, Case{PixelLayout::Rgb, 0}}) {
    const int depth = platform::bytesPerPixel(c.layout);
    // Five spare bytes make the row longer than its pixels: 3 * 4 + 5 = 17 for a four-byte layout.
    // The whole length is passed as the row stride.
    std::vector<std::uint8_t> buffer(std::size_t(3 * depth + 5), 0);  // padded row
    BitmapContext context(buffer.data(), 3, 1, buffer.size(), c.layout);
    ASSERT_TRUE(context.isValid());
    context.drawImage(Rect(0, 0, 3, 1), image);
    for (int x = 0; x < 3; ++x) {
      const std::uint8_t* p = buffer.data() + x * depth + c.redOffset;
      // Channels rise by 30 from pixel to pixel, so pixel 1 must read 40, 50, 60. A wrong offset
      // or swapped channels would show.
      EXPECT_EQ(int(p[0]), 10 + 30 * x) << "layout " << int(c.layout);
      EXPECT_EQ(int(p[1]), 20 + 30 * x) << "layout " << int(c.layout);
      EXPECT_EQ(int(p[2]), 30 + 30 * x) << "layout " << int(c.layout);
    }
    EXPECT_EQ(int(buffer[std::size_t(3 * depth)]), 0) << "padding untouched";
  }
  std::uint8_t small[4] = {};
  // Two four-byte pixels need 8 bytes, and the row has 4.
  EXPECT_FALSE(BitmapContext(small, 2, 1, 4, PixelLayout::Rgba).isValid()) << "row too short";
  EXPECT_FALSE(BitmapContext(small, 4, 1, 4, PixelLayout::Grey).isValid())
      << "grey is not drawable";
}

}  // namespace
