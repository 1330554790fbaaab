/*
 * Moves pixels between platform images and three-channel 8-bit matrices. Going in, a zeroed
 * four-byte-per-pixel buffer is wrapped in a context, the image is drawn into it, and only then
 * are the colour bytes copied to the matrix. drawUIImage works at the caller's size and turns the
 * photo by its orientation, while getCVImageFromCGImage keeps the stored size and reads no
 * orientation. Going out, no context is involved.
 */
#include "recognition/ImageUtils.h"

#include <cmath>
#include <opencv2/imgproc.hpp>

#include "platform/foundation/Log.h"

namespace recognition {

namespace {

constexpr int kBytesPerPixel = 4;  // skipped byte, red, green, blue

// The context draws straight into the buffer's memory, so the vector must outlive it and must not
// be resized meanwhile.
std::unique_ptr<platform::BitmapContext> makeContext(int width, int height,
                                                     std::vector<unsigned char>& buffer) {
  buffer.assign(static_cast<size_t>(width) * height * kBytesPerPixel, 0);
  return std::make_unique<platform::BitmapContext>(buffer.data(), width, height,
                                                   static_cast<size_t>(width) * kBytesPerPixel,
                                                   platform::PixelLayout::Xrgb);
}

// Bytes 3, 2, 1 of each bitmap pixel become blue, green, red; rows follow the destination's length.
void copyIntoImage(const std::vector<unsigned char>& buffer, cv::Mat& destination) {
  for (int y = 0; y < destination.rows; ++y) {
    const unsigned char* in =
        buffer.data() + static_cast<size_t>(y) * destination.cols * kBytesPerPixel;
    unsigned char* out = destination.ptr<unsigned char>(y);
    // With x = 2 the bitmap pixel starts at byte 8: bytes 11, 10 and 9 go to 6, 7 and 8 of the
    // row.
    for (int x = 0; x < destination.cols; ++x) {
      out[3 * x] = in[kBytesPerPixel * x + 3];
      out[3 * x + 1] = in[kBytesPerPixel * x + 2];
      out[3 * x + 2] = in[kBytesPerPixel * x + 1];
    }
  }
}

}  // namespace

std::unique_ptr<platform::BitmapContext> ImageUtils::createBitmapContextFromImage(
    const platform::Image& image, std::vector<unsigned char>& imageData) {
  return makeContext(image.pixelWidth(), image.pixelHeight(), imageData);
}

void ImageUtils::drawUIImage(const platform::Image& photo, cv::Mat& destination) {
  CV_Assert(destination.type() == CV_8UC3);
  const int w = destination.cols;
  const int h = destination.rows;
  std::vector<unsigned char> buffer;
  const std::unique_ptr<platform::BitmapContext> context = makeContext(w, h, buffer);
  // A quarter turn makes the w by h rectangle h wide and w high; the factors w/h and h/w stretch
  // it back over the destination. At 400 by 200, e is 2 and the turned 200 by 400 becomes 400 by
  // 200.
  const double e = static_cast<double>(static_cast<float>(w) / static_cast<float>(h));
  switch (photo.orientation()) {
    case platform::ImageOrientation::Up:
      platform::logLine("image orientation up");
      break;
    case platform::ImageOrientation::Down:
      // The half turn about the origin puts the picture at negative coordinates, and this shift
      // brings it back.
      context->translate(w, h);
      context->rotate(-M_PI);
      platform::logLine("image orientation down");
      break;
    case platform::ImageOrientation::Left:
      context->scale(e, 1.0 / e);
      context->rotate(M_PI / 2);
      context->translate(0, -h);
      platform::logLine("image orientation left");
      break;
    case platform::ImageOrientation::Right:
      context->scale(e, 1.0 / e);
      context->rotate(-M_PI / 2);
      context->translate(-w, 0);
      platform::logLine("image orientation right");
      break;
    default:  // mirrored: drawn as stored
      break;
  }
  context->setInterpolationQuality(platform::InterpolationQuality::Low);
  context->drawImage(platform::Rect(0, 0, w, h), photo);
  copyIntoImage(buffer, destination);
}

cv::Mat ImageUtils::getCVImageFromCGImage(const platform::Image& image) {
  cv::Mat result(image.pixelHeight(), image.pixelWidth(), CV_8UC3, cv::Scalar(0, 0, 0));
  if (result.empty()) return result;
  std::vector<unsigned char> buffer;
  // Context and matrix must have the same width, because the copy derives the bitmap's row length
  // from the matrix.
  const std::unique_ptr<platform::BitmapContext> context =
      createBitmapContextFromImage(image, buffer);
  context->drawImage(platform::Rect(0, 0, image.pixelWidth(), image.pixelHeight()), image);
  copyIntoImage(buffer, result);
  return result;
}

platform::Image ImageUtils::getCGImageFromCVImage(const cv::Mat& image, UsingBGR usingBGR) {
  if (image.type() != CV_8UC3 || image.empty()) return {};
  cv::Mat pixels;  // a new image when swapped: the caller's stays as it is
  if (usingBGR == UsingBGR::Yes) {
    cv::cvtColor(image, pixels, cv::COLOR_BGR2RGB);
  } else {
    // Shares the caller's pixels, whose rows may be padded when it is a view, so the step is
    // passed on below.
    pixels = image;
  }
  return platform::Image::fromPixels(pixels.cols, pixels.rows, platform::PixelLayout::Rgb,
                                     pixels.data, pixels.step);
}

}  // namespace recognition
