// Detection rate of the grid finder on the real photos: all four corners,
// mapped back to the photo, within 3% of the grid's side of the ground truth.
// GRID_PHOTOS_VERBOSE=1 lists the photos missed.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "platform/foundation/Log.h"
#include "recognition/GridFinder.h"
#include "recognition/RecognitionConstants.h"
#include "tests/recognition/GridTestPhotos.h"

namespace {

TEST(GridFinderPhotos, FindsTheFourCornersOfMostPrintedGrids) {
  if (!std::filesystem::exists(gridtest::photoFolder() + "/outlines.csv")) {
    GTEST_SKIP() << "no photos at " << gridtest::photoFolder() << "; detection rate not measured";
  }
  platform::LogSink previous = platform::setLogSink([](const std::string&) {});
  const std::vector<gridtest::Photo> photos = gridtest::loadPhotos();
  ASSERT_GE(photos.size(), 150u);
  int detected = 0;
  int reported = 0;
  for (const gridtest::Photo& photo : photos) {
    recognition::GridFinder finder(nullptr);
    cv::Mat rectified(recognition::FINAL_SIZE, CV_8UC1, cv::Scalar(0));
    const bool found = finder.findGridInCVImg(photo.work, rectified);
    reported += found ? 1 : 0;
    std::vector<cv::Point2f> inPhoto;
    for (const cv::Point2f& corner : finder.foundCorners()) {
      inPhoto.push_back(gridtest::toPhoto(corner, photo.storedUpright));
    }
    const bool match = found && gridtest::cornersMatch(inPhoto, photo.truth);
    detected += match ? 1 : 0;
    if (!match && std::getenv("GRID_PHOTOS_VERBOSE") != nullptr) {
      std::printf("missed %s found=%d corners=%zu", photo.name.c_str(), found ? 1 : 0,
                  inPhoto.size());
      for (size_t k = 0; k < inPhoto.size() && k < 4; ++k) {
        std::printf(" (%.0f,%.0f|%.0f,%.0f)", inPhoto[k].x, inPhoto[k].y, photo.truth[k].x,
                    photo.truth[k].y);
      }
      std::printf("\n");
    }
  }
  platform::setLogSink(previous);
  const double rate = static_cast<double>(detected) / photos.size();
  std::printf("grid detection: %d of %zu photos (%.1f%%), %d reported found\n", detected,
              photos.size(), 100.0 * rate, reported);
  // 116 of 159 (73.0%) when this was written; the ground truth marks the
  // outer edge of the thick border, the finder the centre of its lines.
  EXPECT_GE(rate, 0.70);
}

}  // namespace
