#pragma once
// The labelled photo folder: imageN.jpg with imageN.dat (81 digits) and
// outlines.csv (grid corners), read and rectified the way the recognition job would.
#include <array>
#include <opencv2/core.hpp>
#include <string>
#include <vector>

namespace training {

struct PhotoRecord {
  std::string name;              // "image12"
  std::string path;              // the .jpg
  std::array<int, 81> digits{};  // row-major, 0 for an empty cell
  bool hasOutline = false;
  // Grid corners in the stored pixels: top left, top right, bottom right, bottom left.
  std::array<cv::Point2f, 4> corners{};
  bool validation = false;  // its puzzle is held out of training
};

// Every imageN.dat with its .jpg, sorted by name, with the split by puzzle marked:
// of the distinct puzzles ranked by a hash of their digits, every fifth is held out.
// Throws std::runtime_error when the folder is missing.
std::vector<PhotoRecord> loadPhotoSet(const std::string& folder);

// The stored pixels, EXIF orientation not applied: this folder's pixels are upright.
cv::Mat loadStoredPhoto(const std::string& path);

// The EXIF orientation tag (1..8), 1 when there is none.
int exifOrientation(const std::string& path);

// The photo stretched into the 400x400 work image by OpenCV's resize.
cv::Mat drawIntoWorkSize(const cv::Mat& photo, int interpolation);

// The photo file drawn into the 400x400 work image as the recognition job draws
// it (platform image, ImageUtils), its pixels taken as stored. Empty when unreadable.
cv::Mat drawAsTheJob(const std::string& path);

// The grid finder's rectification along known corners of the work image: grey,
// 3x3 smoothing, perspective warp to 495x495, contrast stretch.
cv::Mat rectifyWithCorners(const cv::Mat& workImage, const std::array<cv::Point2f, 4>& corners);

// Corners of the stored photo scaled into the 400x400 work image.
std::array<cv::Point2f, 4> cornersInWorkImage(const PhotoRecord& record, cv::Size photoSize);

}  // namespace training
