// The whole search: synthetic photos, the progress images, the log and the
// failures on bad input.
#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>
#include <string>
#include <vector>

#include "platform/foundation/Invocation.h"
#include "platform/foundation/Log.h"
#include "recognition/GridFinder.h"
#include "recognition/RecognitionConstants.h"
#include "tests/recognition/GridTestPhotos.h"

namespace {

using recognition::FINAL_SIZE;
using recognition::GridFinder;
using recognition::WORK_SIZE;

// Records every image shown (a copy, as the capture screen copies it) and
// every log line of one search.
struct SearchRecord {
  bool found = false;
  std::vector<cv::Mat> shown;
  std::vector<std::string> log;
  std::deque<cv::Point2f> corners;
  // Filled with 77 before the search, so a test can tell whether the finder wrote to it.
  cv::Mat output;
};

// Runs one search with a progress receiver and a log sink that both write into the local record.
// onShow, if given, gets the number of images shown so far, counted from 1.
SearchRecord runSearch(const cv::Mat& photo, std::function<void(int)> onShow = nullptr) {
  SearchRecord record;
  platform::Invocation progress = platform::Invocation::forOperation<cv::Mat>([&](cv::Mat* image) {
    // Copying a cv::Mat only copies its header, so without clone() later drawing into the same
    // buffer would change the images already recorded.
    record.shown.push_back(image->clone());
    // Called after the image is stored, so an onShow that throws on image 3 still leaves three
    // images in the record.
    if (onShow) onShow(static_cast<int>(record.shown.size()));
  });
  platform::LogSink previous =
      platform::setLogSink([&](const std::string& line) { record.log.push_back(line); });
  record.output = cv::Mat(FINAL_SIZE, CV_8UC1, cv::Scalar(77));
  {
    // The finder gets a pointer to progress, which therefore has to outlive it; the inner block
    // ends the finder first.
    GridFinder finder(&progress);
    record.found = finder.findGridInCVImg(photo, record.output);
    // Taken while the finder still exists; the corners are in pixels of the work image.
    record.corners = finder.foundCorners();
  }
  // The sink refers to the local record, so the previous one must be back before this function
  // returns.
  platform::setLogSink(previous);
  return record;
}

// Grid lines of a rectified grid: for each of the ten line positions 55 i,
// the darkest column (or row) within 6 pixels is much darker than the cells.
void expectGridLinesInPlace(const cv::Mat& rectified, const std::string& label) {
  for (int axis = 0; axis < 2; ++axis) {
    cv::Mat profile;
    // Axis 0 averages down the columns and gives one mean per column; axis 1 gives one mean per
    // row.
    cv::reduce(rectified, profile, axis == 0 ? 0 : 1, cv::REDUCE_AVG, CV_64F);
    // The row means come as a single column; as a single row, both cases can be read with at(i).
    profile = profile.reshape(1, 1);
    auto at = [&](int i) { return profile.at<double>(0, std::clamp(i, 0, 494)); };
    double paper = 0.0;
    for (int cell = 0; cell < 9; ++cell) {
      // Offsets 15 to 40 are 26 samples per cell, at least 15 pixels from the nearest line
      // position. Dividing by 9 * 26 makes paper the mean of all 234 samples.
      for (int d = 15; d <= 40; ++d) paper += at(55 * cell + d) / (9 * 26);
    }
    for (int line = 0; line <= 9; ++line) {
      double darkest = 255.0;
      for (int d = -6; d <= 6; ++d) darkest = std::min(darkest, at(55 * line + d));
      // The limit is relative to the paper: with a mean of 240, some position near the line must
      // be darker than 192.
      EXPECT_LT(darkest, 0.8 * paper) << label << (axis == 0 ? " column " : " row ") << 55 * line;
    }
  }
}

// A square grid of side 320 around the centre, turned by `degrees` clockwise.
std::array<cv::Point2f, 4> turnedSquare(double degrees) {
  const double radians = degrees * M_PI / 180.0;
  std::array<cv::Point2f, 4> corners;
  // Top left, top right, bottom right, bottom left: the order photographGrid expects.
  const cv::Point2d offsets[4] = {{-160, -160}, {160, -160}, {160, 160}, {-160, 160}};
  for (int k = 0; k < 4; ++k) {
    // Rotation about (200, 200). As y points down, a positive angle turns clockwise: at 10 degrees
    // the top left corner moves from (40, 40) to about (70.2, 14.6).
    corners[k] = cv::Point2f(static_cast<float>(200 + offsets[k].x * std::cos(radians) -
                                                offsets[k].y * std::sin(radians)),
                             static_cast<float>(200 + offsets[k].x * std::sin(radians) +
                                                offsets[k].y * std::cos(radians)));
  }
  return corners;
}

TEST(GridFinderSearch, StraightensSyntheticPhotos) {
  struct Case {
    const char* name;
    std::array<cv::Point2f, 4> corners;
  };
  const Case cases[] = {
      // Exactly upright grid lines peak at both 0 and 179 degrees (the peak
      // window does not wrap), which can exceed 30 lines; photos are never
      // that straight, so the cases start at a small turn.
      {"turned 2 degrees", turnedSquare(2.0)},
      {"turned 10 degrees clockwise", turnedSquare(10.0)},
      {"turned 10 degrees counter-clockwise", turnedSquare(-10.0)},
      {"perspective", {{{90, 50}, {320, 60}, {380, 370}, {20, 360}}}},
  };
  // Each case gets its own digits and noise, yet the same ones on every run.
  unsigned seed = 11;
  for (const Case& c : cases) {
    const gridtest::SyntheticPhoto photo = gridtest::photographGrid(c.corners, seed++);
    const SearchRecord record = runSearch(photo.work);
    ASSERT_TRUE(record.found) << c.name;
    // Stops the test here, because the loop below indexes four corners.
    ASSERT_EQ(record.corners.size(), 4u) << c.name;
    for (int k = 0; k < 4; ++k) {
      // Corners are compared index by index, so the right points in another order fail too. Five
      // pixels are about 1.6% of a side of 320.
      EXPECT_LE(cv::norm(record.corners[k] - c.corners[k]), 5.0) << c.name << " corner " << k;
    }
    expectGridLinesInPlace(record.output, c.name);
  }
}

TEST(GridFinderSearch, ShowsSixImagesAndLogsEveryStep) {
  const gridtest::SyntheticPhoto photo = gridtest::photographGrid(turnedSquare(3.0), 3);
  const SearchRecord record = runSearch(photo.work);
  ASSERT_TRUE(record.found);
  ASSERT_EQ(record.shown.size(), 6u);
  const int types[6] = {CV_8UC3, CV_8UC1, CV_8UC3, CV_8UC3, CV_8UC3, CV_8UC1};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(record.shown[i].type(), types[i]) << "image " << i + 1;
    // The first five images have the work size; the last is the rectified grid in its final size.
    EXPECT_EQ(record.shown[i].size(), i == 5 ? FINAL_SIZE : WORK_SIZE) << "image " << i + 1;
  }
  // countNonZero takes one channel only, so the colour images are reshaped to compare channel by
  // channel.
  EXPECT_EQ(cv::countNonZero(record.shown[0].reshape(1) != photo.work.reshape(1)), 0);
  EXPECT_EQ(cv::countNonZero(record.shown[5] != record.output), 0);
  // The component in blue, the lines in red, the photo masked outside the corners.
  cv::Mat blue;
  // Equal lower and upper bounds select exactly one colour.
  cv::inRange(record.shown[2], cv::Scalar(255, 50, 50), cv::Scalar(255, 50, 50), blue);
  EXPECT_GT(cv::countNonZero(blue), 2000);
  cv::Mat red;
  cv::inRange(record.shown[3], cv::Scalar(0, 0, 255), cv::Scalar(0, 0, 255), red);
  EXPECT_GT(cv::countNonZero(red), 2000);
  // With a turn of 3 degrees the top left corner lies near (49, 32), so (5, 5) is outside the grid
  // and must be black, while the centre keeps the photo's colour.
  EXPECT_EQ(record.shown[4].at<cv::Vec3b>(5, 5), cv::Vec3b(0, 0, 0));
  EXPECT_EQ(record.shown[4].at<cv::Vec3b>(200, 200), photo.work.at<cv::Vec3b>(200, 200));

