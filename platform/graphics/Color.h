#pragma once
// A colour as red, green, blue and alpha, each 0 to 1 (Qt-free).

namespace platform {

struct Color {
  double red = 0.0;
  double green = 0.0;
  double blue = 0.0;
  double alpha = 1.0;

  static constexpr Color rgba(double r, double g, double b, double a = 1.0) { return {r, g, b, a}; }
  static constexpr Color white(double w, double a = 1.0) { return {w, w, w, a}; }
  static constexpr Color clear() { return {0.0, 0.0, 0.0, 0.0}; }
  static constexpr Color black() { return {0.0, 0.0, 0.0, 1.0}; }
  static constexpr Color whiteColor() { return {1.0, 1.0, 1.0, 1.0}; }

  friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace platform
