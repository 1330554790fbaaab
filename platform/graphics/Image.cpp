#include "platform/graphics/Image.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>
#include <vector>

#include "platform/foundation/Log.h"
#include "platform/graphics/ImageQt.h"

namespace platform {

// Reached through a pointer to const once built. Copying it is cheap, because QImage shares its
// pixels until one side writes.
struct Image::Data {
  QImage pixels;  // as stored
  ImageOrientation orientation = ImageOrientation::Up;
  int leftCapWidth = 0;
  int topCapHeight = 0;
  bool stretchable = false;
};

namespace {

// In Qt, Mirror is left to right and Flip top to bottom. A flip equals a mirror plus a half turn,
// so a flip followed by 90 degrees is a mirror followed by 270, which displayQImage performs for
// LeftMirrored.
ImageOrientation orientationFromTransformation(QImageIOHandler::Transformations transformation) {
  switch (transformation) {
    case QImageIOHandler::TransformationMirror:
      return ImageOrientation::UpMirrored;
    case QImageIOHandler::TransformationRotate180:
      return ImageOrientation::Down;
    case QImageIOHandler::TransformationFlip:
      return ImageOrientation::DownMirrored;
    case QImageIOHandler::TransformationFlipAndRotate90:
      return ImageOrientation::LeftMirrored;
    case QImageIOHandler::TransformationRotate90:
      return ImageOrientation::Right;
    case QImageIOHandler::TransformationMirrorAndRotate90:
      return ImageOrientation::RightMirrored;
    case QImageIOHandler::TransformationRotate270:
      return ImageOrientation::Left;
    default:
      return ImageOrientation::Up;
  }
}

bool isQuarterTurn(ImageOrientation orientation) {
  switch (orientation) {
    case ImageOrientation::Left:
    case ImageOrientation::Right:
    case ImageOrientation::LeftMirrored:
    case ImageOrientation::RightMirrored:
      return true;
    default:
      return false;
  }
}

// Photos are outside input: only the two decoders they need are used,
// chosen by what the data holds, not by the file's name.
bool isPhotoFormat(const QByteArray& format) {
  return format == "jpeg" || format == "jpg" || format == "png";
}

// Largest working buffer a decoder may need for an image, whatever size it
// decodes at: as much as the largest decoded image.
constexpr std::int64_t kMaxDecoderBytes = Image::kMaxDecodedPixels * 4;

// The size to decode a stored PNG of `stored` pixels at, for at most
// `maxPixels`: the first of a half, a quarter or an eighth that fits, else an
// exact factor. The PNG decoder holds the whole stored image before it scales.
QSize decodedPngSize(const QSize& stored, std::int64_t maxPixels) {
  const std::int64_t pixels = std::int64_t(stored.width()) * stored.height();
  if (pixels <= maxPixels) return stored;
  for (int divisor = 2; divisor <= 8; divisor *= 2) {
    const QSize reduced((stored.width() + divisor - 1) / divisor,
                        (stored.height() + divisor - 1) / divisor);
    if (std::int64_t(reduced.width()) * reduced.height() <= maxPixels) return reduced;
  }
  const double factor = std::sqrt(double(maxPixels) / double(pixels));
  return QSize(std::max(1, int(stored.width() * factor)),
               std::max(1, int(stored.height() * factor)));
}

// The JPEG decoder scales while it decodes, by eighths: asked for a size, it
// decodes at the smallest M/8 of the stored size (rounded up) that is not
// smaller, then scales the rest. The size to ask for, for at most `maxPixels`:
// the stored size divided by the first of 2, 4 or 8 whose decode fits, rounded
// down so that the decoder takes exactly that divisor. An invalid size when
// even the eighth does not fit.
QSize decodedJpegSize(const QSize& stored, std::int64_t maxPixels) {
  if (std::int64_t(stored.width()) * stored.height() <= maxPixels) return stored;
  for (int divisor = 2; divisor <= 8; divisor *= 2) {
    const std::int64_t decodedWidth = (stored.width() + divisor - 1) / divisor;
    const std::int64_t decodedHeight = (stored.height() + divisor - 1) / divisor;
    const QSize asked(stored.width() / divisor, stored.height() / divisor);
    if (decodedWidth * decodedHeight <= maxPixels && !asked.isEmpty()) return asked;
  }
  return QSize();
}

// What a JPEG's headers, up to its first scan, say of the decoder's memory:
// a progressive file, or one whose first scan does not hold every component,
// makes it keep the coefficients of the whole stored image (two bytes per
// sample) whatever size it decodes at.
std::int64_t jpegWholeImageBufferBytes(const QByteArray& head, const QSize& stored) {
  const auto byteAt = [&head](qsizetype at) { return int(static_cast<unsigned char>(head[at])); };
  // Without the headers, the worst case: three full-size components.
  const std::int64_t unknown = 3 * 2 * std::int64_t(stored.width()) * stored.height();
  struct Component {
    int horizontal;
    int vertical;
  };
  std::vector<Component> components;
  bool progressive = false;
  qsizetype at = 2;  // after the start of image
  while (at + 4 <= head.size()) {
    if (byteAt(at) != 0xff) return unknown;
    const int marker = byteAt(at + 1);
    if (marker == 0xff) {  // fill byte
      ++at;
      continue;
    }
    const int length = (byteAt(at + 2) << 8) | byteAt(at + 3);
    const qsizetype body = at + 4;
    if (length < 2 || body + length - 2 > head.size()) return unknown;
    const bool frame =
        marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
    if (frame) {
      if (length < 8) return unknown;
      progressive = marker != 0xc0 && marker != 0xc1 && marker != 0xc9;
      const int count = byteAt(body + 5);
      if (count == 0 || length < 8 + 3 * count) return unknown;
      components.clear();
      for (int c = 0; c < count; ++c) {
        const int sampling = byteAt(body + 6 + 3 * c + 1);
        components.push_back({std::max(1, sampling >> 4), std::max(1, sampling & 0x0f)});
      }
    } else if (marker == 0xda) {  // start of scan
      if (components.empty() || length < 3) return unknown;
      const int scanComponents = byteAt(body);
      if (!progressive && scanComponents >= int(components.size())) return 0;
      int maxHorizontal = 1;
      int maxVertical = 1;
      for (const Component& c : components) {
        maxHorizontal = std::max(maxHorizontal, c.horizontal);
        maxVertical = std::max(maxVertical, c.vertical);
      }
      std::int64_t bytes = 0;
      for (const Component& c : components) {
        const std::int64_t width =
            (std::int64_t(stored.width()) * c.horizontal + maxHorizontal - 1) / maxHorizontal;
        const std::int64_t height =
            (std::int64_t(stored.height()) * c.vertical + maxVertical - 1) / maxVertical;
        bytes += ((width + 7) / 8) * ((height + 7) / 8) * 64 * 2;
      }
      return bytes;
    }
    at = body + length - 2;
  }
  return unknown;
}

// The headers a JPEG's first scan is looked for in.
constexpr qint64 kJpegHeadBytes = 1024 * 1024;

// Qt's allocation limit (megabytes, process-wide) set for one decode, so that
// no image the decoder allocates exceeds the decode's own bound. Decodes hold
// it in turn, and each restores the limit it found.
class DecodeAllocationLimit {
 public:
  explicit DecodeAllocationLimit(int megabytes) : lock_(mutex()) {
    previous_ = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(megabytes);
  }
  ~DecodeAllocationLimit() { QImageReader::setAllocationLimit(previous_); }
  DecodeAllocationLimit(const DecodeAllocationLimit&) = delete;
  DecodeAllocationLimit& operator=(const DecodeAllocationLimit&) = delete;