  const std::vector<std::string> expected = {"Starting Grid Finder\n",
                                             "Resized\n",
                                             "Preprocessed Image\n",
                                             "Extracted Grid Component\n",
                                             "Thinned Image\n",
                                             "Radon Transformed\n",
                                             "Got Peaks\n",
                                             "Found Lines\n",
                                             "Radon Lines Drawn\n",
                                             "Intersections Computed\n",
                                             "Convex Hull Built\n",
                                             "Simplified Hull Simplified\n"};
  // Comparing whole vectors also catches repeated, extra or reordered lines.
  EXPECT_EQ(record.log, expected);
}

cv::Mat uniform(int value) { return cv::Mat(WORK_SIZE, CV_8UC3, cv::Scalar(value, value, value)); }

TEST(GridFinderSearch, BadPhotosAnswerNoAndLeaveTheOutputAlone) {
  cv::Mat noise(WORK_SIZE, CV_8UC3);
  cv::RNG(9).fill(noise, cv::RNG::UNIFORM, 0, 256);
  cv::Mat tiny(6, 8, CV_8UC3);
  cv::RNG(4).fill(tiny, cv::RNG::UNIFORM, 0, 256);
  // The grid is 4000 - 2 * 1700 = 600 pixels wide and shrinks tenfold to about 60 in the work
  // image. Its 60 x 60 = 3600 pixels are far below the 40000 that a component's bounding rectangle
  // must exceed.
  cv::Mat huge = gridtest::drawPrintedGrid(4000, 1700, 1);  // a small grid in a huge page
  cv::Mat smallGrid =
      gridtest::photographGrid({{{170, 170}, {230, 170}, {230, 230}, {170, 230}}}, 5).work;
  struct Case {
    const char* name;
    cv::Mat photo;
    size_t shown;  // images shown before the failure
  };
  const Case cases[] = {
      {"white", uniform(255), 2},
      {"grey", uniform(128), 2},
      {"black", uniform(0), 0},
      {"noise", noise, 0},
      {"tiny photo", gridtest::drawIntoWorkSize(tiny), 0},
      {"huge photo", gridtest::drawIntoWorkSize(huge), 2},
      {"grid too small", smallGrid, 2},
  };
  for (const Case& c : cases) {
    const SearchRecord record = runSearch(c.photo);
    EXPECT_FALSE(record.found) << c.name;
    EXPECT_EQ(cv::countNonZero(record.output != 77), 0) << c.name;
    // Zero in the table leaves the count open; it does not claim that no image is shown. The limit
    // of fewer than six holds for all cases.
    if (c.shown > 0) {
      EXPECT_EQ(record.shown.size(), c.shown) << c.name;
    }
    EXPECT_LT(record.shown.size(), 6u) << c.name;
  }
}

