// Thinning: the deletion tables and what thinning leaves of lines and bands.
#include <gtest/gtest.h>

#include <cmath>
#include <opencv2/imgproc.hpp>
#include <string>

#include "recognition/GridFinder.h"

namespace {

using recognition::GridFinder;
using recognition::PixelNeighbours;

// Turns '#' into 255 and any other character into 0. The width comes from the first row, so there
// must be at least one row and none may be shorter than the first.
cv::Mat fromRows(const std::vector<std::string>& rows) {
  cv::Mat image(static_cast<int>(rows.size()), static_cast<int>(rows[0].size()), CV_8UC1);
  for (int y = 0; y < image.rows; ++y) {
    for (int x = 0; x < image.cols; ++x)
      image.at<unsigned char>(y, x) = rows[y][x] == '#' ? 255 : 0;
  }
  return image;
}

// The inverse of fromRows, except that any nonzero value becomes '#'. Comparing strings lets a
// failed expectation print the picture.
std::vector<std::string> toRows(const cv::Mat& image) {
  std::vector<std::string> rows(image.rows, std::string(image.cols, '.'));
  for (int y = 0; y < image.rows; ++y) {
    for (int x = 0; x < image.cols; ++x) rows[y][x] = image.at<unsigned char>(y, x) ? '#' : '.';
  }
  return rows;
}

TEST(Thinning, NeighbourCodesFollowTheCompassOrder) {
  const cv::Mat image = fromRows({"#..", "..#", ".#."});
  // Position 4 in a three-column image is row 1, column 1. Its ink neighbours are (0, 0), (1, 2)
  // and (2, 1): north-west, east and south.
  const PixelNeighbours centre(image, 4);
  EXPECT_EQ(centre.code, (1 << PixelNeighbours::northWest) | (1 << PixelNeighbours::east) |
                             (1 << PixelNeighbours::south));
  // Neighbours go by linear position: west of (0, 1) is the end of row 0.
  const cv::Mat wrap = fromRows({"..#", "...", "..."});
  // Position 3 is row 1, column 0. One step back is position 2, the '#' that ends row 0.
  EXPECT_TRUE(PixelNeighbours(wrap, 3).flags[PixelNeighbours::west]);
  // Pixel 0: the rows above lie before the buffer; south-west is the end of row 0.
  EXPECT_EQ(PixelNeighbours(wrap, 0).code, 1 << PixelNeighbours::southWest);
  // This constructor unpacks a code without an image. The value has bits 0, 1 and 7 set, and these
  // must come back as the three flags checked next.
  const PixelNeighbours fromCode(0b10000011);
  EXPECT_TRUE(fromCode.flags[PixelNeighbours::northWest] &&
              fromCode.flags[PixelNeighbours::north] && fromCode.flags[PixelNeighbours::west]);
  EXPECT_FALSE(fromCode.flags[PixelNeighbours::east]);
}

// Both tables are indexed by the eight-neighbour code. The first two conditions hold for 84 codes,
// and each table's third condition rejects six of them, which leaves 78.
TEST(Thinning, TablesDifferOnlyByTheirThirdConditions) {
  std::array<bool, 256> left{};
  std::array<bool, 256> right{};
  GridFinder::makeLeftSubfieldTable(left);
  GridFinder::makeRightSubfieldTable(right);
  EXPECT_EQ(std::count(left.begin(), left.end(), true), 78);
  EXPECT_EQ(std::count(right.begin(), right.end(), true), 78);
  int bothFirstConditions = 0;
  for (int code = 0; code < 256; ++code) {
    const PixelNeighbours neighbours(code);
    // The boolean counts as 0 or 1, so the sum is the number of codes that meet both conditions.
    bothFirstConditions += GridFinder::thinG1(neighbours) && GridFinder::thinG2(neighbours);
  }
  EXPECT_EQ(bothFirstConditions, 84);
  for (int code : {56, 120, 184, 185, 248, 249}) {
    EXPECT_FALSE(left[code]) << code;
    EXPECT_TRUE(right[code]) << code;
  }
  // These are the six codes above with each bit moved four places round, a half turn of the
  // neighbourhood: 56 has bits 3, 4 and 5 and becomes 131 with bits 7, 0 and 1.
  for (int code : {131, 135, 139, 143, 155, 159}) {
    EXPECT_FALSE(right[code]) << code;
    EXPECT_TRUE(left[code]) << code;
  }
}

TEST(Thinning, HandCheckedSmallImages) {
  struct Case {
    const char* name;
    std::vector<std::string> before;
    std::vector<std::string> after;
  };
  // Blank pixels surround the ink in each picture, so a neighbour taken by linear position cannot
  // pick up ink from the end of another row. In the staircase the corner pixel can go because its
  // two neighbours already touch diagonally.
  const Case cases[] = {
      // The edge midpoints go in the first subfield; then the corners are
      // line ends and the centre has four crossings.
      {"3x3 block",
       {".....", ".###.", ".###.", ".###.", "....."},
       {".....", ".#.#.", "..#..", ".#.#.", "....."}},
      {"isolated pixel",
       {".....", ".....", "..#..", ".....", "....."},
       {".....", ".....", "..#..", ".....", "....."}},
      {"one-pixel line",
       {".....", ".#...", "..#..", "...#.", "....."},
       {".....", ".#...", "..#..", "...#.", "....."}},
      {"staircase corner",
       {".....", ".....", ".##..", "..#..", "....."},
       {".....", ".....", ".#...", "..#..", "....."}},
      {"empty",
       {".....", ".....", ".....", ".....", "....."},
       {".....", ".....", ".....", ".....", "....."}},
  };
  for (const Case& c : cases) {
    cv::Mat image = fromRows(c.before);
    GridFinder::thinImage(image);
    EXPECT_EQ(toRows(image), c.after) << c.name;
  }
}

TEST(Thinning, WorksOnlyInsideTheRegionOfInterest) {
  cv::Mat image = cv::Mat::zeros(40, 40, CV_8UC1);
  cv::rectangle(image, cv::Rect(5, 5, 30, 6), cv::Scalar(255), cv::FILLED);
  cv::rectangle(image, cv::Rect(5, 25, 30, 6), cv::Scalar(255), cv::FILLED);
  // A clone is needed because assigning a matrix shares its pixels, and the comparison would then
  // see the thinned image on both sides.
  const cv::Mat before = image.clone();
  // The view covers rows 0 to 19 and shares the image's pixels, so thinning it changes the upper
  // band (rows 5 to 10) in place. The lower band starts at row 25, outside the view.
  cv::Mat view = image(cv::Rect(0, 0, 40, 20));
  GridFinder::thinImage(view);
  EXPECT_EQ(cv::countNonZero(image.rowRange(20, 40) != before.rowRange(20, 40)), 0);
  // The band starts with 30 * 6 = 180 pixels. Fewer than 40 can remain only if it was thinned to
  // roughly a single line.
  EXPECT_LT(cv::countNonZero(image.rowRange(0, 20)), 40);
}

// Bands of several widths and angles become one-pixel lines: no 2x2 block of
// ink, one 8-connected piece, and the ends stay where they were.
TEST(Thinning, BandsBecomeOnePixelLinesThatKeepTheirEnds) {
  for (int width = 2; width <= 6; ++width) {
    for (double degrees : {0.0, 17.0, 45.0, 90.0, 120.0}) {
      cv::Mat image = cv::Mat::zeros(200, 200, CV_8UC1);
      const double radians = degrees * M_PI / 180.0;
      const cv::Point2d direction(std::cos(radians), std::sin(radians));
      // The ends lie 70 pixels either side of (100, 100), at (30, 100) and (170, 100) for 0
      // degrees. With at most 3 pixels of half width added, the band stays clear of the image
      // border.
      const cv::Point from(static_cast<int>(std::lround(100 - 70 * direction.x)),
                           static_cast<int>(std::lround(100 - 70 * direction.y)));
      const cv::Point to(static_cast<int>(std::lround(100 + 70 * direction.x)),
                         static_cast<int>(std::lround(100 + 70 * direction.y)));
      // A solid band: a filled rotated rectangle `width` pixels across.
      const cv::Point2d normal(-direction.y, direction.x);
      const double half = width / 2.0;
      // The corners go round the rectangle in order, as the convex fill needs: two on one side,
      // then two on the other in reverse. Swapping the last two would make the outline cross
      // itself.
      std::vector<cv::Point> band;
      for (const cv::Point2d& corner :
           {cv::Point2d(from) + half * normal, cv::Point2d(to) + half * normal,
            cv::Point2d(to) - half * normal, cv::Point2d(from) - half * normal}) {
        band.emplace_back(static_cast<int>(std::lround(corner.x)),
                          static_cast<int>(std::lround(corner.y)));
      }
      cv::fillConvexPoly(image, band, cv::Scalar(255), cv::LINE_8);
      GridFinder::thinImage(image);
      const std::string label = "width " + std::to_string(width) + " at " + std::to_string(degrees);

      // Counts fully inked 2x2 squares. The loops stop one short of the last row and column
      // because each square reaches one pixel right and down.
      int blocks = 0;
      for (int y = 0; y + 1 < image.rows; ++y) {
        for (int x = 0; x + 1 < image.cols; ++x) {
          blocks += image.at<unsigned char>(y, x) && image.at<unsigned char>(y, x + 1) &&
                    image.at<unsigned char>(y + 1, x) && image.at<unsigned char>(y + 1, x + 1);
        }
      }
      EXPECT_EQ(blocks, 0) << label;
      cv::Mat labels;
      // The background counts as a component too, so 2 means exactly one piece of ink.
      // Connectivity 8 lets slanted lines hold together through diagonal steps.
      EXPECT_EQ(cv::connectedComponents(image, labels, 8), 2) << label;
      std::vector<cv::Point> ink;
      cv::findNonZero(image, ink);
      // Larger than any distance in a 200 x 200 image, so if no ink were left the checks below
      // would fail.
      double nearFrom = 1e9;
      double nearTo = 1e9;
      for (const cv::Point& p : ink) {
        nearFrom = std::min(nearFrom, cv::norm(p - from));
        nearTo = std::min(nearTo, cv::norm(p - to));
      }
      // Thinning may wear back the band's blunt end, so the nearest ink is allowed to lie up to
      // one band width from the original end point.
      EXPECT_LE(nearFrom, width) << label;
      EXPECT_LE(nearTo, width) << label;
    }
  }
}

}  // namespace
