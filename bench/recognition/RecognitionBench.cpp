// End-to-end recognition on labelled photos: what the recognition job runs
// (photo drawn into the work size, grid finder, cell loop with its classifier),
// without its thread, music and deliberate wait, on one core. The photos'
// pixels are taken as stored: in this folder they are upright whatever their
// EXIF orientation says.
//
//   bench-recognition [FOLDER]   (default: the shared training photos; the
//                                 figures are given for all of them and for
//                                 the validation puzzles held out of training)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>
#include <string>
#include <vector>

#include "platform/foundation/Log.h"
#include "recognition/CellReading.h"
#include "recognition/GridFinder.h"
#include "recognition/ImageUtils.h"
#include "recognition/NeuralNet.h"
#include "recognition/RecognitionConstants.h"
#include "tools/training/PhotoSet.h"

namespace {

constexpr int kRepeats = 3;  // each photo's time is the median of its runs

struct Outcome {
  bool gridFound = false;
  int cellsRight = 0;
  int digitsWithoutInk = 0;  // digits the ink test hides from the classifier
  double milliseconds = 0.0;
};

Outcome recognise(const platform::Image& photo, const std::array<int, 81>& digits) {
  Outcome outcome;
  const auto started = std::chrono::steady_clock::now();
  cv::Mat input(recognition::WORK_SIZE, CV_8UC3);
  recognition::ImageUtils::drawUIImage(photo, input);
  cv::Mat rectified(recognition::FINAL_SIZE, CV_8UC1, cv::Scalar(0));
  recognition::GridFinder finder(nullptr);
  outcome.gridFound = finder.findGridInCVImg(input, rectified);
  recognition::CellReadout readout;
  if (outcome.gridFound) {
    const recognition::NeuralNet net("new-fonts-and-sizes-1-");
    readout = recognition::readCells(rectified, net);
  }
  outcome.milliseconds =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  if (outcome.gridFound) {
    for (int c = 0; c < 81; ++c) outcome.cellsRight += readout.values[c] == digits[c];
    for (const recognition::CellImage& cell : recognition::extractCells(rectified)) {
      outcome.digitsWithoutInk += !cell.showsInk && digits[cell.row * 9 + cell.column] != 0;
    }
  }
  return outcome;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n == 0 ? 0.0 : n % 2 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

struct Totals {
  int photos = 0, found = 0, cells = 0, cellsRight = 0, wholeGrids = 0, withoutInk = 0;
  std::vector<double> times;

  void add(const Outcome& outcome, double ms) {
    ++photos;
    times.push_back(ms);
    if (!outcome.gridFound) return;
    ++found;
    cells += 81;
    cellsRight += outcome.cellsRight;
    wholeGrids += outcome.cellsRight == 81;
    withoutInk += outcome.digitsWithoutInk;
  }

  void print(const char* title) const {
    auto percent = [](int part, int whole) { return whole ? 100.0 * part / whole : 0.0; };
    std::printf("\n%s: %d photos, grid found in %d (%.1f%%)\n", title, photos, found,
                percent(found, photos));
    std::printf("grids wholly right: %d of %d photos (%.1f%%), %d of %d found (%.1f%%)\n",
                wholeGrids, photos, percent(wholeGrids, photos), wholeGrids, found,
                percent(wholeGrids, found));
    std::printf("cells right where the grid was found: %d of %d (%.2f%%)\n", cellsRight, cells,
                percent(cellsRight, cells));
    std::printf("of the wrong cells, digits that showed no ink: %d; the classifier's errors: %d\n",
                withoutInk, cells - cellsRight - withoutInk);
    std::printf("time per photo on one core: median %.1f ms, worst %.1f ms\n", median(times),
                times.empty() ? 0.0 : *std::max_element(times.begin(), times.end()));
  }
};

}  // namespace

int main(int argc, char** argv) {
  const std::string folder = argc > 1 ? argv[1] : VELMORA_SHARED_DATA "/photos/train";
  if (!std::filesystem::is_directory(folder)) {
    std::printf("bench-recognition: skipped, no photo folder %s\n", folder.c_str());
    return 0;
  }
  cv::setNumThreads(1);
  platform::setLogSink([](const std::string&) {});  // the steps' log lines would drown the table
  const std::vector<training::PhotoRecord> records = training::loadPhotoSet(folder);
  std::printf("%-12s %5s %6s %6s %6s %9s\n", "photo", "grid", "cells", "whole", "no-ink", "ms");
  Totals all;
  Totals validation;
  for (const training::PhotoRecord& record : records) {
    std::string error;
    const platform::Image photo = platform::Image::fromFile(record.path, &error)
                                      .withOrientation(platform::ImageOrientation::Up);
    if (photo.isNull()) {
      std::printf("%-12s unreadable\n", record.name.c_str());
      continue;
    }
    std::vector<double> runs;
    Outcome outcome;
    for (int r = 0; r < kRepeats; ++r) {
      outcome = recognise(photo, record.digits);
      runs.push_back(outcome.milliseconds);
    }
    const double ms = median(runs);
    all.add(outcome, ms);
    if (record.validation) validation.add(outcome, ms);
    std::printf("%-12s %5s %3d/81 %6s %6d %9.1f\n", record.name.c_str(),
                outcome.gridFound ? "yes" : "no", outcome.cellsRight,
                outcome.cellsRight == 81 ? "yes" : "no", outcome.digitsWithoutInk, ms);
  }
  all.print("all photos");
  validation.print("validation puzzles (held out of training)");
  return 0;
}
