#pragma once
// Finds the printed grid in a 400x400 blue-green-red photo and writes it
// straightened into a 495x495 grey image.
//
// The search, with its progress images (each shown through the invocation,
// whose argument is then a `cv::Mat*`, valid only during the call):
//   grey -> [photo] lighting removal -> [normalised grey] binarise ->
//   grid component [photo + component in blue] -> thinning -> Radon transform ->
//   peaks -> lines [photo + red lines] -> intersections -> convex hull ->
//   four corners [photo masked to the corners] -> warp [rectified grid].
// Every failure is a NO result with the log lines of the steps done so far.
#include <array>
#include <deque>
#include <opencv2/core.hpp>
#include <vector>

#include "platform/foundation/Invocation.h"
#include "recognition/Line.h"
#include "recognition/PixelNeighbours.h"

namespace recognition {

class GridFinder {
 public:
  // The invocation is kept, not owned; it may be null (nothing is shown).
  explicit GridFinder(platform::Invocation* invocation);
  GridFinder(const GridFinder&) = delete;
  GridFinder& operator=(const GridFinder&) = delete;

  // `input`: WORK_SIZE, 8-bit, three channels, never changed. `output`: 8-bit,
  // one channel, normally FINAL_SIZE; written only on success.
  bool findGridInCVImg(const cv::Mat& input, cv::Mat& output);
  // The corners taken from the hull by the last search, in work-image pixels
  // (top left, top right, bottom right, bottom left for an upright grid);
  // empty when the search ended before that step.
  const std::deque<cv::Point2f>& foundCorners() const { return corners_; }

  // Small helpers. A region of interest is a view into a larger image
  // (cv::Mat::locateROI); an image that is no view has the whole image as region.
  static cv::Rect getRoiRectFromImage(const cv::Mat& image);
  static void removeRoi(cv::Mat& image);
  static unsigned char getPixelDataFrom(const cv::Mat& image, int x, int y);
  static bool isPoint(cv::Point point, cv::Size inside);

  // Preprocessing and the grid component.
  static void convertToGray(const cv::Mat& colour, cv::Mat& gray);
  static void removeLightingFrom(cv::Mat& source, cv::Mat& destination);
  static void binarize(const cv::Mat& source, cv::Mat& destination);
  // `mask` must be zeroed; on success it becomes a view of the component's
  // bounding rectangle. `binarised` is consumed.
  static bool drawGridComponentFrom(cv::Mat& binarised, cv::Mat& mask, cv::Mat& progress);

  // Thinning in two checkerboard subfields.
  static bool thinG1(const PixelNeighbours& neighbours);
  static bool thinG2(const PixelNeighbours& neighbours);
  static bool thinG3(const PixelNeighbours& neighbours);
  static bool thinG3Prime(const PixelNeighbours& neighbours);
  static bool deleteFromRightSubfield(const PixelNeighbours& neighbours);
  static bool deleteFromLeftSubfield(const PixelNeighbours& neighbours);
  static void makeRightSubfieldTable(std::array<bool, 256>& table);
  static void makeLeftSubfieldTable(std::array<bool, 256>& table);
  // Thins in place inside the image's region of interest.
  static void thinImage(cv::Mat& image);

  // Radon transform over 180 angles, its peaks, lines and their crossings.
  static cv::Mat getRadonTransformOf(const cv::Mat& image);
  static void getPeaksFrom(cv::Mat& radon);
  static std::vector<Line> getRadonLinesFrom(const cv::Mat& radon);
  static void drawRadonLines(const std::vector<Line>& lines, cv::Mat& image);
  static std::vector<cv::Point> getAllIntersectionsFrom(const std::vector<Line>& lines,
                                                        cv::Size inside);

  // Corners and rectification.
  static void drawConvexHullFrom(const std::vector<cv::Point>& points, cv::Mat& image);
  // Blacks out `progress` outside the corner polygon; the hull image is not changed.
  static std::deque<cv::Point2f> simplifyHull(const cv::Mat& hull, cv::Mat& progress);
  // Douglas-Peucker reduction of a closed border, starting at a far point.
  static std::vector<cv::Point> reduceClosedBorder(const std::vector<cv::Point>& border,
                                                   double epsilon);
  static bool rectifyImage(const cv::Mat& source, cv::Mat& output,
                           const std::deque<cv::Point2f>& quad);
  static cv::Mat create2DMatrix(const std::deque<cv::Point2f>& points);

 private:
  void show(cv::Mat& image);
  bool search(const cv::Mat& input, cv::Mat& output);

  cv::Mat grayImg;
  cv::Mat intermediateImg1;
  cv::Mat intermediateImg2;
  cv::Mat radonImg;
  cv::Mat progressImg;
  platform::Invocation* _invocation;
  std::deque<cv::Point2f> corners_;
};

}  // namespace recognition
