/*
 * Plain value types for positions, extents and rectangles, compared member by member. A rectangle
 * may have a negative width or height: its accessors give normalised edges and lengths, while
 * origin and size keep the raw values.
 */
#pragma once
// Points, sizes and rectangles in points (Qt-free; shared with the recognition).
#include <algorithm>

namespace platform {

struct Point {
  double x = 0.0;
  double y = 0.0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
  double width = 0.0;
  double height = 0.0;
  friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
  Point origin;
  Size size;

  constexpr Rect() = default;
  constexpr Rect(double x, double y, double width, double height)
      : origin{x, y}, size{width, height} {}
  constexpr Rect(Point o, Size s) : origin(o), size(s) {}

  // For x 10 and width -4, minX is 6, maxX 10, midX 8 and width() 4.
  double minX() const { return std::min(origin.x, origin.x + size.width); }
  double maxX() const { return std::max(origin.x, origin.x + size.width); }
  double midX() const { return origin.x + size.width / 2.0; }
  double minY() const { return std::min(origin.y, origin.y + size.height); }
  double maxY() const { return std::max(origin.y, origin.y + size.height); }
  double midY() const { return origin.y + size.height / 2.0; }
  double width() const { return size.width < 0 ? -size.width : size.width; }
  double height() const { return size.height < 0 ? -size.height : size.height; }
  Point center() const { return {midX(), midY()}; }
  // Only an exact zero counts as empty; a negative extent does not.
  bool isEmpty() const { return size.width == 0.0 || size.height == 0.0; }
  // Half-open: the right and bottom edges are outside, so a point on the border of two adjoining
  // rectangles belongs to just one.
  bool contains(const Point& p) const {
    return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY();
  }
  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace platform
