// Radon transform, peaks, lines, drawing and intersections.
#include <gtest/gtest.h>

#include <cmath>
#include <opencv2/imgproc.hpp>

#include "recognition/GridFinder.h"
#include "recognition/RecognitionConstants.h"

namespace {

using recognition::GridFinder;
using recognition::Line;

const float kDegree = static_cast<float>(M_PI / 180.0);

cv::Point strongestCell(const cv::Mat& radon, double* value = nullptr) {
  cv::Point at;
  cv::minMaxLoc(radon, nullptr, value, nullptr, &at);
  return at;
}

TEST(Radon, ImageSizeAndTheCellsOfKnownLines) {
  cv::Mat image = cv::Mat::zeros(recognition::WORK_SIZE, CV_8UC1);
  const cv::Mat empty = GridFinder::getRadonTransformOf(image);
  EXPECT_EQ(empty.size(), cv::Size(180, 283));
  EXPECT_EQ(cv::countNonZero(empty), 0);

  struct Case {
    cv::Point from, to;
    cv::Point cell;  // (angle column, rho row)
  };
  const Case cases[] = {
      {{250, 20}, {250, 380}, {0, 116}},   // vertical, rho = 50
      {{20, 100}, {380, 100}, {90, 191}},  // horizontal, rho = -100
      {{200, 50}, {200, 350}, {0, 141}},   // through the centre
  };
  for (const Case& c : cases) {
    image.setTo(0);
    cv::line(image, c.from, c.to, cv::Scalar(255), 1, cv::LINE_8);
    double value = 0.0;
    const cv::Point at = strongestCell(GridFinder::getRadonTransformOf(image), &value);
    EXPECT_EQ(at, c.cell) << c.from << c.to;
    EXPECT_GE(value, 254.0);
  }
}

TEST(Radon, OnePixelFallsInOneRowPerAngle) {
  cv::Mat image = cv::Mat::zeros(recognition::WORK_SIZE, CV_8UC1);
  image.at<unsigned char>(200, 200) = 1;  // the centre: rho 0 at every angle
  const cv::Mat radon = GridFinder::getRadonTransformOf(image);
  EXPECT_EQ(cv::countNonZero(radon.row(141) == 255), 180);
  EXPECT_EQ(cv::countNonZero(radon), 180);

  // One pixel left of the centre: r = trunc(141.5 + 0.5 cos k) is 142 at
  // k = 0 (exactly 142.0) and 141 at every other angle (141.9999 at k = 1).
  image.setTo(0);
  image.at<unsigned char>(200, 199) = 1;
  const cv::Mat shifted = GridFinder::getRadonTransformOf(image);
  EXPECT_EQ(shifted.at<unsigned char>(142, 0), 255);
  EXPECT_EQ(cv::countNonZero(shifted.row(141)), 179);
  EXPECT_EQ(shifted.at<unsigned char>(141, 0), 0);
}

TEST(Radon, ScalesByTheSinglePrecisionFactorEvenWhenTheMaximumMisses255) {
  // 101 pixels on the centre column all land in cell (0, 141); 101 * (255 / 101)
  // is 254.99998 in single precision and truncates to 254.
  cv::Mat image = cv::Mat::zeros(recognition::WORK_SIZE, CV_8UC1);
  cv::line(image, {200, 150}, {200, 250}, cv::Scalar(255), 1, cv::LINE_8);
  const cv::Mat radon = GridFinder::getRadonTransformOf(image);
  EXPECT_EQ(radon.at<unsigned char>(141, 0), 254);
}

TEST(Radon, OnlyTheRegionOfInterestCounts) {
  cv::Mat image = cv::Mat::zeros(recognition::WORK_SIZE, CV_8UC1);
  cv::line(image, {250, 20}, {250, 380}, cv::Scalar(255), 1);
  cv::line(image, {20, 100}, {380, 100}, cv::Scalar(255), 1);
  // The region holds the vertical line only, in the whole image's coordinates.
  const cv::Mat view = image(cv::Rect(240, 150, 20, 200));
  EXPECT_EQ(strongestCell(GridFinder::getRadonTransformOf(view)), cv::Point(0, 116));
}

TEST(Peaks, ThresholdWindowAndInPlaceScan) {
  struct Pixel {
    int x, y, value;
  };
  struct Case {
    const char* name;
    std::vector<Pixel> before;
    std::vector<Pixel> survivors;
  };
  const Case cases[] = {
      {"threshold", {{10, 10, 69}, {50, 50, 70}}, {{50, 50, 70}}},
      {"greater within 4", {{10, 10, 100}, {14, 14, 101}}, {{14, 14, 101}}},
      {"greater 5 away", {{10, 10, 100}, {15, 10, 101}}, {{10, 10, 100}, {15, 10, 101}}},
      {"equal plateau", {{10, 10, 90}, {12, 11, 90}}, {{10, 10, 90}, {12, 11, 90}}},
      // At the top and bottom rows only the window's part inside the image counts.
      {"top and bottom rows",
       {{90, 0, 80}, {90, 282, 75}, {93, 3, 79}},
       {{90, 0, 80}, {90, 282, 75}}},
      // Angles wrap: (179, 282 - r) is the line of (0, r) with rho negated, so
      // the window's columns across the wrap are read with their rows mirrored.
      {"across the wrap", {{0, 60, 120}, {179, 222, 100}}, {{0, 60, 120}}},
      {"across the wrap, stronger at 178", {{2, 60, 100}, {178, 224, 120}}, {{178, 224, 120}}},
      {"corners across the wrap", {{0, 0, 80}, {179, 282, 75}, {3, 3, 79}}, {{0, 0, 80}}},
      // Unmirrored the same rows are distant lines: both stay.
      {"same row at 0 and 179", {{0, 60, 120}, {179, 60, 100}}, {{0, 60, 120}, {179, 60, 100}}},
      {"same row at 1 and 178", {{178, 230, 100}, {1, 230, 120}}, {{178, 230, 100}, {1, 230, 120}}},
      // Row 14 is judged after row 10 was cleared by row 6: it survives.
      {"in place", {{10, 6, 160}, {10, 10, 150}, {10, 14, 140}}, {{10, 6, 160}, {10, 14, 140}}},
  };
  for (const Case& c : cases) {
    cv::Mat radon = cv::Mat::zeros(283, 180, CV_8UC1);
    for (const Pixel& p : c.before)
      radon.at<unsigned char>(p.y, p.x) = static_cast<unsigned char>(p.value);
    GridFinder::getPeaksFrom(radon);
    cv::Mat expected = cv::Mat::zeros(283, 180, CV_8UC1);
    for (const Pixel& p : c.survivors)
      expected.at<unsigned char>(p.y, p.x) = static_cast<unsigned char>(p.value);
    EXPECT_EQ(cv::countNonZero(radon != expected), 0) << c.name;
  }
}

TEST(RadonLines, OneLinePerNonzeroCellInScanOrder) {
  cv::Mat radon = cv::Mat::zeros(283, 180, CV_8UC1);
  radon.at<unsigned char>(191, 90) = 200;
  radon.at<unsigned char>(116, 0) = 255;
  radon.at<unsigned char>(116, 7) = 90;
  const std::vector<Line> lines = GridFinder::getRadonLinesFrom(radon);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].rho, 50.0f);
  EXPECT_EQ(lines[0].theta, 0.0f);
  EXPECT_EQ(lines[1].rho, 50.0f);
  EXPECT_EQ(lines[1].theta, 7.0f * kDegree);
  EXPECT_EQ(lines[2].rho, -100.0f);
  EXPECT_EQ(lines[2].theta, 90.0f * kDegree);
  EXPECT_TRUE(GridFinder::getRadonLinesFrom(cv::Mat::zeros(283, 180, CV_8UC1)).empty());
}

