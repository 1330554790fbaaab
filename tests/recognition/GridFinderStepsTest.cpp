// Grey conversion, lighting removal, binarisation and the grid component.
#include <gtest/gtest.h>

#include <cmath>
#include <opencv2/imgproc.hpp>

#include "recognition/GridFinder.h"
#include "recognition/RecognitionConstants.h"

namespace {

using recognition::GridFinder;

// The weights add up to 16384 = 2^14, so white stays 255, and 8192 is the half that rounds to
// nearest. For (10, 200, 30) the sum is 2089050, which would shift down to 127; with 8192 added it
// gives 128.
TEST(GridFinderGray, UsesTheFourteenBitLuminanceRoundedToNearest) {
  struct Case {
    cv::Vec3b bgr;
    int gray;
  };
  // (1868 b + 9617 g + 4899 r + 8192) >> 14
  const Case cases[] = {{{0, 0, 0}, 0},     {{255, 255, 255}, 255}, {{255, 0, 0}, 29},
                        {{0, 255, 0}, 150}, {{0, 0, 255}, 76},      {{10, 200, 30}, 128},
                        {{1, 1, 1}, 1},     {{0, 1, 0}, 1},         {{0, 0, 1}, 0}};
  cv::Mat colour(1, static_cast<int>(std::size(cases)), CV_8UC3);
  for (int i = 0; i < colour.cols; ++i) colour.at<cv::Vec3b>(0, i) = cases[i].bgr;
  cv::Mat gray;
  GridFinder::convertToGray(colour, gray);
  for (int i = 0; i < colour.cols; ++i)
    EXPECT_EQ(gray.at<unsigned char>(0, i), cases[i].gray) << "case " << i;
}

// Straight from the definitions: replicated border, double precision.
cv::Mat referenceBlur(const cv::Mat& image, const std::vector<double>& weights) {
  // The number of weights must be odd: 41 weights give radius 20, three give radius 1.
  const int radius = static_cast<int>(weights.size() / 2);
  cv::Mat out(image.size(), CV_64F);
  for (int y = 0; y < image.rows; ++y) {
    for (int x = 0; x < image.cols; ++x) {
      double sum = 0.0;
      for (int j = -radius; j <= radius; ++j) {
        // Clamping the coordinate repeats the edge pixel outwards, which is the replicated border.
        const int yy = std::clamp(y + j, 0, image.rows - 1);
        double row = 0.0;
        for (int i = -radius; i <= radius; ++i) {
          row += weights[i + radius] *
                 image.at<unsigned char>(yy, std::clamp(x + i, 0, image.cols - 1));
        }
        // The same weights serve rows and columns, so n weights describe an n x n window. The sum
        // stays unrounded, leaving the rounding rule to the caller.
        sum += weights[j + radius] * row;
      }
      out.at<double>(y, x) = sum;
    }
  }
  return out;
}

TEST(GridFinderLighting, MatchesTheExactBlursAndDivision) {
  // With 37 rows, a window of 41 reaches past the border at every pixel, so border handling
  // affects the whole result.
  cv::Mat source(37, 53, CV_8UC1);
  cv::RNG rng(5);
  rng.fill(source, cv::RNG::UNIFORM, 0, 256);
  source.at<unsigned char>(3, 3) = 0;
  // removeLightingFrom also overwrites its source with the lightly smoothed image, so the
  // references need an untouched copy.
  const cv::Mat original = source.clone();

  cv::Mat destination;
  GridFinder::removeLightingFrom(source, destination);

  std::vector<double> wide(41);
  double total = 0.0;
  // Gaussian weights with sigma 6.5, summed while they are filled in; the next loop scales them to
  // a total of 1.
  for (int i = -20; i <= 20; ++i) total += wide[i + 20] = std::exp(-i * i / (2.0 * 6.5 * 6.5));
  for (double& weight : wide) weight /= total;
  const cv::Mat mean = referenceBlur(original, wide);
  const cv::Mat smooth = referenceBlur(original, {0.25, 0.5, 0.25});
  int wrongSmooth = 0;
  int wrongDivision = 0;
  for (int y = 0; y < original.rows; ++y) {
    for (int x = 0; x < original.cols; ++x) {
      // Sixteenths: halves round up.
      wrongSmooth += source.at<unsigned char>(y, x) !=
                     static_cast<int>(std::floor(smooth.at<double>(y, x) + 0.5));
      // nearbyint rounds halves to even in the default rounding mode, unlike the smoothing check
      // above, which rounds them up.
      const int blurred = static_cast<int>(std::nearbyint(mean.at<double>(y, x)));
      // A blurred value of 0 gives 0 instead of a division by zero, and results are capped at 255.
      // A pixel of 60 under a mean of 120 gives 127.5, so 128; a pixel of 200 gives 425, so 255.
      const int expected =
          blurred == 0 ? 0
                       : std::min(255, static_cast<int>(std::nearbyint(
                                           255.0 * original.at<unsigned char>(y, x) / blurred)));
      wrongDivision += destination.at<unsigned char>(y, x) != expected;
    }
  }
  EXPECT_EQ(wrongSmooth, 0);
  EXPECT_EQ(wrongDivision, 0);
}

TEST(GridFinderLighting, EvenPaperBecomesWhiteAndBlackStaysBlack) {
  cv::Mat paper(400, 400, CV_8UC1, cv::Scalar(180));
  cv::Mat normalised;
  GridFinder::removeLightingFrom(paper, normalised);
  // The blur of an even area is the area itself, so each pixel becomes 255 * 180 / 180 = 255.
  EXPECT_EQ(cv::countNonZero(normalised != 255), 0);
  cv::Mat black = cv::Mat::zeros(400, 400, CV_8UC1);
  // normalised still holds the white result, so the step must write the zeros itself and not just
  // skip pixels whose mean is 0.
  GridFinder::removeLightingFrom(black, normalised);
  EXPECT_EQ(cv::countNonZero(normalised), 0);
}

TEST(GridFinderBinarize, InkIsTwoHundredFortyOrDarker) {
  const cv::Mat grey = (cv::Mat_<unsigned char>(1, 5) << 0, 239, 240, 241, 255);
  cv::Mat ink;
  GridFinder::binarize(grey, ink);
  // The result is inverted: ink becomes 255 and paper 0, with 240 itself counted as ink.
  const cv::Mat expected = (cv::Mat_<unsigned char>(1, 5) << 255, 255, 255, 0, 0);
  EXPECT_EQ(cv::countNonZero(ink != expected), 0);
}

TEST(GridFinderHelpers, RegionsOfInterestPixelsAndPoints) {
  cv::Mat image = cv::Mat::zeros(400, 400, CV_8UC1);
  image.at<unsigned char>(7, 5) = 9;
  EXPECT_EQ(GridFinder::getRoiRectFromImage(image), cv::Rect(0, 0, 400, 400));
  cv::Mat view = image(cv::Rect(10, 20, 30, 40));
  EXPECT_EQ(GridFinder::getRoiRectFromImage(view), cv::Rect(10, 20, 30, 40));
  // Widens the view back to the whole image it was cut from; the pixels are shared, not copied.
  GridFinder::removeRoi(view);
  EXPECT_EQ(GridFinder::getRoiRectFromImage(view), cv::Rect(0, 0, 400, 400));
  // The arguments are x, then y, while cv::Mat::at takes the row first: this is the pixel set
  // above with at(7, 5).
  EXPECT_EQ(GridFinder::getPixelDataFrom(image, 5, 7), 9);
  // A view is read by the whole image's coordinates, as its steps use them.
  image.at<unsigned char>(25, 12) = 4;
  const cv::Mat region = image(cv::Rect(10, 20, 30, 40));
  EXPECT_EQ(GridFinder::getPixelDataFrom(region, 12, 25), 4);
  // (5, 7) lies outside the region, which starts at (10, 20), and is still read from the whole
  // image.
  EXPECT_EQ(GridFinder::getPixelDataFrom(region, 5, 7), 9);
  EXPECT_TRUE(GridFinder::isPoint({0, 0}, {400, 400}));
  EXPECT_TRUE(GridFinder::isPoint({399, 399}, {400, 400}));
  // The size itself is already outside: valid coordinates run from 0 to 399.
  EXPECT_FALSE(GridFinder::isPoint({400, 0}, {400, 400}));
  EXPECT_FALSE(GridFinder::isPoint({0, -1}, {400, 400}));
}

// Runs the component step on a binarised picture; returns the mask (with its
// region) or an empty Mat when the step fails.
struct ComponentResult {
  bool found = false;
  cv::Mat mask;
  // In coordinates of the whole work image.
  cv::Rect region;
  cv::Mat progress;
};

ComponentResult extractComponent(const cv::Mat& binarised) {
  // The step may destroy its input, so it works on a copy and the caller's picture can be compared
  // or redrawn afterwards.
  cv::Mat consumed = binarised.clone();
  ComponentResult result;
  result.mask = cv::Mat::zeros(recognition::WORK_SIZE, CV_8UC1);
  result.progress = cv::Mat::zeros(recognition::WORK_SIZE, CV_8UC3);
  // A second header on the same pixels: the step narrows view to the component's region, while
  // result.mask keeps the full size.
  cv::Mat view = result.mask;
  result.found = GridFinder::drawGridComponentFrom(consumed, view, result.progress);
  result.region = GridFinder::getRoiRectFromImage(view);
  return result;
}

// What counts is the area of the bounding rectangle, not the amount of ink: the outline of 201 x
// 200 has only 798 ink pixels but spans 40200 and passes.
TEST(GridFinderComponent, ABoundingRectangleMustExceedFortyThousandPixels) {
  struct Case {
    cv::Rect outline;
    bool found;
  };
  const Case cases[] = {
      {{100, 100, 200, 200}, false},  // exactly 40000
      {{100, 100, 201, 200}, true},
      {{100, 100, 150, 150}, false},
  };
  for (const Case& c : cases) {
    cv::Mat ink = cv::Mat::zeros(recognition::WORK_SIZE, CV_8UC1);
    cv::rectangle(ink, c.outline, cv::Scalar(255), 1);
    const ComponentResult result = extractComponent(ink);
    EXPECT_EQ(result.found, c.found) << c.outline;
    if (c.found) {
      EXPECT_EQ(result.region, c.outline);
    }
  }
}

TEST(GridFinderComponent, KeepsTheGridInkWithoutTheDigitsInItsCells) {
  cv::Mat grid = cv::Mat::zeros(recognition::WORK_SIZE, CV_8UC1);
  for (int i = 0; i <= 9; ++i) {
    cv::line(grid, {60 + 30 * i, 60}, {60 + 30 * i, 330}, cv::Scalar(255), i % 3 == 0 ? 3 : 1);
    cv::line(grid, {60, 60 + 30 * i}, {330, 60 + 30 * i}, cv::Scalar(255), i % 3 == 0 ? 3 : 1);
  }
  // Copied before the digits are drawn, so grid holds exactly the ink that should remain.
  cv::Mat page = grid.clone();
  cv::putText(page, "7", {97, 112}, cv::FONT_HERSHEY_SIMPLEX, 0.8, cv::Scalar(255), 2);
  // Neither digit touches a line, so both are components of their own inside the grid's rectangle.
  cv::rectangle(page, {215, 215}, {222, 228}, cv::Scalar(255),
                cv::FILLED);  // a "digit" with a hole
  cv::rectangle(page, {217, 218}, {219, 224}, cv::Scalar(0), cv::FILLED);

  const ComponentResult result = extractComponent(page);
  ASSERT_TRUE(result.found);
  EXPECT_EQ(result.region, cv::boundingRect(grid));
  // Fails both when a digit pixel remains and when a line pixel is lost.
  EXPECT_EQ(cv::countNonZero(result.mask != grid), 0);
  cv::Mat blue;
  cv::inRange(result.progress, cv::Scalar(255, 50, 50), cv::Scalar(255, 50, 50), blue);
  EXPECT_EQ(cv::countNonZero(blue != grid), 0);
}

TEST(GridFinderComponent, ChoosesTheComponentNearestTheCentre) {
  // A big frame off centre and a smaller one around the centre.
  cv::Mat ink = cv::Mat::zeros(recognition::WORK_SIZE, CV_8UC1);
  // Both frames exceed 40000 pixels: 390 x 150 = 58500 and 210 x 210 = 44100. Their centres lie
  // 120 and 75 pixels from the image centre, so the smaller one must win.
  cv::rectangle(ink, cv::Rect(5, 5, 390, 150), cv::Scalar(255), 1);
  cv::rectangle(ink, cv::Rect(95, 170, 210, 210), cv::Scalar(255), 1);
  EXPECT_EQ(extractComponent(ink).region, cv::Rect(95, 170, 210, 210));

  // Mirror images at equal distance: the one discovered later (right) wins.
  ink.setTo(0);
  // The frames cover columns 20 to 180 and 219 to 379, which mirror each other in an image 400
  // wide.
  cv::rectangle(ink, cv::Rect(20, 50, 161, 300), cv::Scalar(255), 1);
  cv::rectangle(ink, cv::Rect(219, 50, 161, 300), cv::Scalar(255), 1);
  EXPECT_EQ(extractComponent(ink).region, cv::Rect(219, 50, 161, 300));
}

TEST(GridFinderComponent, InkOnTheImageFrameIsBackground) {
  cv::Mat ink = cv::Mat::zeros(recognition::WORK_SIZE, CV_8UC1);
  cv::rectangle(ink, cv::Rect(0, 0, 300, 300), cv::Scalar(255), cv::FILLED);
  const ComponentResult result = extractComponent(ink);
  ASSERT_TRUE(result.found);
  // Row 0 and column 0 are dropped from the filled square, leaving 299 x 299 pixels that start at
  // (1, 1).
  EXPECT_EQ(result.region, cv::Rect(1, 1, 299, 299));
  cv::Mat whole = result.mask;
  GridFinder::removeRoi(whole);
  EXPECT_EQ(cv::countNonZero(whole.row(0)) + cv::countNonZero(whole.col(0)), 0);

  // A frame drawn only on the outermost rows and columns leaves nothing.
  ink.setTo(0);
  cv::rectangle(ink, cv::Rect(0, 0, 400, 400), cv::Scalar(255), 1);
  EXPECT_FALSE(extractComponent(ink).found);
}

}  // namespace
