#include "recognition/BorderTracing.h"

#include <opencv2/imgproc.hpp>

namespace recognition {
namespace {

Borders trace(cv::Mat& image, int mode) {
  // The border follower would trace ink on the frame; the frame is background.
  if (image.rows > 0 && image.cols > 0) {
    image.row(0).setTo(0);
    image.row(image.rows - 1).setTo(0);
    image.col(0).setTo(0);
    image.col(image.cols - 1).setTo(0);
  }
  Borders borders;
  cv::findContours(image, borders.points, borders.hierarchy, mode, cv::CHAIN_APPROX_SIMPLE);
  return borders;
}

}  // namespace

Borders traceTwoLevelBorders(cv::Mat& image) { return trace(image, cv::RETR_CCOMP); }

Borders traceAllBorders(cv::Mat& image) { return trace(image, cv::RETR_LIST); }

}  // namespace recognition
