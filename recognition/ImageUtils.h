#pragma once
// Conversions between platform images and the recognition's 8-bit images
// (three channels in blue, green, red order).
#include <memory>
#include <opencv2/core.hpp>
#include <vector>

#include "platform/graphics/BitmapContext.h"
#include "platform/graphics/Image.h"

namespace recognition {

class ImageUtils {
 public:
  // Draws the photo, its orientation applied (up, down, left, right; mirrored
  // orientations are drawn as stored), stretched over the whole of `destination`
  // (an existing three-channel 8-bit image).
  static void drawUIImage(const platform::Image& photo, cv::Mat& destination);

  // A new three-channel image of the platform image's stored size and pixels.
  static cv::Mat getCVImageFromCGImage(const platform::Image& image);

  // Whether an image's channels are blue, green, red (colour work images), so
  // that the conversion swaps blue and red, or already in platform order.
  enum class UsingBGR { No, Yes };

  // A platform image over a copy of the pixels, blue and red swapped first with
  // UsingBGR::Yes. Three-channel images only (a null image otherwise).
  static platform::Image getCGImageFromCVImage(const cv::Mat& image, UsingBGR usingBGR);

  // A bitmap context on `imageData` (resized to width x height x 4 bytes) with the
  // image's stored size: a skipped byte, then red, green, blue; rows from the top.
  static std::unique_ptr<platform::BitmapContext> createBitmapContextFromImage(
      const platform::Image& image, std::vector<unsigned char>& imageData);
};

}  // namespace recognition
