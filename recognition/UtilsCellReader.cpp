// The classifier's input reader of Utils.
#include <opencv2/imgproc.hpp>

#include "recognition/Utils.h"

namespace recognition {

std::vector<std::vector<float>> Utils::CVImageRead(const cv::Mat& image, int inputSize) {
  cv::Mat resized;
  cv::resize(image, resized, cv::Size(inputSize, inputSize), 0.0, 0.0, cv::INTER_LINEAR);
  // Resizing keeps the image type, so this refuses colour or float input before the loop reads
  // single bytes. A pixel of 51 becomes 51 / 255 = 0.2, and 255 becomes 1.
  CV_Assert(resized.type() == CV_8UC1);
  const double scale = 1.0 / 255.0;
  std::vector<std::vector<float>> rows(inputSize, std::vector<float>(inputSize));
  for (int y = 0; y < inputSize; ++y) {
    const unsigned char* pixels = resized.ptr<unsigned char>(y);
    for (int x = 0; x < inputSize; ++x) rows[y][x] = static_cast<float>(pixels[x] * scale);
  }
  return rows;
}

}  // namespace recognition
