#pragma once
// A straight line in centred coordinates (u = x - W/2, v = y - H/2):
// u cos(theta) + v sin(theta) = rho. theta = 0 is vertical, pi/2 horizontal.
#include <opencv2/core.hpp>

namespace recognition {

struct Line {
  float theta;
  float rho;

  Line(float rho, float theta) : theta(theta), rho(rho) {}

  // A 3-pixel red segment across the whole image.
  void draw(cv::Mat& image) const;
  // Crossing point in pixels of an image of `size`, truncated toward zero;
  // (-1, -1) for parallel lines.
  cv::Point findIntersection(const Line& other, cv::Size size) const;
};

}  // namespace recognition