// The library's line of thickness 3 covers five pixels across an axis-aligned
// line; what matters is where it lies.
TEST(RadonLines, DrawsARedLineAlongRhoAndTheta) {
  cv::Mat picture = cv::Mat::zeros(recognition::WORK_SIZE, CV_8UC3);
  GridFinder::drawRadonLines({Line(50.0f, 0.0f), Line(-100.0f, 90.0f * kDegree)}, picture);
  const cv::Vec3b red(0, 0, 255);
  for (int y : {0, 37, 399}) {
    EXPECT_EQ(picture.at<cv::Vec3b>(y, 249), red);
    EXPECT_EQ(picture.at<cv::Vec3b>(y, 250), red);
    EXPECT_EQ(picture.at<cv::Vec3b>(y, 251), red);
    EXPECT_EQ(picture.at<cv::Vec3b>(y, 253), cv::Vec3b());
    EXPECT_EQ(picture.at<cv::Vec3b>(y, 247), cv::Vec3b());
  }
  for (int x : {0, 130, 399}) {
    EXPECT_EQ(picture.at<cv::Vec3b>(100, x), red);
    EXPECT_EQ(picture.at<cv::Vec3b>(96, x), cv::Vec3b());
    EXPECT_EQ(picture.at<cv::Vec3b>(104, x), cv::Vec3b());
  }
}

