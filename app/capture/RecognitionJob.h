#pragma once
// The recognition job: one picked photo becomes a rectified 495x495 grey
// grid and 81 cell values in the hand-over buffer. The capture screen runs
// it on a thread of its own (CapturePuzzleViewController::inThreadStartDoJob);
// benchmarks and tests run it directly.
//
//   photo -> 400x400 colour (orientation applied) -> grid finder (six
//   progress images through the progress call) -> cell loop
//   (recognition::readCells) -> buffer -> grid image handed over.
//
// The buffer is written only when a grid was found, row by row from the top
// left, without a lock: the capture screen keeps everything else off it
// while the job runs. A successful job lasts at least kMinimumSeconds (the
// cube's show), a failed one answers at once.
#include <functional>
#include <memory>
#include <opencv2/core.hpp>

#include "platform/foundation/Invocation.h"
#include "platform/graphics/Image.h"
#include "recognition/CellReading.h"

class UncheckedPuzzle;

class RecognitionJob {
 public:
  static constexpr double kMinimumSeconds = 7.0;
  static constexpr const char* kNetPrefix = "new-fonts-and-sizes-1-";
  enum class MinimumDuration { Deliberate, None };

  // What the job calls outside itself, in order of first use; each may be
  // empty. All are called on the job's thread.
  struct Calls {
    std::function<void()> restartMusic;
    // Just before the search: the cube face of the first progress image.
    std::function<void()> beforeSearch;
    // The grid finder's progress call (its argument a cv::Mat*), performed
    // on the main thread while the job waits.
    platform::Invocation* progress = nullptr;
    // The rectified grid as a colour platform image, after a successful
    // search; the callee hands it to the main thread and returns when it
    // has been taken.
    std::function<void(const platform::Image&)> handOverPuzzleImage;
  };

  RecognitionJob(std::shared_ptr<UncheckedPuzzle> buffer, Calls calls,
                 MinimumDuration minimumDuration);

  // useImage: true when a grid was found and its cells were read (and not
  // all 81 read as 8). A null photo (one that could not be decoded) and an
  // error of the imaging library answer false with a log line.
  bool useImage(const platform::Image& photo);

  // After useImage: the cells read (all 0 when no grid was found), the
  // rectified grid (empty then) and the time worked, without the wait.
  const recognition::CellReadout& readout() const { return readout_; }
  const cv::Mat& rectified() const { return rectified_; }
  double secondsWorked() const { return secondsWorked_; }

 private:
  bool search(const platform::Image& photo);
  void writeBuffer();

  std::shared_ptr<UncheckedPuzzle> buffer_;
  Calls calls_;
  MinimumDuration minimumDuration_;
  recognition::CellReadout readout_;
  cv::Mat rectified_;
  double secondsWorked_ = 0.0;
};
