/*
 * Feeds image bytes built in memory to the Image factories and checks what is decoded, what is
 * refused and which error or log line results. Small encoders make the input, and two helpers edit
 * JPEG bytes directly: one inserts an orientation block, the other rewrites the size in the frame
 * header so that a small file claims a huge picture. Results are read back through storedQImage,
 * which gives the pixels as kept, and displayQImage, which gives them turned by the orientation.
 * The photo test also replaces the log sink, which is process-wide state.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <string>
#include <vector>

#include "platform/foundation/Log.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/ImageQt.h"

namespace {

using platform::Image;
using platform::ImageOrientation;
using platform::PixelLayout;

// Gives empty bytes when Qt cannot write the format, so a caller that expects a refusal has to
// check for that first.
QByteArray encode(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes;
}

// A JPEG with an EXIF block that holds only the orientation tag.
QByteArray jpegWithExifOrientation(const QImage& image, int exifOrientation) {
  QByteArray jpeg = encode(image, "JPG");
  // Lengths are passed because these literals contain zero bytes, at which the plain constructor
  // would stop.
  QByteArray tiff("MM\x00\x2a\x00\x00\x00\x08", 8);           // big-endian, first IFD at 8
  tiff += QByteArray("\x00\x01", 2);                          // one entry
  tiff += QByteArray("\x01\x12\x00\x03\x00\x00\x00\x01", 8);  // Orientation, SHORT, 1
  // The value field is four bytes wide and a SHORT sits at its front: orientation 6 becomes 00 06,
  // followed by two bytes of filling.
  tiff += char(0);
  tiff += char(exifOrientation);
  tiff += QByteArray("\x00\x00", 2);
  tiff += QByteArray("\x00\x00\x00\x00", 4);  // no next IFD
  QByteArray app1 = QByteArray("Exif\x00\x00", 6) + tiff;
  // A JPEG segment length counts its own two bytes but not the marker. Here the TIFF part is 26
  // bytes and the Exif prefix 6, so 32 + 2 = 34 is written as 00 22.
  const int length = int(app1.size()) + 2;
  QByteArray segment("\xff\xe1", 2);
  segment += char((length >> 8) & 0xff);
  segment += char(length & 0xff);
  segment += app1;
  // The first two bytes are the start-of-image marker, which must stay in front; the new segment
  // follows it directly.
  return jpeg.left(2) + segment + jpeg.mid(2);
}

// A JPEG of `picture`, progressive if asked.
QByteArray encodeJpeg(const QImage& picture, bool progressive) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "jpeg");
  // A progressive file carries frame marker C2 where a baseline one has C0; claimingSize accepts
  // both.
  writer.setProgressiveScanWrite(progressive);
  writer.write(picture);
  return bytes;
}

// The same JPEG with its frame header claiming `width` x `height` pixels; its
// data stays that of the stored size.
QByteArray claimingSize(QByteArray jpeg, int width, int height) {
  const auto byteAt = [&jpeg](qsizetype at) { return int(static_cast<unsigned char>(jpeg[at])); };
  // Steps from segment to segment, starting behind the start-of-image marker. The step is the two
  // marker bytes plus the stored length: a segment at 2 with length 16 leads to 20. The bound
  // keeps the last byte written, at + 8, inside the array.
  for (qsizetype at = 2; at + 9 <= jpeg.size() && byteAt(at) == 0xff;
       at += 2 + ((byteAt(at + 2) << 8) | byteAt(at + 3))) {
    if (byteAt(at + 1) == 0xc0 || byteAt(at + 1) == 0xc2) {
      // Marker, length and sample precision take five bytes; then come height and width, in that
      // order and high byte first. 65000 is stored as FD E8. Each field has 16 bits, so 65535 is
      // the largest size that can be claimed.
      jpeg[at + 5] = char(height >> 8);
      jpeg[at + 6] = char(height & 0xff);
      jpeg[at + 7] = char(width >> 8);
      jpeg[at + 8] = char(width & 0xff);
      return jpeg;
    }
  }
  ADD_FAILURE() << "no frame header";
  return jpeg;
}

TEST(ImageDecoding, KeepsTheExifOrientationAndTheStoredPixels) {
  // Width and height differ, so a swapped size cannot go unnoticed.
  const QImage stored(40, 20, QImage::Format_RGB32);
  struct Case {
    int exif;
    ImageOrientation orientation;
    bool swapsSize;
  };
  // Values 5 to 8 include a quarter turn, so only they swap the shown size: exif 6 keeps 40 x 20
  // stored pixels but reports a width of 20.
  const Case cases[] = {
      {1, ImageOrientation::Up, false},           {2, ImageOrientation::UpMirrored, false},
      {3, ImageOrientation::Down, false},         {4, ImageOrientation::DownMirrored, false},
      {5, ImageOrientation::LeftMirrored, true},  {6, ImageOrientation::Right, true},
      {7, ImageOrientation::RightMirrored, true}, {8, ImageOrientation::Left, true},
  };
  for (const Case& c : cases) {
    const QByteArray bytes = jpegWithExifOrientation(stored, c.exif);
    std::string error;
    const Image image = Image::fromData(bytes.constData(), std::size_t(bytes.size()), &error);
    ASSERT_FALSE(image.isNull()) << "exif " << c.exif << ": " << error;
    EXPECT_EQ(image.orientation(), c.orientation) << "exif " << c.exif;
    EXPECT_EQ(image.pixelWidth(), 40) << "exif " << c.exif;
    EXPECT_EQ(image.pixelHeight(), 20) << "exif " << c.exif;
    EXPECT_EQ(image.size().width, c.swapsSize ? 20 : 40) << "exif " << c.exif;
  }
}

TEST(ImageDecoding, DisplayTurnsTheStoredPixelsAsTheOrientationSays) {
  // Stored 2x1: red then blue. Shown turned clockwise (Right): red on top.
  QImage stored(2, 1, QImage::Format_RGB32);
  stored.setPixel(0, 0, qRgb(255, 0, 0));
  stored.setPixel(1, 0, qRgb(0, 0, 255));
  const Image image = platform::imageFromQImage(stored, ImageOrientation::Right);
  const QImage shown = platform::displayQImage(image);
  ASSERT_EQ(shown.size(), QSize(1, 2));
  EXPECT_EQ(QColor(shown.pixel(0, 0)), QColor(255, 0, 0));
  EXPECT_EQ(QColor(shown.pixel(0, 1)), QColor(0, 0, 255));
  // Changes only the orientation, over the same stored pixels. Turned anticlockwise, the
  // right-hand blue pixel comes out on top.
  const QImage left = platform::displayQImage(image.withOrientation(ImageOrientation::Left));
  EXPECT_EQ(QColor(left.pixel(0, 0)), QColor(0, 0, 255));
}

TEST(ImageDecoding, RefusesBadAndHugeInputWithoutDecodingIt) {
  std::string error;
  const char garbage[] = "not an image at all";
  EXPECT_TRUE(Image::fromData(garbage, sizeof garbage, &error).isNull());
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(Image::fromData(nullptr, 0).isNull());
  EXPECT_TRUE(Image::fromFile("/nonexistent/photo.jpg").isNull());

  // A PNG header claiming 100000 x 100000 pixels with no real data: the
  // decoder must neither allocate 40 GB nor crash.
  QByteArray png = encode(QImage(8, 8, QImage::Format_RGB32), "PNG");
  const int ihdrWidth = 16;  // signature 8, length 4, type 4
  // The first pass writes the width at 16, the second the height at 20, both big-endian: 100000
  // becomes 00 01 86 A0.
  for (int i = 0; i < 2; ++i) {
    const quint32 huge = 100000;
    for (int b = 0; b < 4; ++b) png[ihdrWidth + 4 * i + b] = char((huge >> (24 - 8 * b)) & 0xff);
  }
  const Image image = Image::fromData(png.constData(), std::size_t(png.size()), &error);
  // Either a refusal or a picture within the limit passes. The product is widened to 64 bits
  // because 100000 x 100000 does not fit an int.
  EXPECT_TRUE(image.isNull() ||
              std::int64_t(image.pixelWidth()) * image.pixelHeight() <= Image::kMaxDecodedPixels);
}

TEST(ImageDecoding, APhotoIsRefusedBeforeDecodingWhenItsDecodeWouldStillBeTooLarge) {
  QImage small(640, 480, QImage::Format_RGB32);
  small.fill(Qt::darkGreen);
  const auto large = [](int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    return picture;
  };
  struct Case {
    const char* name;
    QByteArray bytes;
    QSize decoded;  // empty when refused
  };
  // The expected sizes are whole pixels: 9001 / 8 is 1125.125 and 8001 / 8 is 1000.125, which give
  // 1125 x 1000. The last photo comes out at half its size, not an eighth.
  const Case cases[] = {
      // A few kilobytes whose eighth would still be 8125 x 8125.
      {"header claiming 65000 x 65000", claimingSize(encodeJpeg(small, false), 65000, 65000), {}},
      // Its eighth fits, but a progressive decoder holds every coefficient.
      {"progressive, header claiming 16000 x 16000",
       claimingSize(encodeJpeg(small, true), 16000, 16000),
       {}},
      // 72 megapixels: an eighth; the odd size is asked rounded down, so the
      // decoder takes the eighth itself and not a larger step.
      {"9000 x 8000 photo", encodeJpeg(large(9000, 8000), false), {1125, 1000}},
      {"9001 x 8001 photo", encodeJpeg(large(9001, 8001), false), {1125, 1000}},
      {"progressive 3000 x 2000 photo", encodeJpeg(large(3000, 2000), true), {1500, 1000}},
  };
  // This limit is static in QImageReader and so applies to the whole process. It is noted here to
  // show at the end that no decode left it changed.
  const int qtLimitBefore = QImageReader::allocationLimit();
  std::vector<std::string> lines;
  // setLogSink returns the sink it replaces, kept here to be put back after the loop. The lines
  // are cleared for each case, so the last one comes from the current decode.
  const platform::LogSink previous =
      platform::setLogSink([&lines](const std::string& line) { lines.push_back(line); });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lines.clear();
    std::string error;
    // With this pixel limit a large photo can come back smaller instead of being refused: 3000 x
    // 2000 arrives as 1500 x 1000.
    const Image image = Image::fromData(c.bytes.constData(), std::size_t(c.bytes.size()), &error,
                                        Image::kMaxPhotoPixels);
    // A case written with {} holds a default QSize of -1 x -1, which isEmpty reports as empty.
    if (c.decoded.isEmpty()) {
      EXPECT_TRUE(image.isNull());
      EXPECT_NE(error.find("too large to decode"), std::string::npos) << error;
      ASSERT_FALSE(lines.empty());
      EXPECT_NE(lines.back().find("pixels refused: too large to decode"), std::string::npos)
          << lines.back();
    } else {
      ASSERT_FALSE(image.isNull()) << error;
      EXPECT_EQ(image.pixelWidth(), c.decoded.width());
      EXPECT_EQ(image.pixelHeight(), c.decoded.height());
    }
  }
  platform::setLogSink(previous);
  EXPECT_EQ(QImageReader::allocationLimit(), qtLimitBefore) << "Qt's own limit is restored";
}

TEST(ImageDecoding, ReadsOnlyJpegAndPngWhateverTheFileIsCalled) {
  QImage picture(8, 6, QImage::Format_RGB32);
  picture.fill(Qt::darkGreen);
  const QByteArray svg(
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"6\">"
      "<rect width=\"8\" height=\"6\" fill=\"green\"/></svg>");
  struct Case {
    const char* name;
    QByteArray bytes;
    bool decodes;
  };
  // Qt itself reads BMP, PPM and XPM, so their refusal has to come from Image and not from a
  // lacking decoder.
  const Case cases[] = {
      {"JPEG", encode(picture, "JPG"), true}, {"PNG", encode(picture, "PNG"), true},
      {"BMP", encode(picture, "BMP"), false}, {"PPM", encode(picture, "PPM"), false},
      {"XPM", encode(picture, "XPM"), false}, {"SVG", svg, false},
  };
  // The process id keeps test runs going on at the same time out of each other's folder.
  const QString folder = QDir::temp().filePath(
      QStringLiteral("velmora-image-formats-%1").arg(QCoreApplication::applicationPid()));
  ASSERT_TRUE(QDir().mkpath(folder));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Empty bytes would be refused too, and a case that expects refusal would pass without testing
    // its format.
    ASSERT_FALSE(c.bytes.isEmpty());
    std::string error;
    const Image fromData =
        Image::fromData(c.bytes.constData(), std::size_t(c.bytes.size()), &error);
    EXPECT_EQ(fromData.isNull(), !c.decodes) << error;
    if (!c.decodes) {
      EXPECT_FALSE(error.empty());
    }
    // A photo file named like a JPEG is still read by what it holds.
    const QString path = folder + "/photo.jpg";
    // Each case reuses the path; opening with WriteOnly truncates what the previous one left. The
    // close below flushes the bytes before fromFile reads them.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(c.bytes);
    file.close();
    EXPECT_EQ(Image::fromFile(path.toStdString(), &error).isNull(), !c.decodes) << error;
  }
  QDir(folder).removeRecursively();
}

TEST(ImagePixels, CopiesEveryLayoutFromRowsWithPadding) {
  struct Case {
    PixelLayout layout;
    std::vector<std::uint8_t> pixel;  // one pixel's bytes
    QRgb expected;
  };
  // Bytes are listed in memory order. The filler byte of Rgbx and Xrgb is 0 here and must not be
  // taken for alpha: qRgb expects an opaque pixel.
  const Case cases[] = {
      {PixelLayout::Rgba, {10, 20, 30, 255}, qRgba(10, 20, 30, 255)},
      {PixelLayout::Rgbx, {10, 20, 30, 0}, qRgb(10, 20, 30)},
      {PixelLayout::Xrgb, {0, 10, 20, 30}, qRgb(10, 20, 30)},
      {PixelLayout::Rgb, {10, 20, 30}, qRgb(10, 20, 30)},
      {PixelLayout::Grey, {77}, qRgb(77, 77, 77)},
  };
  for (const Case& c : cases) {
    // 3 x 2 pixels; rows padded to 16 bytes; padding bytes 0xEE.
    const std::size_t bytesPerRow = 16;
    // Three pixels fill at most 12 of the 16 bytes, so a reader that ignores bytesPerRow would
    // pick up 0xEE in the second row.
    std::vector<std::uint8_t> buffer(bytesPerRow * 2, 0xEE);
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < 3; ++x) {
        // For Rgb, the pixel at x = 2, y = 1 starts at 16 + 2 * 3 = 22.
        std::copy(c.pixel.begin(), c.pixel.end(),
                  buffer.begin() + std::ptrdiff_t(y * bytesPerRow + x * c.pixel.size()));
      }
    }
    const Image image = Image::fromPixels(3, 2, c.layout, buffer.data(), bytesPerRow);
    ASSERT_FALSE(image.isNull());
    // One common format lets a single comparison serve every layout, whatever format the image is
    // stored in.
    const QImage q = platform::storedQImage(image).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < 3; ++x)
        EXPECT_EQ(q.pixel(x, y), c.expected) << int(c.layout) << " at " << x << "," << y;
    }
  }
  // Two Rgb pixels need six bytes a row and only three exist, so the refusal must come before any
  // pixel is read.
  const std::uint8_t one[3] = {1, 2, 3};
  EXPECT_TRUE(Image::fromPixels(2, 1, PixelLayout::Rgb, one, 3).isNull())
      << "rows shorter than the width";
}

TEST(ImageSharing, CopiesShareOnePixelBufferAndStretchingKeepsIt) {
  const Image image = platform::imageFromQImage(QImage(10, 4, QImage::Format_RGB32));
  const Image copy = image;
  EXPECT_EQ(copy, image);
  const Image stretchable = image.stretchable(3, 0);
  EXPECT_TRUE(stretchable.isStretchable());
  EXPECT_FALSE(image.isStretchable());
  EXPECT_EQ(stretchable.leftCapWidth(), 3);
  // constBits does not detach, so equal pointers prove that both images use one buffer. Calling
  // bits could make a copy and spoil the comparison.
  EXPECT_EQ(platform::storedQImage(stretchable).constBits(),
            platform::storedQImage(image).constBits());
}

}  // namespace
