/*
 * Finds a grid in a colour photo and warps it onto a grey output. findGridInCVImg checks the input
 * and guards search, which runs the stages in a fixed order: even out the lighting, isolate one
 * connected component, find its lines with a Radon transform, take the hull of their crossings and
 * reduce it to four corners. The stages share the member images as work buffers, so each relies on
 * what the one before left in them. Between isolating the component and the end of the transform,
 * intermediateImg1 is only a view of its full frame.
 */
#include "recognition/GridFinder.h"

#include <cmath>
#include <exception>
#include <opencv2/imgproc.hpp>

#include "platform/foundation/Log.h"
#include "recognition/BorderTracing.h"
#include "recognition/RecognitionConstants.h"

namespace recognition {
namespace {

constexpr int kMaximumLines = 30;
constexpr int kMinimumIntersections = 5;
constexpr int kMinimumComponentArea = 40000;
// Measured after the lighting is evened out, where 255 is as bright as the surroundings. With a
// local mean of 200, a pixel of 188 becomes 240 and counts as ink, while 189 becomes 241 and does
// not.
constexpr int kInkThreshold = 240;

}  // namespace

GridFinder::GridFinder(platform::Invocation* invocation)
    : grayImg(WORK_SIZE, CV_8UC1),
      intermediateImg1(WORK_SIZE, CV_8UC1),
      intermediateImg2(WORK_SIZE, CV_8UC1),
      progressImg(WORK_SIZE, CV_8UC3),
      _invocation(invocation) {}

bool GridFinder::findGridInCVImg(const cv::Mat& input, cv::Mat& output) {
  corners_.clear();
  if (input.size() != WORK_SIZE || input.type() != CV_8UC3 || output.empty() ||
      output.type() != CV_8UC1) {
    platform::logLine("Grid Finder needs a %dx%d colour photo and a grey output\n", WORK_SIZE.width,
                      WORK_SIZE.height);
    return false;
  }
  bool found = false;
  try {
    found = search(input, output);
  } catch (const std::exception& error) {
    // OpenCV errors and failed allocations end the search like any failure.
    platform::logLine("Grid Finder stopped by an imaging error: %s\n", error.what());
    found = false;
  }
  radonImg.release();
  // An exception in the thinning or the transform skips the matching call in search and would
  // leave the image narrowed to the component.
  removeRoi(intermediateImg1);
  return found;
}

bool GridFinder::search(const cv::Mat& input, cv::Mat& output) {
  cv::Mat photo = input;  // a header of its own to show; the pixels stay untouched
  platform::logText("Starting Grid Finder\n");
  show(photo);
  platform::logText("Resized\n");

  convertToGray(input, grayImg);
  removeLightingFrom(grayImg, intermediateImg1);
  show(intermediateImg1);
  binarize(intermediateImg1, intermediateImg2);
  platform::logText("Preprocessed Image\n");

  // The ink now lives in intermediateImg2, so this buffer can be cleared to serve as the
  // component's mask.
  intermediateImg1.setTo(0);
  input.copyTo(progressImg);
  if (!drawGridComponentFrom(intermediateImg2, intermediateImg1, progressImg)) return false;
  show(progressImg);
  platform::logText("Extracted Grid Component\n");

  thinImage(intermediateImg1);
  platform::logText("Thinned Image\n");

  radonImg = getRadonTransformOf(intermediateImg1);
  platform::logText("Radon Transformed\n");
  // Back to the full frame: the clearing below must reach every pixel, and the hull is drawn in
  // whole-photo coordinates.
  removeRoi(intermediateImg1);

  getPeaksFrom(radonImg);
  platform::logText("Got Peaks\n");
  const std::vector<Line> lines = getRadonLinesFrom(radonImg);
  if (lines.empty() || static_cast<int>(lines.size()) > kMaximumLines) return false;
  radonImg.release();
  platform::logText("Found Lines\n");

  input.copyTo(progressImg);
  drawRadonLines(lines, progressImg);
  show(progressImg);
  platform::logText("Radon Lines Drawn\n");

  const std::vector<cv::Point> intersections = getAllIntersectionsFrom(lines, WORK_SIZE);
  platform::logText("Intersections Computed\n");
  // Four crossings are not enough; the search goes on from five.
  if (static_cast<int>(intersections.size()) < kMinimumIntersections) return false;

  intermediateImg1.setTo(0);
  drawConvexHullFrom(intersections, intermediateImg1);
  platform::logText("Convex Hull Built\n");

  input.copyTo(progressImg);
  // Fewer than four corners may come back. The progress image is still shown, and rectifyImage
  // then ends the search with false.
  corners_ = simplifyHull(intermediateImg1, progressImg);
  show(progressImg);
  platform::logText("Simplified Hull Simplified\n");

  if (!rectifyImage(grayImg, output, corners_)) return false;
  show(output);
  return true;
}

void GridFinder::show(cv::Mat& image) {
  if (_invocation == nullptr) return;
  _invocation->setArgument(&image);
  // Waiting matters because the argument is a pointer to an image that search goes on to
  // overwrite.
  _invocation->invokeOnMainThread(/*waitUntilDone=*/true);
}

cv::Rect GridFinder::getRoiRectFromImage(const cv::Mat& image) {
  cv::Size whole;
  cv::Point offset;
  image.locateROI(whole, offset);
  return {offset, image.size()};
}

void GridFinder::removeRoi(cv::Mat& image) {
  if (image.empty()) return;
  cv::Size whole;
  cv::Point offset;
  image.locateROI(whole, offset);
  // adjustROI takes how far to grow each side. A view 200 wide at x = 30 in an image 480 wide
  // grows by 30 on the left and 480 - 30 - 200 = 250 on the right.
  image.adjustROI(offset.y, whole.height - offset.y - image.rows, offset.x,
                  whole.width - offset.x - image.cols);
}

unsigned char GridFinder::getPixelDataFrom(const cv::Mat& image, int x, int y) {
  // By the whole image's coordinates, also for a view.
  cv::Mat whole = image;
  // Only the local header is widened; the caller's view keeps its rectangle.
  removeRoi(whole);
  return whole.ptr<unsigned char>(y)[x];
}

bool GridFinder::isPoint(cv::Point point, cv::Size inside) {
  return point.x >= 0 && point.x < inside.width && point.y >= 0 && point.y < inside.height;
}

void GridFinder::convertToGray(const cv::Mat& colour, cv::Mat& gray) {
  // BT.601 luminance in 14-bit fixed point, rounded.
  gray.create(colour.size(), CV_8UC1);
  // The weights add up to 16384, which is 2^14, so white stays 255; 8192 is the half that makes
  // the shift round.
  for (int y = 0; y < colour.rows; ++y) {
    const unsigned char* bgr = colour.ptr<unsigned char>(y);
    unsigned char* out = gray.ptr<unsigned char>(y);
    for (int x = 0; x < colour.cols; ++x, bgr += 3) {
      out[x] =
          static_cast<unsigned char>((1868 * bgr[0] + 9617 * bgr[1] + 4899 * bgr[2] + 8192) >> 14);
    }
  }
}

// Divides each pixel by its local mean, so shadows fade and dark strokes remain. The small blur
// changes source in place, and search later warps that blurred grey image to the output; the
// division reads the unblurred clone.
void GridFinder::removeLightingFrom(cv::Mat& source, cv::Mat& destination) {
  cv::Mat original = source.clone();
  cv::GaussianBlur(source, source, cv::Size(3, 3), 0.0, 0.0, cv::BORDER_REPLICATE);

  // The 41x41 blur in double precision: the 8-bit filter rounds its
  // intermediate sums and misses the nearest integer in places.
  constexpr int kBlurSize = 41;
  // The integer division gives 20, so sigma is 0.3 * 19 + 0.8 = 6.5.
  const double sigma = 0.3 * (kBlurSize / 2 - 1) + 0.8;
  const cv::Mat kernel = cv::getGaussianKernel(kBlurSize, sigma, CV_64F);
  cv::Mat wide;
  original.convertTo(wide, CV_64F);
  cv::Mat blurred;
  cv::sepFilter2D(wide, blurred, CV_64F, kernel, kernel, cv::Point(-1, -1), 0.0,
                  cv::BORDER_REPLICATE);

  destination.create(source.size(), CV_8UC1);
  for (int y = 0; y < original.rows; ++y) {
    const unsigned char* pixels = original.ptr<unsigned char>(y);
    const double* means = blurred.ptr<double>(y);
    unsigned char* out = destination.ptr<unsigned char>(y);
    for (int x = 0; x < original.cols; ++x) {
      const int mean = cv::saturate_cast<unsigned char>(std::nearbyint(means[x]));
      // A mean of 0 gives 0 instead of dividing by zero, and binarize then takes it for ink. A
      // pixel of 100 with mean 200 gives 127.5, rounded to 128; pixels brighter than their mean
      // saturate at 255.
      out[x] = mean == 0 ? 0
                         : cv::saturate_cast<unsigned char>(
                               std::nearbyint(255.0 * pixels[x] / static_cast<double>(mean)));
    }
  }
}

void GridFinder::binarize(const cv::Mat& source, cv::Mat& destination) {
  cv::threshold(source, destination, kInkThreshold, 255, cv::THRESH_BINARY_INV);
}

// Picks the large component whose centroid is nearest the image centre and draws it into mask,
// which must come in cleared. Tracing consumes binarised. Returns false, with mask and progress
// untouched, when no component qualifies.
bool GridFinder::drawGridComponentFrom(cv::Mat& binarised, cv::Mat& mask, cv::Mat& progress) {
  const Borders borders = traceTwoLevelBorders(binarised);
  const float halfWidth = static_cast<float>(binarised.cols / 2);
  const float halfHeight = static_cast<float>(binarised.rows / 2);

  float bestDistance = 10000000.0f;
  int chosen = -1;
  cv::Rect chosenRect;
  for (size_t index = 0; index < borders.points.size(); ++index) {
    if (borders.hierarchy[index][3] >= 0) continue;  // a hole
    const std::vector<cv::Point>& border = borders.points[index];
    const cv::Rect rect = cv::boundingRect(border);
    // Tests the bounding box, not the ink: 200x200 is exactly 40000 and is skipped, 201x200
    // passes.
    if (static_cast<long long>(rect.width) * rect.height <= kMinimumComponentArea) continue;
    const cv::Moments moments = cv::moments(border);
    if (moments.m00 == 0.0) continue;  // encloses no area: no centroid
    const float k = 1.0f / static_cast<float>(moments.m00);
    const float cx = k * static_cast<float>(moments.m10);
    const float cy = k * static_cast<float>(moments.m01);
    // Squared distance is enough for comparing, and on a tie the border listed first stays chosen.
    const float distance =
        (cy - halfHeight) * (cy - halfHeight) + (cx - halfWidth) * (cx - halfWidth);
    if (distance < bestDistance) {
      bestDistance = distance;
      chosen = static_cast<int>(index);
      chosenRect = rect;
    }
  }
  if (chosen < 0) return false;

  // The component's own ink: outlines of the outer border and of its holes,
  // with the area between them filled by the even-odd rule. (Filling all
  // outlines in one call stays fast for components with thousands of holes.)
  std::vector<std::vector<cv::Point>> outlines = {borders.points[chosen]};
  // Entry 2 is the first child and entry 0 the next sibling; -1 ends the chain. Marks lying loose
  // inside a hole are outer borders of their own, so digits that don't touch the grid are left
  // out.
  for (int hole = borders.hierarchy[chosen][2]; hole >= 0; hole = borders.hierarchy[hole][0]) {
    outlines.push_back(borders.points[hole]);
  }
  auto drawComponent = [&](cv::Mat& image, const cv::Scalar& colour) {
    cv::fillPoly(image, outlines, colour, cv::LINE_8);
    cv::polylines(image, outlines, /*isClosed=*/true, colour, 1, cv::LINE_8);
  };
  drawComponent(mask, C_WHITE);
  drawComponent(progress, cv::Scalar(255, 50, 50, 0));
  // Shrinks the caller's header to the component without copying pixels, so the thinning and the
  // transform get only that rectangle until removeRoi widens it again.
  mask = mask(chosenRect);
  return true;
}

}  // namespace recognition
