/*
 * Reads a photo into 81 cell values and times the work. useImage() clears the old results, runs
 * search() and turns its outcome into the answer; search() finds the grid, reads the cells, fills
 * the buffer and only then hands the grid image over, so the receiver can count on a filled
 * buffer.
 */
#include "app/capture/RecognitionJob.h"

#include <chrono>
#include <opencv2/imgproc.hpp>

#include "app/UncheckedPuzzle.h"
#include "platform/foundation/Folders.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Thread.h"
#include "recognition/GridFinder.h"
#include "recognition/ImageUtils.h"
#include "recognition/NeuralNet.h"
#include "recognition/RecognitionConstants.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

// The buffer is shared, but calls_.progress is a plain pointer that has to outlive the job.
RecognitionJob::RecognitionJob(std::shared_ptr<UncheckedPuzzle> buffer, Calls calls,
                               MinimumDuration minimumDuration)
    : buffer_(std::move(buffer)), calls_(std::move(calls)), minimumDuration_(minimumDuration) {}

bool RecognitionJob::useImage(const platform::Image& photo) {
  platform::logLine("UseImage Started\n");
  const Clock::time_point started = Clock::now();
  // Cleared first so that a null photo or a failed search does not leave an earlier run's results.
  readout_ = recognition::CellReadout();
  rectified_.release();
  if (calls_.restartMusic) calls_.restartMusic();
  if (photo.isNull()) {
    platform::logLine("UseImage: no photo to read (it could not be decoded)");
    secondsWorked_ = secondsSince(started);
    return false;
  }
  bool found = false;
  try {
    found = search(photo);
  } catch (const cv::Exception& error) {
    platform::logLine("UseImage: the imaging library failed: %s", error.what());
    found = false;
  }
  secondsWorked_ = secondsSince(started);
  // A readout of 81 eights is refused too, although search() has already filled the buffer by
  // then.
  if (!found || readout_.readAsEight > 80) return false;
  // After 2.5 seconds of work the job sleeps for 4.5 more. secondsWorked_ was taken before this,
  // so it leaves out the wait.
  if (minimumDuration_ == MinimumDuration::Deliberate && secondsWorked_ > 0.0 &&
      secondsWorked_ < kMinimumSeconds) {
    platform::Thread::sleepFor(kMinimumSeconds - secondsWorked_);
  }
  return true;
}

bool RecognitionJob::search(const platform::Image& photo) {
  cv::Mat input(recognition::WORK_SIZE, CV_8UC3);
  recognition::ImageUtils::drawUIImage(photo, input);
  platform::logLine("Converted Image\n");
  cv::Mat rectified(recognition::FINAL_SIZE, CV_8UC1, cv::Scalar(0));
  if (calls_.beforeSearch) calls_.beforeSearch();
  bool found = false;
  {
    // The inner block ends the finder's life before the net is loaded.
    recognition::GridFinder finder(calls_.progress);
    found = finder.findGridInCVImg(input, rectified);
  }
  if (!found) return false;

  platform::logLine("Rectified\n");
  platform::logLine("Creating the neural net...");
  {
    const recognition::NeuralNet net(platform::resourceFolder() + "/" + kNetPrefix);
    platform::logLine("Done");
    readout_ = recognition::readCells(rectified, net);
  }
  writeBuffer();
  platform::logLine("Squares analysed by NN: %d", readout_.analysed);
  platform::logText(recognition::cellDebugText(readout_.values));
  rectified_ = rectified;

  if (calls_.handOverPuzzleImage) {
    cv::Mat colour;
    // All three channels get the same grey value, so the channel order makes no difference to the
    // image.
    cv::cvtColor(rectified, colour, cv::COLOR_GRAY2BGR);
    calls_.handOverPuzzleImage(recognition::ImageUtils::getCGImageFromCVImage(
        colour, recognition::ImageUtils::UsingBGR::No));
  }
  return true;
}

void RecognitionJob::writeBuffer() {
  if (!buffer_) return;
  UncheckedPuzzle& buffer = *buffer_;
  buffer.setCellsRemaining(81);
  buffer.setInUse(true);
  buffer.setIsCaptured(true);
  for (int row = 0; row < recognition::kGridCells; ++row) {
    for (int column = 0; column < recognition::kGridCells; ++column) {
      buffer.setCellInRow(
          row, column,
          static_cast<int8_t>(readout_.values[row * recognition::kGridCells + column]));
      // One is taken off after each stored cell, so the count falls from 81 as the rows fill.
      buffer.setCellsRemaining(buffer.cellsRemaining() - 1);
    }
  }
}
