// The capture screen's recognition job (photo drawn into the work size, grid
// finder, cell loop, buffer, hand-over image) without its thread and its
// deliberate wait, on one core:
// - its time over the shared training photos (median and worst), each photo
//   decoded as the picker decodes it;
// - its peak memory for a 12-megapixel photo, decoded as the picker decodes
//   it (scaled down while decoded) and, for comparison, at full size; for a
//   70-megapixel photo and for a small JPEG whose header claims 65000 x 65000
//   pixels, both decoded as the picker decodes them. Each measurement runs in
//   a fresh process of its own: the peak resident size from the decoding to
//   the job's end.
//
//   bench-capture-job [FOLDER]   (default: the shared training photos)
//   bench-capture-job --measure FILE MAX_PIXELS TITLE   (one measurement)
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <opencv2/core/utility.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <string>
#include <vector>

#include "app/UncheckedPuzzle.h"
#include "app/capture/RecognitionJob.h"
#include "platform/foundation/Log.h"
#include "platform/graphics/Image.h"
#include "tools/training/PhotoSet.h"

namespace {

constexpr int kRepeats = 3;  // each photo's time is the median of its runs

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n == 0 ? 0.0 : n % 2 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

double runJob(const platform::Image& photo, bool* found) {
  RecognitionJob job(std::make_shared<UncheckedPuzzle>(), RecognitionJob::Calls(),
                     RecognitionJob::MinimumDuration::None);
  *found = job.useImage(photo);
  return job.secondsWorked() * 1000.0;
}

// A /proc/self/status field in kilobytes.
long statusKilobytes(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(field) + ":";
  while (std::getline(status, line)) {
    if (line.rfind(prefix, 0) == 0) return std::stol(line.substr(prefix.size()));
  }
  return -1;
}

// In this process, started afresh for the measurement: resets the peak to
// the resident size now, decodes and runs the job, and reports the peak and
// the rise over the start (megabytes).
int measure(const std::string& path, std::int64_t maxPixels, const std::string& title) {
  std::ofstream("/proc/self/clear_refs") << "5";
  const long before = statusKilobytes("VmRSS");
  std::string error;
  const platform::Image photo = platform::Image::fromFile(path, &error, maxPixels);
  bool found = false;
  if (!photo.isNull()) runJob(photo, &found);
  const long peak = statusKilobytes("VmHWM");
  const std::string outcome = photo.isNull() ? "refused (" + error + ")"
                                             : std::to_string(photo.pixelWidth()) + "x" +
                                                   std::to_string(photo.pixelHeight()) + ", grid " +
                                                   (found ? "read" : "not read");
  std::printf("%-46s %s: peak %.1f MB, +%.1f MB over the %.1f MB before\n", title.c_str(),
              outcome.c_str(), peak / 1024.0, (peak - before) / 1024.0, before / 1024.0);
  return 0;
}

// A copy of the JPEG at `from` whose frame header claims `width` x `height`
// pixels (the data stays that of the stored size). False if it has no frame
// header.
bool writeJpegClaiming(const std::string& from, const std::string& to, int width, int height) {
  std::ifstream in(from, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto byteAt = [&bytes](size_t at) { return static_cast<unsigned char>(bytes[at]); };
  size_t at = 2;
  while (at + 9 <= bytes.size() && byteAt(at) == 0xff) {
    const int marker = byteAt(at + 1);
    if (marker == 0xc0 || marker == 0xc2) {
      bytes[at + 5] = char(height >> 8);
      bytes[at + 6] = char(height & 0xff);
      bytes[at + 7] = char(width >> 8);
      bytes[at + 8] = char(width & 0xff);
      std::ofstream(to, std::ios::binary) << bytes;
      return true;
    }
    at += 2 + ((byteAt(at + 2) << 8) | byteAt(at + 3));
  }
  return false;
}

// Runs the measurement in a fresh process (forking this one, whose libraries
// run threads, is not safe).
void measureInFreshProcess(const char* self, const std::string& path, std::int64_t maxPixels,
                           const std::string& title) {
  std::fflush(stdout);
  const std::string command = std::string("'") + self + "' --measure '" + path + "' " +
                              std::to_string(maxPixels) + " '" + title + "'";
  if (std::system(command.c_str()) != 0) std::printf("%s: the measurement failed\n", title.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::string(argv[1]) == "--measure") {
    cv::setNumThreads(1);
    platform::setLogSink([](const std::string&) {});
    return measure(argv[2], std::stoll(argv[3]), argv[4]);
  }
  const std::string folder = argc > 1 ? argv[1] : VELMORA_SHARED_DATA "/photos/train";
  if (!std::filesystem::is_directory(folder)) {
    std::printf("bench-capture-job: skipped, no photo folder %s\n", folder.c_str());
    return 0;
  }
  cv::setNumThreads(1);
  platform::setLogSink([](const std::string&) {});

  std::vector<double> times;
  int found = 0;
  const std::vector<training::PhotoRecord> records = training::loadPhotoSet(folder);
  for (const training::PhotoRecord& record : records) {
    const platform::Image photo =
        platform::Image::fromFile(record.path, nullptr, platform::Image::kMaxPhotoPixels);
    if (photo.isNull()) continue;
    std::vector<double> runs;
    bool gridFound = false;
    for (int r = 0; r < kRepeats; ++r) runs.push_back(runJob(photo, &gridFound));
    times.push_back(median(runs));
    found += gridFound;
  }
  std::printf(
      "capture job without its wait, one core, %zu photos (%d read): median %.1f ms, "
      "worst %.1f ms\n",
      times.size(), found, median(times),
      times.empty() ? 0.0 : *std::max_element(times.begin(), times.end()));

  // A 12-megapixel photo: the first training photo stretched to 4000 x 3000.
  const std::filesystem::path large =
      std::filesystem::temp_directory_path() /
      ("velmora-capture-bench-" + std::to_string(getpid()) + ".jpg");
  const cv::Mat stored = records.empty() ? cv::Mat() : cv::imread(records.front().path);
  if (!stored.empty()) {
    cv::Mat stretched;
    cv::resize(stored, stretched, cv::Size(4000, 3000), 0, 0, cv::INTER_CUBIC);
    cv::imwrite(large.string(), stretched, {cv::IMWRITE_JPEG_QUALITY, 92});
    measureInFreshProcess(argv[0], large.string(), platform::Image::kMaxPhotoPixels,
                          "12-megapixel photo, decoded as the picker does");
    measureInFreshProcess(argv[0], large.string(), platform::Image::kMaxDecodedPixels,
                          "12-megapixel photo, decoded at full size");
    cv::resize(stored, stretched, cv::Size(9600, 7296), 0, 0, cv::INTER_CUBIC);
    cv::imwrite(large.string(), stretched, {cv::IMWRITE_JPEG_QUALITY, 92});
    measureInFreshProcess(argv[0], large.string(), platform::Image::kMaxPhotoPixels,
                          "70-megapixel photo, decoded as the picker does");
    cv::imwrite(large.string(), stored, {cv::IMWRITE_JPEG_QUALITY, 92});
    if (writeJpegClaiming(large.string(), large.string(), 65000, 65000)) {
      measureInFreshProcess(argv[0], large.string(), platform::Image::kMaxPhotoPixels,
                            "header claiming 65000 x 65000, as the picker");
    }
    std::filesystem::remove(large);
  }
  return 0;
}
