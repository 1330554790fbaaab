#pragma once
// Photos for grid-finding tests and benchmarks: the real photos with their
// ground-truth corners, drawn into the work size as the recognition job does,
// and synthetic photos of a printed grid under a known perspective.
#include <array>
#include <cmath>
#include <fstream>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "recognition/RecognitionConstants.h"

namespace gridtest {

inline std::string photoFolder() { return std::string(VELMORA_SHARED_DATA) + "/photos/train"; }

struct Photo {
  std::string name;
  cv::Size storedUpright;            // the photo's size after its EXIF orientation
  std::array<cv::Point2f, 4> truth;  // top left, top right, bottom right, bottom left
  cv::Mat work;                      // WORK_SIZE, blue-green-red, upright, stretched
};

// Decoded upright (EXIF orientation applied) and stretched into WORK_SIZE.
inline cv::Mat drawIntoWorkSize(const cv::Mat& upright) {
  cv::Mat work;
  cv::resize(upright, work, recognition::WORK_SIZE, 0.0, 0.0, cv::INTER_AREA);
  return work;
}

// A point of the work image in pixels of the upright photo.
inline cv::Point2f toPhoto(cv::Point2f work, cv::Size photo) {
  const float sx = static_cast<float>(photo.width) / recognition::WORK_SIZE.width;
  const float sy = static_cast<float>(photo.height) / recognition::WORK_SIZE.height;
  return {(work.x + 0.5f) * sx - 0.5f, (work.y + 0.5f) * sy - 0.5f};
}

// The photos listed in outlines.csv (whose corners are in pixels of the
// upright photo); empty when the folder is absent.
inline std::vector<Photo> loadPhotos() {
  std::vector<Photo> photos;
  std::ifstream outlines(photoFolder() + "/outlines.csv");
  std::string line;
  std::getline(outlines, line);  // header
  while (std::getline(outlines, line)) {
    std::stringstream fields(line);
    std::string path;
    std::getline(fields, path, ',');
    Photo photo;
    photo.name = path.substr(path.find_last_of('/') + 1);
    std::array<float, 8> values{};
    std::string value;
    for (float& number : values) {
      std::getline(fields, value, ',');
      number = std::stof(value);
    }
    for (int k = 0; k < 4; ++k) photo.truth[k] = {values[2 * k], values[2 * k + 1]};
    const cv::Mat upright = cv::imread(photoFolder() + "/" + photo.name, cv::IMREAD_COLOR);
    if (upright.empty()) continue;
    photo.storedUpright = upright.size();
    photo.work = drawIntoWorkSize(upright);
    photos.push_back(std::move(photo));
  }
  return photos;
}

// All four corners within 3% of the grid's mean side of the truth, in order.
inline bool cornersMatch(const std::vector<cv::Point2f>& foundInPhoto,
                         const std::array<cv::Point2f, 4>& truth) {
  if (foundInPhoto.size() != 4) return false;
  double side = 0.0;
  for (int k = 0; k < 4; ++k) side += cv::norm(truth[k] - truth[(k + 1) % 4]) / 4.0;
  for (int k = 0; k < 4; ++k) {
    if (cv::norm(foundInPhoto[k] - truth[k]) > 0.03 * side) return false;
  }
  return true;
}

// A printed 9x9 grid with digits on white paper: `side` pixels, thick box
// lines, thin cell lines; the grid's outer corners are (margin, margin) and
// (side - margin, side - margin).
inline cv::Mat drawPrintedGrid(int side, int margin, unsigned seed) {
  cv::Mat page(side, side, CV_8UC3, cv::Scalar(235, 240, 245));
  const double cell = (side - 2.0 * margin) / 9.0;
  cv::RNG rng(seed);
  for (int row = 0; row < 9; ++row) {
    for (int column = 0; column < 9; ++column) {
      if (rng.uniform(0, 3) != 0) continue;
      const std::string digit(1, static_cast<char>('1' + rng.uniform(0, 9)));
      const cv::Point origin(static_cast<int>(margin + (column + 0.3) * cell),
                             static_cast<int>(margin + (row + 0.78) * cell));
      cv::putText(page, digit, origin, cv::FONT_HERSHEY_SIMPLEX, cell / 40.0,
                  cv::Scalar(30, 30, 30), std::max(2, static_cast<int>(cell / 18)), cv::LINE_AA);
    }
  }
  for (int i = 0; i <= 9; ++i) {
    const int at = static_cast<int>(std::lround(margin + i * cell));
    const int thickness = i % 3 == 0 ? std::max(3, static_cast<int>(cell / 12))
                                     : std::max(1, static_cast<int>(cell / 30));
    cv::line(page, {at, margin}, {at, side - margin}, cv::Scalar(20, 20, 20), thickness,
             cv::LINE_AA);
    cv::line(page, {margin, at}, {side - margin, at}, cv::Scalar(20, 20, 20), thickness,
             cv::LINE_AA);
  }
  return page;
}

struct SyntheticPhoto {
  cv::Mat work;                     // WORK_SIZE, blue-green-red
  std::array<cv::Point2f, 4> grid;  // the grid's corners in the work image
};

// The page warped so that its grid corners land on `corners` (top left,
// clockwise), under a lighting gradient, with blur and noise.
inline SyntheticPhoto photographGrid(const std::array<cv::Point2f, 4>& corners, unsigned seed,
                                     double gradient = 0.45, double noise = 6.0) {
  constexpr int kSide = 900;
  constexpr int kMargin = 45;
  const cv::Mat page = drawPrintedGrid(kSide, kMargin, seed);
  const std::array<cv::Point2f, 4> pageCorners = {
      cv::Point2f(kMargin, kMargin), cv::Point2f(kSide - kMargin, kMargin),
      cv::Point2f(kSide - kMargin, kSide - kMargin), cv::Point2f(kMargin, kSide - kMargin)};
  const cv::Mat map = cv::getPerspectiveTransform(pageCorners.data(), corners.data());
  cv::Mat photo;
  cv::warpPerspective(page, photo, map, recognition::WORK_SIZE, cv::INTER_AREA, cv::BORDER_CONSTANT,
                      cv::Scalar(90, 110, 120));
  // Light falling off from the top left.
  cv::Mat light(recognition::WORK_SIZE, CV_32FC3);
  for (int y = 0; y < light.rows; ++y) {
    for (int x = 0; x < light.cols; ++x) {
      const float factor = static_cast<float>(1.0 - gradient * (x + y) / (2.0 * 400.0));
      light.at<cv::Vec3f>(y, x) = cv::Vec3f(factor, factor, factor);
    }
  }
  cv::Mat lit;
  photo.convertTo(lit, CV_32FC3);
  lit = lit.mul(light);
  cv::GaussianBlur(lit, lit, cv::Size(3, 3), 0.8);
  cv::Mat grain(lit.size(), CV_32FC3);
  cv::RNG rng(seed + 17);
  rng.fill(grain, cv::RNG::NORMAL, 0.0, noise);
  lit += grain;
  SyntheticPhoto result;
  lit.convertTo(result.work, CV_8UC3);
  result.grid = corners;
  return result;
}

}  // namespace gridtest