TEST(GridFinderSearch, RejectsImagesOfTheWrongKind) {
  struct Case {
    const char* name;
    cv::Mat photo;
    cv::Mat output;
  };
  const Case cases[] = {
      {"grey photo", cv::Mat(WORK_SIZE, CV_8UC1, cv::Scalar(0)), cv::Mat(FINAL_SIZE, CV_8UC1)},
      {"photo not drawn into the work size", cv::Mat(300, 400, CV_8UC3, cv::Scalar(0)),
       cv::Mat(FINAL_SIZE, CV_8UC1)},
      {"empty photo", cv::Mat(), cv::Mat(FINAL_SIZE, CV_8UC1)},
      {"colour output", uniform(200), cv::Mat(FINAL_SIZE, CV_8UC3)},
      {"no output", uniform(200), cv::Mat()},
  };
  // Taken by value because the table is const and the finder needs an output it may write to.
  for (Case c : cases) {
    std::vector<std::string> log;
    platform::LogSink previous =
        platform::setLogSink([&](const std::string& line) { log.push_back(line); });
    GridFinder finder(nullptr);
    EXPECT_FALSE(finder.findGridInCVImg(c.photo, c.output)) << c.name;
    platform::setLogSink(previous);
    // A full search logs twelve lines, so a single one shows that the input was turned down before
    // the steps ran.
    EXPECT_EQ(log.size(), 1u) << c.name;
  }
}

TEST(GridFinderSearch, AnImagingErrorEndsTheSearchWithNoAndALogLine) {
  const gridtest::SyntheticPhoto photo = gridtest::photographGrid(turnedSquare(3.0), 3);
  const SearchRecord record = runSearch(photo.work, [](int shown) {
    // CV_Error throws a cv::Exception from inside the progress call, that is, in the middle of
    // findGridInCVImg, which must answer false instead of letting it through.
    if (shown == 3) CV_Error(cv::Error::StsNoMem, "out of memory");
  });
  EXPECT_FALSE(record.found);
  EXPECT_EQ(record.shown.size(), 3u);
  EXPECT_EQ(cv::countNonZero(record.output != 77), 0);
  // back() on an empty vector is undefined, so the test must stop here if nothing was logged.
  ASSERT_FALSE(record.log.empty());
  EXPECT_NE(record.log.back().find("Grid Finder stopped by an imaging error"), std::string::npos);
}

TEST(GridFinderSearch, OneFinderSearchesAgainFromScratch) {
  const gridtest::SyntheticPhoto photo = gridtest::photographGrid(turnedSquare(-4.0), 8);
  GridFinder finder(nullptr);
  platform::LogSink previous = platform::setLogSink([](const std::string&) {});
  cv::Mat first(FINAL_SIZE, CV_8UC1);
  cv::Mat second(FINAL_SIZE, CV_8UC1);
  EXPECT_TRUE(finder.findGridInCVImg(photo.work, first));
  cv::Mat blank = uniform(255);
  EXPECT_FALSE(finder.findGridInCVImg(blank, second));
  // The corners of the successful first search must not survive the failed one.
  EXPECT_TRUE(finder.foundCorners().empty());
  EXPECT_TRUE(finder.findGridInCVImg(photo.work, second));
  platform::setLogSink(previous);
  // The same photo must give identical pixels, whatever the finder searched in between.
  EXPECT_EQ(cv::countNonZero(first != second), 0);
}

}  // namespace