 private:
  static std::mutex& mutex() {
    static std::mutex decodes;
    return decodes;
  }
  std::lock_guard<std::mutex> lock_;
  int previous_ = 0;
};

// Megabytes for `pixels` at the JPEG decoder's four bytes a pixel at most.
int jpegAllocationMegabytes(std::int64_t pixels) {
  return int((pixels * 4 + (1 << 20) - 1) >> 20) + 1;
}

// A PNG decodes at its stored size, at most kMaxDecodedPixels (sixteen-bit
// files at eight bytes a pixel): the limit of such an image, with room.
constexpr int kPngAllocationMegabytes = int(Image::kMaxDecodedPixels * 4 / (1024 * 1024)) + 16;

Image refuseAsTooLarge(const QSize& stored, std::string* error) {
  logLine("image of %dx%d pixels refused: too large to decode", stored.width(), stored.height());
  if (error) {
    *error = "image of " + std::to_string(stored.width()) + "x" + std::to_string(stored.height()) +
             " pixels is too large to decode";
  }
  return Image();
}

Image decode(QImageReader& reader, std::string* error, std::int64_t maxPixels) {
  maxPixels = std::clamp<std::int64_t>(maxPixels, 1, Image::kMaxDecodedPixels);
  reader.setDecideFormatFromContent(true);
  const QByteArray format = reader.format().toLower();
  if (!isPhotoFormat(format)) {
    if (error) {
      *error = format.isEmpty() ? "not an image"
                                : "not a JPEG or PNG image (" + format.toStdString() + ")";
    }
    return Image();
  }
  reader.setAutoTransform(false);
  // Decided from the headers, before the decoder allocates anything (the
  // head is read before the decoder reads past it).
  const QByteArray head =
      format == "png" || !reader.device() ? QByteArray() : reader.device()->peek(kJpegHeadBytes);
  const QSize stored = reader.size();
  int allocationMegabytes = kPngAllocationMegabytes;
  if (stored.isValid()) {
    const std::int64_t storedPixels = std::int64_t(stored.width()) * stored.height();
    QSize scaled;
    if (format == "png") {
      if (storedPixels > Image::kMaxDecodedPixels) return refuseAsTooLarge(stored, error);
      scaled = decodedPngSize(stored, maxPixels);
    } else {
      scaled = decodedJpegSize(stored, maxPixels);
      if (!scaled.isValid() || jpegWholeImageBufferBytes(head, stored) > kMaxDecoderBytes) {
        return refuseAsTooLarge(stored, error);
      }
      // The decode at the chosen eighth is the largest image it allocates.
      allocationMegabytes = jpegAllocationMegabytes(maxPixels);
    }
    if (scaled != stored) {
      logLine("image of %dx%d pixels decoded at %dx%d", stored.width(), stored.height(),
              scaled.width(), scaled.height());
      reader.setScaledSize(scaled);
    }
  }
  QImage decoded;
  {
    const DecodeAllocationLimit limit(allocationMegabytes);
    decoded = reader.read();
  }
  if (decoded.isNull()) {
    if (error) *error = reader.errorString().toStdString();
    return Image();
  }
  if (std::int64_t(decoded.width()) * decoded.height() > maxPixels) {
    if (error) *error = "image too large";
    return Image();
  }
  return imageFromQImage(decoded, orientationFromTransformation(reader.transformation()));
}

}  // namespace

int bytesPerPixel(PixelLayout layout) {
  switch (layout) {
    case PixelLayout::Rgba:
    case PixelLayout::Rgbx:
    case PixelLayout::Xrgb:
      return 4;
    case PixelLayout::Rgb:
      return 3;
    case PixelLayout::Grey:
      return 1;
  }
  return 0;
}

Image::Image() = default;

Image::Image(std::shared_ptr<const Data> data) : data_(std::move(data)) {}

bool Image::isNull() const { return !data_ || data_->pixels.isNull(); }

int Image::pixelWidth() const { return data_ ? data_->pixels.width() : 0; }

int Image::pixelHeight() const { return data_ ? data_->pixels.height() : 0; }

ImageOrientation Image::orientation() const {
  return data_ ? data_->orientation : ImageOrientation::Up;
}

// Size as displayed: 40 x 30 stored pixels with a quarter turn report 30 x 40.
Size Image::size() const {
  const double w = pixelWidth();
  const double h = pixelHeight();
  return isQuarterTurn(orientation()) ? Size{h, w} : Size{w, h};
}

// Replaces the orientation rather than adding to the current one; stretch caps are kept.
Image Image::withOrientation(ImageOrientation orientation) const {
  if (!data_) return Image();
  auto copy = std::make_shared<Data>(*data_);
  copy->orientation = orientation;
  return Image(std::move(copy));
}

Image Image::stretchable(int leftCapWidth, int topCapHeight) const {
  if (!data_) return Image();
  auto copy = std::make_shared<Data>(*data_);
  // At least one pixel is left to stretch: a cap of 12 on a width of 10 becomes 9. Negative caps
  // become 0.
  copy->leftCapWidth = std::clamp(leftCapWidth, 0, std::max(0, pixelWidth() - 1));
  copy->topCapHeight = std::clamp(topCapHeight, 0, std::max(0, pixelHeight() - 1));
  copy->stretchable = true;
  return Image(std::move(copy));
}

bool Image::isStretchable() const { return data_ && data_->stretchable; }

int Image::leftCapWidth() const { return data_ ? data_->leftCapWidth : 0; }

int Image::topCapHeight() const { return data_ ? data_->topCapHeight : 0; }

Image Image::fromFile(const std::string& path, std::string* error, std::int64_t maxPixels) {
  QImageReader reader(QString::fromStdString(path));
  Image image = decode(reader, error, maxPixels);
  // The message from decode gets the path in front, so a caller loading many files can tell which
  // failed.
  if (image.isNull() && error) *error = path + ": " + *error;
  return image;
}

Image Image::fromData(const void* bytes, std::size_t length, std::string* error,
                      std::int64_t maxPixels) {
  if (!bytes || length == 0 || length > std::size_t(std::numeric_limits<int>::max())) {
    if (error) *error = "no image data";
    return Image();
  }
  // fromRawData does not copy: the caller's bytes must stay in place until decode returns. The
  // resulting Image has its own pixels and no longer needs them.
  QByteArray array = QByteArray::fromRawData(static_cast<const char*>(bytes), qsizetype(length));
  QBuffer buffer(&array);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  return decode(reader, error, maxPixels);
}

// Rows may be padded: three Rgb pixels need at least 9 bytes, and a bytesPerRow of 12 skips the
// last 3. A shorter row, a null pointer, an empty size or too many pixels gives a null Image.
Image Image::fromPixels(int width, int height, PixelLayout layout, const void* pixels,
                        std::size_t bytesPerRow) {
  const int depth = bytesPerPixel(layout);
  if (width <= 0 || height <= 0 || !pixels || bytesPerRow < std::size_t(width) * depth ||
      std::int64_t(width) * height > kMaxDecodedPixels) {
    return Image();
  }
  QImage::Format format = QImage::Format_RGB32;
  switch (layout) {
    case PixelLayout::Rgba:
      format = QImage::Format_RGBA8888;
      break;
    case PixelLayout::Rgbx:
      format = QImage::Format_RGBX8888;
      break;
    case PixelLayout::Xrgb:
      format = QImage::Format_RGB32;
      break;
    case PixelLayout::Rgb:
      format = QImage::Format_RGB888;
      break;
    case PixelLayout::Grey:
      format = QImage::Format_Grayscale8;
      break;
  }
  QImage image(width, height, format);
  if (image.isNull()) return Image();
  const auto* source = static_cast<const std::uint8_t*>(pixels);
  // Copied row by row because QImage aligns its lines to four bytes, so its stride may differ from
  // the source's.
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* in = source + std::size_t(y) * bytesPerRow;
    std::uint8_t* out = image.scanLine(y);
    switch (layout) {
      case PixelLayout::Rgba:
      case PixelLayout::Rgb:
      case PixelLayout::Grey:
        std::memcpy(out, in, std::size_t(width) * depth);
        break;
      case PixelLayout::Rgbx:
        for (int x = 0; x < width; ++x) {
          out[4 * x] = in[4 * x];
          out[4 * x + 1] = in[4 * x + 1];
          out[4 * x + 2] = in[4 * x + 2];
          // The RGBX format expects its unused byte to be 255, whatever the source holds there.
          out[4 * x + 3] = 0xff;
        }
        break;
      case PixelLayout::Xrgb: {
        auto* row = reinterpret_cast<QRgb*>(out);
        // Writing whole QRgb values keeps the channel order right on either byte order: the bytes
        // 00 10 20 30 become 0xff102030.
        for (int x = 0; x < width; ++x) row[x] = qRgb(in[4 * x + 1], in[4 * x + 2], in[4 * x + 3]);
        break;
      }
    }
  }
  return imageFromQImage(image);
}

