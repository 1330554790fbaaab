// Screenshots of the check screen over a real photo's rectified grid, as read
// and with a misread digit marked; skipped without the shared photos.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <opencv2/imgproc.hpp>
#include <optional>
#include <string>
#include <vector>

#include "CheckScreenFixture.h"
#include "recognition/CellReading.h"
#include "recognition/GridFinder.h"
#include "recognition/ImageUtils.h"
#include "recognition/NeuralNet.h"
#include "recognition/RecognitionConstants.h"

namespace {

namespace fs = std::filesystem;

const fs::path kTrainingPhotos = VELMORA_SHARED_DATA "/photos/train";

// The 81 digits of a photo's ground truth (after two lines of phone and resolution).
std::optional<std::string> truthOf(const fs::path& dat) {
  std::ifstream in(dat);
  std::string line;
  if (!std::getline(in, line) || !std::getline(in, line)) return std::nullopt;
  std::string digits;
  int digit = 0;
  while (digits.size() < 81 && in >> digit) digits += char('0' + digit);
  if (digits.size() != 81) return std::nullopt;
  return digits;
}

struct ReadPhoto {
  std::string name;
  platform::Image rectified;  // the grid as the check screen gets it
  std::string cells;          // the values read
};

// What the recognition job hands over for a photo: the rectified grid as a
// colour platform image and the values of the cell loop.
std::optional<ReadPhoto> readPhoto(const fs::path& path) {
  const platform::Image photo = platform::Image::fromFile(path.string());
  if (photo.isNull()) return std::nullopt;
  cv::Mat input(recognition::WORK_SIZE, CV_8UC3);
  recognition::ImageUtils::drawUIImage(photo, input);
  cv::Mat rectified(recognition::FINAL_SIZE, CV_8UC1, cv::Scalar(0));
  recognition::GridFinder finder(nullptr);
  if (!finder.findGridInCVImg(input, rectified)) return std::nullopt;
  const recognition::NeuralNet net("new-fonts-and-sizes-1-");
  const recognition::CellReadout readout = recognition::readCells(rectified, net);
  ReadPhoto read;
  read.name = path.stem().string();
  for (int value : readout.values) read.cells += char('0' + value);
  cv::Mat colour;
  cv::cvtColor(rectified, colour, cv::COLOR_GRAY2BGR);
  read.rectified =
      recognition::ImageUtils::getCGImageFromCVImage(colour, recognition::ImageUtils::UsingBGR::No);
  return read;
}

// The first photo, in the order of their numbers, whose grid is read exactly.
std::optional<ReadPhoto> firstPhotoReadRight() {
  std::vector<fs::path> photos;
  for (const auto& entry : fs::directory_iterator(kTrainingPhotos)) {
    if (entry.path().extension() == ".jpg") photos.push_back(entry.path());
  }
  auto number = [](const fs::path& path) {
    const std::string stem = path.stem().string();
    const auto digits = stem.find_first_of("0123456789");
    return digits == std::string::npos ? 0 : std::stoi(stem.substr(digits));
  };
  std::sort(photos.begin(), photos.end(),
            [&](const fs::path& a, const fs::path& b) { return number(a) < number(b); });
  for (const fs::path& path : photos) {
    const std::optional<std::string> truth = truthOf(fs::path(path).replace_extension(".dat"));
    if (!truth) continue;
    std::optional<ReadPhoto> read = readPhoto(path);
    if (read && read->cells == *truth) return read;
  }
  return std::nullopt;
}

using CheckScreenshots = CheckScreenFixture;

TEST_F(CheckScreenshots, TheCheckScreenOverARealPhoto) {
  if (!fs::is_directory(kTrainingPhotos))
    GTEST_SKIP() << "no shared training photos at " << kTrainingPhotos;
  const std::optional<ReadPhoto> read = firstPhotoReadRight();
  ASSERT_TRUE(read.has_value()) << "no training photo was read exactly";
  std::printf("check screen over %s\n", read->name.c_str());

  PuzzleCheckViewController& screen = openCheck(read->cells, read->rectified);
  EXPECT_FALSE(screen.outlets().puzzleToCheck->image().isNull());
  EXPECT_TRUE(duplicates().empty());
  EXPECT_TRUE(playable()) << helperText().toStdString();
  tapCell(4, 4);
  EXPECT_FALSE(harness->saveScreenshot("check-screen-photo").empty());

  // A digit typed over an empty cell that repeats its row: both are marked.
  int column = 0;
  while (read->cells[4 * 9 + column] == '0') ++column;
  const int repeated = read->cells[4 * 9 + column] - '0';
  int empty = 0;
  while (empty < 9 && read->cells[4 * 9 + empty] != '0') ++empty;
  ASSERT_LT(empty, 9) << "row 4 has no empty cell";
  correct(4, empty, repeated);
  EXPECT_FALSE(duplicates().empty());
  EXPECT_FALSE(playable());
  EXPECT_FALSE(harness->saveScreenshot("check-screen-photo-repeat").empty());
}

}  // namespace
