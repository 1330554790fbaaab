#pragma once
// Class-level readers of the recognition: the classifier's cell reader, and
// readers of PNG images and comma-separated tables into nested arrays of
// single-precision values, with a table writer.
#include <opencv2/core.hpp>
#include <string>
#include <vector>

namespace recognition {

class Utils {
 public:
  using Array1 = std::vector<float>;
  using Array2 = std::vector<Array1>;
  using Array3 = std::vector<Array2>;

  // A one-channel 8-bit image resized (bilinear) to inputSize x inputSize,
  // each value pixel / 255, rows from the top.
  static Array2 CVImageRead(const cv::Mat& image, int inputSize);

  // [height][width] grey = 0.3 red + 0.59 green + 0.11 blue of a
  // [height][width][3] red-green-blue array.
  static Array2 RGB2Gray(const Array3& image, int height, int width);
  // A PNG file as [n][n][3] red, green, blue in 0..1, stretched to n x n.
  // Empty when the file cannot be read as an image.
  static Array3 ImageRead(const std::string& path, int inputSize);

  // Comma-separated tables. A reader fills what the file holds and leaves the
  // rest 0; it returns an empty array when the file cannot be opened.
  static Array1 CSVRead(const std::string& path, int d0);
  static Array2 CSVRead(const std::string& path, int d0, int d1);
  static Array3 CSVRead(const std::string& path, int d0, int d1, int d2);
  // One line per row, values "%.15f" separated by commas. False (and no file
  // written) when the table is smaller than d0 x d1 or the file cannot be written.
  static bool CSVWrite(const Array2& table, int d0, int d1, const std::string& filename);
};

}  // namespace recognition