QImage storedQImage(const Image& image) { return image.data() ? image.data()->pixels : QImage(); }

// The mirror comes before the turn, and the order matters: swapped, LeftMirrored and RightMirrored
// would trade results. Angles are clockwise as seen on screen.
QImage displayQImage(const Image& image) {
  const QImage stored = storedQImage(image);
  if (stored.isNull()) return stored;
  QTransform turn;
  bool mirror = false;
  switch (image.orientation()) {
    case ImageOrientation::Up:
      return stored;
    case ImageOrientation::Down:
      turn.rotate(180);
      break;
    case ImageOrientation::Left:
      turn.rotate(270);
      break;
    case ImageOrientation::Right:
      turn.rotate(90);
      break;
    case ImageOrientation::UpMirrored:
      mirror = true;
      break;
    case ImageOrientation::DownMirrored:
      // A top-to-bottom flip does the mirror and the half turn in one step.
      return stored.mirrored(false, true);
    case ImageOrientation::LeftMirrored:
      mirror = true;
      turn.rotate(270);
      break;
    case ImageOrientation::RightMirrored:
      mirror = true;
      turn.rotate(90);
      break;
  }
  const QImage mirrored = mirror ? stored.mirrored(true, false) : stored;
  return turn.isIdentity() ? mirrored : mirrored.transformed(turn);
}

// Common formats are kept, but copied deeply, so a QImage laid over someone else's buffer does not
// tie the Image to that buffer's lifetime. Others, such as palette images, are converted to 32
// bits, with alpha only if the source has it.
Image imageFromQImage(const QImage& image, ImageOrientation orientation) {
  if (image.isNull()) return Image();
  auto data = std::make_shared<Image::Data>();
  switch (image.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBX8888:
    case QImage::Format_RGB888:
    case QImage::Format_Grayscale8:
      data->pixels = image.copy();
      break;
    default:
      data->pixels = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32
                                                                   : QImage::Format_RGB32);
      break;
  }
  data->orientation = orientation;
  return Image(std::move(data));
}

}  // namespace platform