TEST(RadonLines, IntersectionsOfKnownLines) {
  const cv::Size size = recognition::WORK_SIZE;
  const Line vertical(50.0f, 0.0f);
  const Line horizontal(-100.0f, 90.0f * kDegree);
  EXPECT_EQ(vertical.findIntersection(horizontal, size), cv::Point(250, 100));
  EXPECT_EQ(horizontal.findIntersection(vertical, size), cv::Point(250, 100));
  EXPECT_EQ(vertical.findIntersection(Line(-30.0f, 0.0f), size), cv::Point(-1, -1));
  // 45 degrees through the centre meets the vertical at (250, 150).
  EXPECT_EQ(vertical.findIntersection(Line(0.0f, 45.0f * kDegree), size), cv::Point(250, 150));
  // x = -0.6 truncates to 0 and is kept; y = 200 - 0.0000088 (cos of 90
  // degrees in single precision is -4.4e-8) truncates to 199.
  const std::vector<cv::Point> edge =
      GridFinder::getAllIntersectionsFrom({Line(-200.6f, 0.0f), Line(0.0f, 90.0f * kDegree)}, size);
  EXPECT_EQ(edge, std::vector<cv::Point>({cv::Point(0, 199)}));
  // Nearly parallel lines cross far outside and are dropped.
  EXPECT_TRUE(
      GridFinder::getAllIntersectionsFrom({Line(10.0f, 0.0f), Line(-10.0f, 1e-7f)}, size).empty());
}

TEST(RadonLines, AllIntersectionsInPairOrderInsideTheArea) {
  const std::vector<Line> lines = {Line(-100.0f, 0.0f), Line(100.0f, 0.0f),
                                   Line(-50.0f, 90.0f * kDegree), Line(150.0f, 90.0f * kDegree),
                                   Line(190.0f, 45.0f * kDegree)};
  const std::vector<cv::Point> points =
      GridFinder::getAllIntersectionsFrom(lines, recognition::WORK_SIZE);
  // (0,1) parallel; (0,2) (0,3) (0,4); (1,2) (1,3) (1,4); (2,3) parallel; (2,4) (3,4).
  std::vector<cv::Point> expected;
  for (size_t i = 0; i < lines.size(); ++i) {
    for (size_t j = i + 1; j < lines.size(); ++j) {
      const cv::Point p = lines[i].findIntersection(lines[j], recognition::WORK_SIZE);
      if (p.x >= 0 && p.x < 400 && p.y >= 0 && p.y < 400) expected.push_back(p);
    }
  }
  EXPECT_EQ(points, expected);
  EXPECT_EQ(points[0], cv::Point(100, 149));  // 149.999996
  EXPECT_EQ(points[1], cv::Point(100, 349));
  EXPECT_LE(points.size(), lines.size() * (lines.size() - 1) / 2);
}

}  // namespace
