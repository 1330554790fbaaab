#pragma once
// Border following of the ink (nonzero, 8-connected) with the image's
// outermost rows and columns counted as background. Borders come back
// compressed to the end points of their straight runs.
#include <opencv2/core.hpp>
#include <vector>

namespace recognition {

struct Borders {
  std::vector<std::vector<cv::Point>> points;
  // next, previous, first child, parent (as cv::findContours gives them).
  std::vector<cv::Vec4i> hierarchy;
};

// Both lists are in the reverse order of discovery by a raster scan (rows
// top to bottom, each left to right): the border found last comes first.
// Two levels: outer borders (parent -1), with their holes' borders as children.
// The image is consumed (its frame is cleared).
Borders traceTwoLevelBorders(cv::Mat& image);
// All borders, holes included, as one flat list. The image is consumed.
Borders traceAllBorders(cv::Mat& image);

}  // namespace recognition
