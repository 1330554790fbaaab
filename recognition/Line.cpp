/*
 * Turns centred lines into pixel positions, for a drawn segment or for a crossing; both add half
 * the image size to move the origin to the top left.
 */
#include "recognition/Line.h"

#include <cmath>
#include <opencv2/imgproc.hpp>

namespace recognition {

void Line::draw(cv::Mat& image) const {
  const float co = std::cos(theta);
  const float si = std::sin(theta);
  const float x0 = rho * co;
  const float y0 = rho * si;
  const int halfWidth = image.cols / 2;
  const int halfHeight = image.rows / 2;
  auto nearest = [](float value) { return static_cast<int>(std::nearbyint(value)); };
  // (x0, y0) is the line's point nearest the centre, and the ends lie 1000 pixels either way from
  // it. Theta 0 and rho 100 in a 400x400 image give (300, 1200) and (300, -800).
  const cv::Point from(nearest(x0 - 1000.0f * si) + halfWidth,
                       nearest(y0 + 1000.0f * co) + halfHeight);
  const cv::Point to(nearest(x0 + 1000.0f * si) + halfWidth,
                     nearest(y0 - 1000.0f * co) + halfHeight);
  cv::line(image, from, to, cv::Scalar(0, 0, 255, 0), 3, cv::LINE_8);
}

cv::Point Line::findIntersection(const Line& other, cv::Size size) const {
  const double c1 = std::cos(theta);
  const double s1 = std::sin(theta);
  const double c2 = std::cos(other.theta);
  const double s2 = std::sin(other.theta);
  // Cramer's rule: the determinant is the sine of the angle between the lines.
  const float det = static_cast<float>(c1 * s2 - c2 * s1);
  if (det == 0.0f) return {-1, -1};
  const double inverse = 1.0 / det;
  const double x = inverse * (rho * s2 - other.rho * s1) + size.width / 2;
  const double y = inverse * (other.rho * c1 - rho * c2) + size.height / 2;
  // Nearly parallel lines cross far outside any image; keep them outside
  // instead of overflowing the conversion.
  auto truncated = [](double value) {
    // NaN fails this comparison too and becomes -1.
    return std::fabs(value) < 1.0e9 ? static_cast<int>(value) : -1;
  };
  return {truncated(x), truncated(y)};
}

}  // namespace recognition
