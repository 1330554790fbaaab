// Grid finding per photo (drawn into the work size first): median and worst
// time, and the peak resident memory a search adds. Without the shared photos
// it times synthetic photos instead.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/foundation/Log.h"
#include "recognition/GridFinder.h"
#include "recognition/RecognitionConstants.h"
#include "tests/recognition/GridTestPhotos.h"

namespace {

// The static vector is filled once, on the first call. The returned copy holds new cv::Mat headers
// that share the pixels with it.
std::vector<cv::Mat> workImages() {
  static const std::vector<cv::Mat> images = [] {
    std::vector<cv::Mat> loaded;
    if (std::filesystem::exists(gridtest::photoFolder() + "/outlines.csv")) {
      for (gridtest::Photo& photo : gridtest::loadPhotos()) loaded.push_back(photo.work);
    } else {
      std::fprintf(stderr, "no photos at %s: timing synthetic photos\n",
                   gridtest::photoFolder().c_str());
      for (unsigned seed = 1; seed <= 40; ++seed) {
        // Skews the corners by 0 to 24 pixels, repeating every seven seeds: seed 8 gives 4, so the
        // corners are (44,40), (360,44), (356,360) and (40,356).
        const float turn = static_cast<float>(seed % 7) * 4.0f;
        loaded.push_back(
            gridtest::photographGrid(
                {{{40 + turn, 40}, {360, 40 + turn}, {360 - turn, 360}, {40, 360 - turn}}}, seed)
                .work);
      }
    }
    return loaded;
  }();
  return images;
}

// Resident-set figures of this process in kB, from /proc/self/status.
long statusField(const char* name) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // Searching backwards from position 0 can match only at the line's start. `name` must include
    // the colon, because stol skips blanks but throws on other leading text; it stops before the
    // "kB" unit.
    if (line.rfind(name, 0) == 0) return std::stol(line.substr(std::string(name).size()));
  }
  return -1;
}

// Writing 5 to clear_refs makes the kernel lower VmHWM to the current resident size, so the next
// peak belongs to one search.
bool resetPeakResident() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  // The stream buffers the write, so a refusal by the kernel shows only after the flush.
  return static_cast<bool>(clear.flush());
}

void BM_FindGridInCVImg(benchmark::State& state) {
  platform::LogSink previous = platform::setLogSink([](const std::string&) {});
  const std::vector<cv::Mat> images = workImages();
  std::vector<double> milliseconds;
  long peakGrowth = -1;
  int found = 0;
  // The framework's own time covers a whole pass with its memory bookkeeping; the per-photo
  // figures come from the clock inside.
  for (auto _ : state) {
    found = 0;
    for (const cv::Mat& image : images) {
      // Hands free heap pages back to the kernel; pages kept from the previous photo would raise
      // `before` and hide growth.
      malloc_trim(0);
      const long before = resetPeakResident() ? statusField("VmRSS:") : -1;
      const auto start = std::chrono::steady_clock::now();
      recognition::GridFinder finder(nullptr);
      cv::Mat rectified(recognition::FINAL_SIZE, CV_8UC1);
      const bool result = finder.findGridInCVImg(image, rectified);
      const auto end = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(result);
      found += result ? 1 : 0;
      // Samples accumulate over all passes, whereas `found` restarts with each: 40 photos in 3
      // passes give 120 times, and the median is entry 60 after sorting.
      milliseconds.push_back(std::chrono::duration<double, std::milli>(end - start).count());
      if (before >= 0) peakGrowth = std::max(peakGrowth, statusField("VmHWM:") - before);
    }
  }
  platform::setLogSink(previous);
  std::sort(milliseconds.begin(), milliseconds.end());
  state.counters["photos"] = static_cast<double>(images.size());
  state.counters["found"] = found;
  state.counters["median_ms"] = milliseconds[milliseconds.size() / 2];
  state.counters["worst_ms"] = milliseconds.back();
  // Stays -1 if the peak could never be reset; otherwise kB become MB.
  state.counters["peak_MB"] = peakGrowth >= 0 ? peakGrowth / 1024.0 : -1.0;
}
BENCHMARK(BM_FindGridInCVImg)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RadonTransform(benchmark::State& state) {
  // The thinned component of a synthetic grid, as the search transforms it.
  const cv::Mat photo =
      gridtest::photographGrid({{{52, 40}, {362, 52}, {348, 362}, {38, 350}}}, 2).work;
  cv::Mat gray;
  cv::Mat normalised;
  cv::Mat binarised;
  recognition::GridFinder::convertToGray(photo, gray);
  recognition::GridFinder::removeLightingFrom(gray, normalised);
  recognition::GridFinder::binarize(normalised, binarised);
  cv::Mat component = cv::Mat::zeros(recognition::WORK_SIZE, CV_8UC1);
  cv::Mat progress = photo.clone();
  // Copying a cv::Mat copies only its header, so `view` starts on the pixels of `component`.
  cv::Mat view = component;
  if (!recognition::GridFinder::drawGridComponentFrom(binarised, view, progress)) {
    state.SkipWithError("no grid component");
    return;
  }
  recognition::GridFinder::thinImage(view);
  // Only the transform is timed; all preparation stays outside the loop.
  for (auto _ : state) benchmark::DoNotOptimize(recognition::GridFinder::getRadonTransformOf(view));
  state.counters["ink_pixels"] = cv::countNonZero(view);
}
BENCHMARK(BM_RadonTransform)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
