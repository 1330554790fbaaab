// Convex hull outline, the four corners, Douglas-Peucker and rectification.
#include <gtest/gtest.h>

#include <cmath>
#include <opencv2/imgproc.hpp>
#include <string>

#include "platform/foundation/Log.h"
#include "recognition/GridFinder.h"
#include "recognition/RecognitionConstants.h"

namespace {

using recognition::GridFinder;

// Crossings of a 10x10 lattice of lines through a square of `side` around
// (cx, cy), turned by `degrees` (clockwise on the screen).
std::vector<cv::Point> lattice(double cx, double cy, double side, double degrees) {
  const double radians = degrees * M_PI / 180.0;
  std::vector<cv::Point> points;
  for (int i = 0; i <= 9; ++i) {
    for (int j = 0; j <= 9; ++j) {
      const double u = (i / 9.0 - 0.5) * side;
      const double v = (j / 9.0 - 0.5) * side;
      points.emplace_back(static_cast<int>(cx + u * std::cos(radians) - v * std::sin(radians)),
                          static_cast<int>(cy + u * std::sin(radians) + v * std::cos(radians)));
    }
  }
  return points;
}

std::deque<cv::Point2f> cornersOf(const std::vector<cv::Point>& points,
                                  cv::Mat* progress = nullptr) {
  cv::Mat hull = cv::Mat::zeros(recognition::WORK_SIZE, CV_8UC1);
  GridFinder::drawConvexHullFrom(points, hull);
  cv::Mat picture(recognition::WORK_SIZE, CV_8UC3, cv::Scalar(10, 20, 30));
  std::deque<cv::Point2f> corners = GridFinder::simplifyHull(hull, picture);
  if (progress != nullptr) *progress = picture;
  return corners;
}

TEST(Corners, SquareGridsComeTopLeftFirstAndClockwise) {
  for (double degrees : {0.0, 10.0, -10.0, 30.0, -30.0}) {
    const std::vector<cv::Point> points = lattice(200, 200, 280, degrees);
    const std::deque<cv::Point2f> corners = cornersOf(points);
    ASSERT_EQ(corners.size(), 4u) << degrees;
    // The extreme lattice points: (i, j) = (0, 0), (9, 0), (9, 9), (0, 9).
    const cv::Point expected[4] = {points[0], points[90], points[99], points[9]};
    for (int k = 0; k < 4; ++k) {
      EXPECT_LE(cv::norm(cv::Point2f(expected[k]) - corners[k]), 1.5) << degrees << " corner " << k;
    }
  }
}

TEST(Corners, AnAxisAlignedOutlineNeedsNoRotation) {
  // The inner border of the outline starts at (80, 81), left of the first
  // inside pixel, and cuts each corner pixel diagonally.
  const std::deque<cv::Point2f> corners =
      cornersOf({{80, 80}, {320, 80}, {320, 320}, {80, 320}, {200, 200}});
  const std::deque<cv::Point2f> expected = {{80, 81}, {319, 80}, {320, 319}, {81, 320}};
  EXPECT_EQ(corners, expected);
}

TEST(Corners, OnlyTheFirstFourVerticesOfALargerPolygonAreUsed) {
  const std::vector<cv::Point> pentagon = {{200, 20}, {380, 150}, {310, 370}, {90, 370}, {20, 150}};
  const std::deque<cv::Point2f> corners = cornersOf(pentagon);
  ASSERT_EQ(corners.size(), 4u);
  // Top, right, bottom right, bottom left; the left vertex is not used.
  EXPECT_LE(cv::norm(corners[0] - cv::Point2f(200, 21)), 1.5);
  EXPECT_LE(cv::norm(corners[1] - cv::Point2f(379, 150)), 1.5);
  EXPECT_LE(cv::norm(corners[2] - cv::Point2f(310, 369)), 1.5);
  EXPECT_LE(cv::norm(corners[3] - cv::Point2f(90, 369)), 1.5);
}

TEST(Corners, ThePolygonStartsInsideAtTheTopAndRunsClockwise) {
  // A diamond: its top vertex comes first, and no rotation applies
  // (200 + 60 is not above 60 + 200).
  const std::deque<cv::Point2f> corners = cornersOf({{200, 60}, {340, 200}, {200, 340}, {60, 200}});
  ASSERT_EQ(corners.size(), 4u);
  EXPECT_LE(cv::norm(corners[0] - cv::Point2f(200, 61)), 1.5);
  EXPECT_LE(cv::norm(corners[1] - cv::Point2f(339, 200)), 1.5);
  EXPECT_LE(cv::norm(corners[2] - cv::Point2f(200, 339)), 1.5);
  EXPECT_LE(cv::norm(corners[3] - cv::Point2f(61, 200)), 1.5);
}

TEST(Corners, SmallOrDegenerateHullsGiveFewerThanFourCorners) {
  struct Case {
    const char* name;
    std::vector<cv::Point> points;
    size_t corners;
  };
  const Case cases[] = {
      {"within 100 pixels", lattice(200, 200, 70, 0.0), 1},
      {"a triangle", {{50, 50}, {350, 60}, {200, 350}, {200, 100}, {210, 120}}, 3},
  };
  for (const Case& c : cases) {
    cv::Mat progress;
    const std::deque<cv::Point2f> corners = cornersOf(c.points, &progress);
    EXPECT_EQ(corners.size(), c.corners) << c.name;
    cv::Mat output(recognition::FINAL_SIZE, CV_8UC1, cv::Scalar(77));
    std::vector<std::string> lines;
    platform::LogSink previous =
        platform::setLogSink([&](const std::string& line) { lines.push_back(line); });
    EXPECT_FALSE(
        GridFinder::rectifyImage(cv::Mat::zeros(recognition::WORK_SIZE, CV_8UC1), output, corners));
    platform::setLogSink(previous);
    EXPECT_EQ(lines, std::vector<std::string>({"Error! Grid hull not a quadrilateral!"})) << c.name;
    EXPECT_EQ(cv::countNonZero(output != 77), 0) << c.name;
  }
}

TEST(Corners, AnOutlineAlongTheImageFrameStaysClosed) {
  // The frame is no background for the hull: its inner border still starts
  // at the top left and runs clockwise.
  struct Case {
    const char* name;
    std::vector<cv::Point> points;
    std::deque<cv::Point2f> corners;
  };
  const Case cases[] = {
      {"top edge on row 0",
       {{60, 0}, {340, 0}, {340, 300}, {60, 300}, {200, 150}},
       {{60, 1}, {339, 0}, {340, 299}, {61, 300}}},
      {"left edge on column 0",
       {{0, 50}, {300, 50}, {300, 350}, {0, 350}},
       {{0, 51}, {299, 50}, {300, 349}, {1, 350}}},
      {"the whole frame",
       {{0, 0}, {399, 0}, {399, 399}, {0, 399}, {100, 100}},
       {{0, 1}, {398, 0}, {399, 398}, {1, 399}}},
  };
  for (const Case& c : cases) {
    cv::Mat progress;
    const std::deque<cv::Point2f> corners = cornersOf(c.points, &progress);
    ASSERT_EQ(corners.size(), 4u) << c.name;
    for (int k = 0; k < 4; ++k) {
      EXPECT_LE(cv::norm(corners[k] - c.corners[k]), 1.5) << c.name << " corner " << k;
    }
    // Inside the corners the picture is kept.
    EXPECT_EQ(progress.at<cv::Vec3b>(200, 200), cv::Vec3b(10, 20, 30)) << c.name;
  }
}

TEST(Corners, ProgressPictureIsBlackOutsideThePolygonOnly) {
  cv::Mat progress;
  const std::deque<cv::Point2f> corners =
      cornersOf({{80, 80}, {320, 80}, {320, 320}, {80, 320}}, &progress);
  ASSERT_EQ(corners.size(), 4u);
  int wrong = 0;
  for (int y = 0; y < 400; ++y) {
    for (int x = 0; x < 400; ++x) {
      const bool inside = x >= 81 && x <= 319 && y >= 81 && y <= 319;
      const bool outside = x < 80 || x > 320 || y < 80 || y > 320;
      const cv::Vec3b pixel = progress.at<cv::Vec3b>(y, x);
      if (inside) wrong += pixel != cv::Vec3b(10, 20, 30);
      if (outside) wrong += pixel != cv::Vec3b(0, 0, 0);
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST(DouglasPeucker, HandCheckedBorders) {
  struct Case {
    const char* name;
    std::vector<cv::Point> border;
    std::vector<cv::Point> polygon;
  };
  const Case cases[] = {
      {"empty", {}, {}},
      {"one point", {{5, 5}}, {{5, 5}}},
      {"within epsilon", {{0, 0}, {60, 0}, {60, 60}, {0, 60}}, {{0, 0}}},
      {"rectangle",
       {{0, 0}, {300, 0}, {300, 200}, {0, 200}},
       {{0, 0}, {300, 0}, {300, 200}, {0, 200}}},
      {"points near an edge",
       {{0, 0}, {150, 30}, {300, 0}, {300, 200}, {150, 170}, {0, 200}},
       {{0, 0}, {300, 0}, {300, 200}, {0, 200}}},
      // Passes from (150, 0): farthest (10, 200) (first of a tie), then
      // (290, 0), then (10, 200) again; the polygon starts at (290, 0) and
      // the side midpoints lie within 100 pixels of their chords.
      {"starts at a far point",
       {{150, 0}, {10, 0}, {0, 100}, {10, 200}, {290, 200}, {300, 100}, {290, 0}},
       {{290, 0}, {10, 0}, {10, 200}, {290, 200}}},
      {"pentagon keeps five",
       {{200, 0}, {390, 140}, {320, 380}, {80, 380}, {10, 140}},
       {{200, 0}, {390, 140}, {320, 380}, {80, 380}, {10, 140}}},
      // Reduction (63,328) (128,210) (268,306) (152,182) (305,45); the final
      // pass drops (63,328), keeps the next two and drops (305,45), which lies
      // near the line from (152,182) to (128,210); it has then gone once
      // around, so (152,182) is not tested again.
      {"final pass goes once around",
       {{128, 210}, {268, 306}, {152, 182}, {202, 39}, {305, 45}, {63, 328}},
       {{128, 210}, {268, 306}, {152, 182}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GridFinder::reduceClosedBorder(c.border, 100.0), c.polygon) << c.name;
  }
}

TEST(Rectify, MapsTheCornersOntoTheOutputsOuterCorners) {
  // Source value (x + y) / 4, so the expected output is known everywhere.
  cv::Mat source(recognition::WORK_SIZE, CV_8UC1);
  for (int y = 0; y < 400; ++y) {
    for (int x = 0; x < 400; ++x)
      source.at<unsigned char>(y, x) = static_cast<unsigned char>((x + y) / 4);
  }
  const std::deque<cv::Point2f> quad = {{40, 40}, {360, 40}, {360, 360}, {40, 360}};
  const cv::Mat matrix = GridFinder::create2DMatrix(quad);
  EXPECT_EQ(matrix.size(), cv::Size(2, 4));
  EXPECT_EQ(matrix.at<float>(2, 0), 360.0f);
  EXPECT_EQ(matrix.at<float>(3, 1), 360.0f);

  cv::Mat output(recognition::FINAL_SIZE, CV_8UC1, cv::Scalar(0));
  ASSERT_TRUE(GridFinder::rectifyImage(source, output, quad));
  double smallest = 0.0;
  double largest = 0.0;
  cv::minMaxLoc(output, &smallest, &largest);
  EXPECT_EQ(smallest, 0.0);
  EXPECT_EQ(largest, 255.0);
  // Output (u, v) samples the source at 40 + u * 320 / 495: darkest at the
  // top left, brightest at the bottom right, equal along anti-diagonals.
  EXPECT_EQ(output.at<unsigned char>(0, 0), 0);
  EXPECT_GE(output.at<unsigned char>(494, 494), 250);
  EXPECT_NEAR(output.at<unsigned char>(100, 300), output.at<unsigned char>(300, 100), 1);
  EXPECT_NEAR(output.at<unsigned char>(247, 247), 128, 4);
}

TEST(Rectify, AKnownPerspectiveIsUndone) {
  // A dark dot at the source point that the quad maps to the output centre.
  const std::deque<cv::Point2f> quad = {{70, 40}, {330, 60}, {380, 350}, {20, 330}};
  const std::vector<cv::Point2f> from(quad.begin(), quad.end());
  const std::vector<cv::Point2f> to = {{0, 0}, {495, 0}, {495, 495}, {0, 495}};
  const cv::Mat map = cv::getPerspectiveTransform(to, from);
  std::vector<cv::Point2f> centre;
  cv::perspectiveTransform(std::vector<cv::Point2f>{{247.5f, 247.5f}, {55.0f, 440.0f}}, centre,
                           map);
  cv::Mat source(recognition::WORK_SIZE, CV_8UC1, cv::Scalar(200));
  cv::circle(source, cv::Point(cvRound(centre[0].x), cvRound(centre[0].y)), 3, cv::Scalar(0),
             cv::FILLED);
  cv::circle(source, cv::Point(cvRound(centre[1].x), cvRound(centre[1].y)), 3, cv::Scalar(0),
             cv::FILLED);
  cv::Mat output(recognition::FINAL_SIZE, CV_8UC1);
  ASSERT_TRUE(GridFinder::rectifyImage(source, output, quad));
  EXPECT_EQ(output.at<unsigned char>(247, 247), 0);
  EXPECT_EQ(output.at<unsigned char>(440, 55), 0);
  EXPECT_EQ(output.at<unsigned char>(100, 100), 255);
}

TEST(Rectify, UniformOrDegenerateInputStillSucceeds) {
  const cv::Mat grey(recognition::WORK_SIZE, CV_8UC1, cv::Scalar(140));
  cv::Mat output(recognition::FINAL_SIZE, CV_8UC1, cv::Scalar(9));
  ASSERT_TRUE(GridFinder::rectifyImage(grey, output, {{50, 50}, {350, 50}, {350, 350}, {50, 350}}));
  EXPECT_EQ(cv::countNonZero(output), 0);
  // Coincident and collinear corners: no usable map, still an output.
  cv::Mat noise(recognition::WORK_SIZE, CV_8UC1);
  cv::RNG(3).fill(noise, cv::RNG::UNIFORM, 0, 256);
  EXPECT_TRUE(
      GridFinder::rectifyImage(noise, output, {{100, 100}, {100, 100}, {100, 100}, {100, 100}}));
  EXPECT_TRUE(
      GridFinder::rectifyImage(noise, output, {{10, 10}, {100, 100}, {200, 200}, {300, 300}}));
  EXPECT_EQ(output.size(), recognition::FINAL_SIZE);
}

}  // namespace
