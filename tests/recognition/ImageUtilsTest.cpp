// Photos drawn upright into recognition images, and recognition images back to platform images.
#include <gtest/gtest.h>

#include <opencv2/core.hpp>
#include <string>
#include <vector>

#include "platform/foundation/Log.h"
#include "recognition/ImageUtils.h"

namespace recognition {
namespace {

using platform::ImageOrientation;

// Stored quadrants, as red-green-blue: top left red, top right green,
// bottom left blue, bottom right white.
enum Colour { kRed, kGreen, kBlue, kWhite };
// Indexed by Colour, so the entries must stay in the enum's order. Each one is blue, green, red,
// as the drawn matrices store it: kRed is {0, 0, 255}.
const cv::Vec3b kBgr[] = {{0, 0, 255}, {0, 255, 0}, {255, 0, 0}, {255, 255, 255}};

// Builds the four-quadrant photo as packed RGB bytes. Halves are integer divisions, so with a
// height of 17 rows 0 to 7 are the upper half and rows 8 to 16 the lower. The orientation is only
// attached as a tag: the stored pixels are the same for every orientation.
platform::Image quadrantPhoto(int width, int height, ImageOrientation orientation) {
  std::vector<unsigned char> rgb(static_cast<size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Colour c =
          y < height / 2 ? (x < width / 2 ? kRed : kGreen) : (x < width / 2 ? kBlue : kWhite);
      const cv::Vec3b bgr = kBgr[c];
      unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
      // The table is blue first and the photo red first, so the outer channels change places here.
      p[0] = bgr[2];
      p[1] = bgr[1];
      p[2] = bgr[0];
    }
  }
  return platform::Image::fromPixels(width, height, platform::PixelLayout::Rgb, rgb.data(),
                                     width * 3)
      .withOrientation(orientation);
}

// Quadrant centres of a drawn image: top left, top right, bottom left, bottom right.
std::array<cv::Vec3b, 4> quadrants(const cv::Mat& image) {
  // For a 40 x 40 image the samples lie at 10 and 30, ten pixels from the colour boundary at 20,
  // so blending along that boundary cannot affect them.
  const int qx = image.cols / 4, qy = image.rows / 4;
  return {image.at<cv::Vec3b>(qy, qx), image.at<cv::Vec3b>(qy, 3 * qx),
          image.at<cv::Vec3b>(3 * qy, qx), image.at<cv::Vec3b>(3 * qy, 3 * qx)};
}

// Expected quadrants follow from moving the stored ones. In a clockwise quarter turn the bottom
// left moves to the top left, so Right starts with blue and then red. The mirrored orientations
// are drawn as stored and log nothing.
TEST(ImageUtilsDraw, EachOrientationIsTurnedUprightOrDrawnAsStored) {
  const struct {
    ImageOrientation orientation;
    std::array<Colour, 4> expected;  // top left, top right, bottom left, bottom right
    const char* log;
  } cases[] = {
      {ImageOrientation::Up, {kRed, kGreen, kBlue, kWhite}, "image orientation up"},
      {ImageOrientation::Down, {kWhite, kBlue, kGreen, kRed}, "image orientation down"},
      {ImageOrientation::Left,
       {kGreen, kWhite, kRed, kBlue},
       "image orientation left"},  // quarter turn counter-clockwise
      {ImageOrientation::Right,
       {kBlue, kRed, kWhite, kGreen},
       "image orientation right"},  // quarter turn clockwise
      {ImageOrientation::UpMirrored, {kRed, kGreen, kBlue, kWhite}, ""},
      {ImageOrientation::DownMirrored, {kRed, kGreen, kBlue, kWhite}, ""},
      {ImageOrientation::LeftMirrored, {kRed, kGreen, kBlue, kWhite}, ""},
      {ImageOrientation::RightMirrored, {kRed, kGreen, kBlue, kWhite}, ""},
  };
  for (const auto& c : cases) {
    std::string logged;
    const platform::LogSink previous =
        platform::setLogSink([&](const std::string& text) { logged += text; });
    // The fill of 7 matches none of the four colours, so a quadrant that was not drawn fails the
    // comparison.
    cv::Mat drawn(40, 40, CV_8UC3, cv::Scalar(7, 7, 7));
    ImageUtils::drawUIImage(quadrantPhoto(40, 40, c.orientation), drawn);
    // The sink holds a reference to logged, so it has to be replaced before that string goes out
    // of scope at the end of the pass.
    platform::setLogSink(previous);
    const auto seen = quadrants(drawn);
    for (int q = 0; q < 4; ++q) {
      EXPECT_EQ(seen[q], kBgr[c.expected[q]])
          << "orientation " << static_cast<int>(c.orientation) << ", quadrant " << q;
    }
    // Searching backwards from position 0 can only match at the start, which makes this a prefix
    // test. An empty prefix matches any text, hence the separate check for silence below.
    EXPECT_EQ(logged.rfind(c.log, 0), 0u) << logged;
    if (*c.log == '\0') {
      EXPECT_EQ(logged, "");
    }
  }
}

TEST(ImageUtilsDraw, PhotoIsStretchedOverTheWholeImage) {
  // 160 x 120 into 40 x 40: squeezed by 4 across and 3 down, nothing cropped, no border.
  cv::Mat drawn(40, 40, CV_8UC3, cv::Scalar(7, 7, 7));
  // The photo's colour boundaries at x = 80 and y = 60 both land on 20. Keeping the proportions
  // would give 40 x 30 and leave five rows of the fill at top and bottom, which the corner checks
  // would catch.
  ImageUtils::drawUIImage(quadrantPhoto(160, 120, ImageOrientation::Up), drawn);
  EXPECT_EQ(drawn.at<cv::Vec3b>(0, 0), kBgr[kRed]);
  EXPECT_EQ(drawn.at<cv::Vec3b>(0, 39), kBgr[kGreen]);
  EXPECT_EQ(drawn.at<cv::Vec3b>(39, 0), kBgr[kBlue]);
  EXPECT_EQ(drawn.at<cv::Vec3b>(39, 39), kBgr[kWhite]);
}

TEST(ImageUtilsConvert, BlueStaysBlueOnlyWithTheSwap) {
  // The matrix takes rows before columns, so this is 6 wide and 8 high.
  const cv::Mat blue(8, 6, CV_8UC3, cv::Scalar(255, 0, 0));
  const platform::Image swapped =
      ImageUtils::getCGImageFromCVImage(blue, ImageUtils::UsingBGR::Yes);
  // Without the swap the bytes 255, 0, 0 are taken as red, green, blue. Reading the image back
  // into blue-first order then gives 0, 0, 255.
  const platform::Image plain = ImageUtils::getCGImageFromCVImage(blue, ImageUtils::UsingBGR::No);
  ASSERT_FALSE(swapped.isNull());
  EXPECT_EQ(swapped.pixelWidth(), 6);
  EXPECT_EQ(swapped.pixelHeight(), 8);
  EXPECT_EQ(ImageUtils::getCVImageFromCGImage(swapped).at<cv::Vec3b>(3, 3),
            cv::Vec3b(255, 0, 0));  // shows blue
  EXPECT_EQ(ImageUtils::getCVImageFromCGImage(plain).at<cv::Vec3b>(3, 3),
            cv::Vec3b(0, 0, 255));  // shows red
  EXPECT_TRUE(ImageUtils::getCGImageFromCVImage(cv::Mat(4, 4, CV_8UC1), ImageUtils::UsingBGR::Yes)
                  .isNull());
}

TEST(ImageUtilsConvert, PlatformImageKeepsItsSizeAndPixels) {
  for (const cv::Size size :
       {cv::Size(256, 256), cv::Size(30, 17)}) {  // 30 * 3 bytes: rows not a multiple of 4
    // The Right tag makes an unwanted turn visible: the top left would become blue, and 30 x 17
    // would become 17 x 30.
    const platform::Image photo = quadrantPhoto(size.width, size.height, ImageOrientation::Right);
    const cv::Mat image = ImageUtils::getCVImageFromCGImage(photo);
    // A wrong size has to stop the test here, because the last-pixel lookup below uses the
    // expected size as its bounds.
    ASSERT_EQ(image.size(), size);
    // Stored pixels, orientation not applied.
    EXPECT_EQ(image.at<cv::Vec3b>(0, 0), kBgr[kRed]);
    EXPECT_EQ(image.at<cv::Vec3b>(size.height - 1, size.width - 1), kBgr[kWhite]);
  }
}

}  // namespace
}  // namespace recognition
