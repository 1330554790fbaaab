// From the crossings of the grid lines to four corners, and the warp of the
// grey photo onto the output along them.
#include <cmath>
#include <cstdlib>
#include <deque>
#include <opencv2/imgproc.hpp>
#include <vector>

#include "platform/foundation/Log.h"
#include "recognition/BorderTracing.h"
#include "recognition/GridFinder.h"
#include "recognition/RecognitionConstants.h"

namespace recognition {
namespace {

constexpr double kHullTolerance = 100.0;

long long squaredDistance(cv::Point a, cv::Point b) {
  const long long dx = a.x - b.x;
  const long long dy = a.y - b.y;
  return dx * dx + dy * dy;
}

// Drops vertices lying within epsilon / sqrt(2) of the line through their
// neighbours, going once around; never below two vertices.
std::vector<cv::Point> dropNearlyStraightVertices(const std::vector<cv::Point>& vertices,
                                                  double epsilon) {
  const int count = static_cast<int>(vertices.size());
  if (count <= 2) return vertices;
  std::vector<bool> kept(count, true);
  int remaining = count;
  auto nextKept = [&](int index) {
    for (int step = 1; step <= count; ++step) {
      const int candidate = (index + step) % count;
      if (kept[candidate]) return candidate;
    }
    return index;
  };
  const double limit = 0.5 * epsilon * epsilon;
  int previous = count - 1;
  int current = 0;
  while (current < count && remaining > 2) {
    if (!kept[current]) {
      ++current;
      continue;
    }
    const int next = nextKept(current);
    const cv::Point a = vertices[previous];
    const cv::Point b = vertices[current];
    const cv::Point n = vertices[next];
    const double dx = n.x - a.x;
    const double dy = n.y - a.y;
    const double cross =
        std::abs(static_cast<double>(b.x - a.x) * dy - static_cast<double>(b.y - a.y) * dx);
    if (dx != 0.0 && dy != 0.0 && cross * cross <= limit * (dx * dx + dy * dy)) {
      kept[current] = false;
      --remaining;
      previous = next;
      // N is not tested; the pass ends once N lies at or before B, where
      // it has gone once around.
      current = next <= current ? count : next + 1;
    } else {
      previous = current;
      ++current;
    }
  }
  std::vector<cv::Point> result;
  for (int index = 0; index < count; ++index) {
    if (kept[index]) result.push_back(vertices[index]);
  }
  return result;
}

}  // namespace

void GridFinder::drawConvexHullFrom(const std::vector<cv::Point>& points, cv::Mat& image) {
  std::vector<cv::Point> hull;
  if (!points.empty()) cv::convexHull(points, hull, /*clockwise=*/true);
  if (hull.empty()) return;
  cv::line(image, hull.back(), hull.front(), C_WHITE, 1, cv::LINE_8);
  for (size_t i = 0; i + 1 < hull.size(); ++i)
    cv::line(image, hull[i], hull[i + 1], C_WHITE, 1, cv::LINE_8);
}

std::vector<cv::Point> GridFinder::reduceClosedBorder(const std::vector<cv::Point>& border,
                                                      double epsilon) {
  const int count = static_cast<int>(border.size());
  if (count == 0) return {};
  auto at = [&](long long index) { return border[static_cast<size_t>(index % count)]; };

  // Three passes from point 0, each taking the point farthest from the last.
  int start = 0;
  int reference = 0;
  int farthest = 0;
  long long farthestDistance = 0;
  for (int pass = 0; pass < 3; ++pass) {
    reference = start;
    farthest = reference;
    farthestDistance = 0;
    for (int step = 1; step < count; ++step) {
      const int candidate = (reference + step) % count;
      const long long distance = squaredDistance(border[candidate], border[reference]);
      if (distance > farthestDistance) {
        farthestDistance = distance;
        farthest = candidate;
      }
    }
    start = farthest;
  }
  const double epsilonSquared = epsilon * epsilon;
  if (static_cast<double>(farthestDistance) <= epsilonSquared) return {border[reference]};

  // Split at the two far points; pieces are [from, to] in unwrapped indices.
  const long long b = reference;
  const long long c = farthest > reference ? farthest : farthest + count;
  std::vector<cv::Point> vertices;
  std::vector<std::pair<long long, long long>> pending = {{c, b + count}, {b, c}};
  while (!pending.empty()) {
    const auto [from, to] = pending.back();
    pending.pop_back();
    const cv::Point first = at(from);
    if (to == from + 1) {
      vertices.push_back(first);
      continue;
    }
    const cv::Point last = at(to);
    const long long dx = last.x - first.x;
    const long long dy = last.y - first.y;
    long long split = from + 1;
    long long largest = -1;
    for (long long index = from + 1; index < to; ++index) {
      const cv::Point p = at(index);
      const long long value = std::llabs((p.y - first.y) * dx - (p.x - first.x) * dy);
      if (value > largest) {
        largest = value;
        split = index;
      }
    }
    const double value = static_cast<double>(largest);
    if (value * value <= epsilonSquared * static_cast<double>(dx * dx + dy * dy)) {
      vertices.push_back(first);
    } else {
      pending.emplace_back(split, to);
      pending.emplace_back(from, split);
    }
  }
  return dropNearlyStraightVertices(vertices, epsilon);
}

std::deque<cv::Point2f> GridFinder::simplifyHull(const cv::Mat& hull, cv::Mat& progress) {
  // The border follower counts the frame as background, which would open an
  // outline running along the photo's edge. Traced one pixel in from a blank
  // frame, the outline stays closed: the border found last is its inner one,
  // starting near the top corner and running clockwise.
  CV_Assert(hull.type() == CV_8UC1);
  cv::Mat framed = cv::Mat::zeros(hull.rows + 2, hull.cols + 2, CV_8UC1);
  hull.copyTo(framed(cv::Rect(1, 1, hull.cols, hull.rows)));
  Borders borders = traceAllBorders(framed);
  std::vector<cv::Point> polygon;
  if (!borders.points.empty()) {
    std::vector<cv::Point>& border = borders.points.front();
    for (cv::Point& point : border) point -= cv::Point(1, 1);
    polygon = reduceClosedBorder(border, kHullTolerance);
  }

  cv::Mat mask = cv::Mat::zeros(progress.size(), CV_8UC1);
  if (!polygon.empty()) {
    const std::vector<std::vector<cv::Point>> polygons = {polygon};
    cv::fillPoly(mask, polygons, cv::Scalar(255), cv::LINE_8);
    cv::polylines(mask, polygons, /*isClosed=*/true, cv::Scalar(255), 1, cv::LINE_8);
  }
  progress.setTo(cv::Scalar(0, 0, 0, 0), mask == 0);
  mask.release();

  std::deque<cv::Point2f> corners;
  for (size_t i = 0; i < polygon.size() && i < 4; ++i) {
    corners.emplace_back(static_cast<float>(polygon[i].x), static_cast<float>(polygon[i].y));
  }
  if (corners.size() < 4) return corners;
  if (corners[0].x + corners[0].y > corners[3].x + corners[3].y) {
    const cv::Point2f last = corners.back();
    corners.pop_back();
    corners.push_front(last);
  }
  return corners;
}

cv::Mat GridFinder::create2DMatrix(const std::deque<cv::Point2f>& points) {
  cv::Mat matrix(static_cast<int>(points.size()), 2, CV_32FC1);
  for (int i = 0; i < matrix.rows; ++i) {
    matrix.at<float>(i, 0) = points[i].x;
    matrix.at<float>(i, 1) = points[i].y;
  }
  return matrix;
}

bool GridFinder::rectifyImage(const cv::Mat& source, cv::Mat& output,
                              const std::deque<cv::Point2f>& quad) {
  if (quad.size() != 4) {
    platform::logLine("Error! Grid hull not a quadrilateral!");
    return false;
  }
  const float width = static_cast<float>(output.cols);
  const float height = static_cast<float>(output.rows);
  const std::deque<cv::Point2f> destination = {
      {0.0f, 0.0f}, {width, 0.0f}, {width, height}, {0.0f, height}};
  // The exact map of four pairs; it stays defined for coincident corners,
  // where a least-squares fit returns nothing.
  cv::Mat homography;
  cv::getPerspectiveTransform(create2DMatrix(quad), create2DMatrix(destination))
      .convertTo(homography, CV_32F);

  cv::Mat warped;
  cv::warpPerspective(source, warped, homography, output.size(), cv::INTER_LINEAR,
                      cv::BORDER_CONSTANT, cv::Scalar(0));

  double smallest = 0.0;
  double largest = 0.0;
  cv::minMaxLoc(warped, &smallest, &largest);
  const int low = static_cast<int>(smallest);
  const int range = static_cast<int>(largest) - low;
  for (int y = 0; y < warped.rows; ++y) {
    unsigned char* row = warped.ptr<unsigned char>(y);
    for (int x = 0; x < warped.cols; ++x) {
      row[x] =
          range == 0
              ? 0
              : cv::saturate_cast<unsigned char>(std::nearbyint((row[x] - low) * 255.0 / range));
    }
  }
  warped.copyTo(output);
  return true;
}

}  // namespace recognition
