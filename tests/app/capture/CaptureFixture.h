#pragma once
// The app launched headless on the built resources with the capture screen
// pushed; photos are handed to its picker through the file chooser, and the
// reference reading of a photo is what the recognition benchmark runs.
#include <gtest/gtest.h>

#include <QString>
#include <array>
#include <chrono>
#include <filesystem>
#include <memory>
#include <opencv2/core.hpp>
#include <string>
#include <vector>

#include "app/UncheckedPuzzle.h"
#include "app/capture/CapturePuzzleViewController.h"
#include "app/capture/EAGLView.h"
#include "app/capture/PuzzleCheckViewController.h"
#include "app/capture/PuzzlePhotoGuidelinesViewController.h"
#include "platform/graphics/Image.h"
#include "platform/ui/controls/ImagePickerController.h"
#include "recognition/CellReading.h"
#include "recognition/GridFinder.h"
#include "recognition/ImageUtils.h"
#include "recognition/NeuralNet.h"
#include "recognition/RecognitionConstants.h"
#include "tests/app/ScreenFixture.h"

inline const std::string kTrainingPhotos = VELMORA_SHARED_DATA "/photos/train";

// What the recognition benchmark reads for a photo: the grid (empty when
// none was found) and the 81 values.
struct ReferenceReading {
  cv::Mat rectified;
  std::array<int, 81> values{};
};

inline ReferenceReading referenceReading(const platform::Image& photo) {
  ReferenceReading reading;
  cv::Mat input(recognition::WORK_SIZE, CV_8UC3);
  recognition::ImageUtils::drawUIImage(photo, input);
  cv::Mat rectified(recognition::FINAL_SIZE, CV_8UC1, cv::Scalar(0));
  recognition::GridFinder finder(nullptr);
  if (!finder.findGridInCVImg(input, rectified)) return reading;
  const recognition::NeuralNet net("new-fonts-and-sizes-1-");
  reading.values = recognition::readCells(rectified, net).values;
  reading.rectified = rectified;
  return reading;
}

class CaptureFixture : public ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    if (platform::resourcePath("CubeDefault", "png", "images").empty())
      GTEST_SKIP() << "the build tree's resources are not built";
    auto made = std::make_shared<CapturePuzzleViewController>();
    made->setJobMinimumDuration(RecognitionJob::MinimumDuration::None);
    screen = made;
    delegate->navigationController()->pushViewController(std::move(made), /*animated=*/false);
    harness->processEvents();
    ASSERT_TRUE(screen->isViewLoaded());
  }

  void TearDown() override {
    platform::ImagePickerController::setFileChooser(nullptr);
    if (screen) harness->waitFor([this] { return !screen->isJobRunning(); }, 20.0);
    screen.reset();
    ScreenFixture::TearDown();
  }

  // Taps the library button with a file chooser that answers `path`, and
  // waits until the job's end status has been handled; jobSeconds is then
  // the time from the tap to the end status, at least the job's own.
  void pickPhoto(const std::string& path) {
    platform::ImagePickerController::setFileChooser(
        [path](QWidget*, const QString&, std::function<void(const QString&)> answer) {
          answer(QString::fromStdString(path));
        });
    jobSeconds = 0.0;
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(harness->tapObject("buttonLib"));
    ASSERT_TRUE(harness->waitFor([this] { return screen->isJobRunning(); }))
        << "the job did not start";
    ASSERT_TRUE(harness->waitFor([this] { return !screen->isJobRunning(); }, 30.0))
        << "the job did not end";
    jobSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    harness->processEvents();
  }

  PuzzleCheckViewController* checkScreen() const {
    return dynamic_cast<PuzzleCheckViewController*>(
        delegate->navigationController()->topViewController());
  }
  PuzzlePhotoGuidelinesViewController* guidelinesPage() const {
    return dynamic_cast<PuzzlePhotoGuidelinesViewController*>(screen->modalViewController());
  }

  std::array<int, 81> bufferValues() const {
    std::array<int, 81> values{};
    for (int cell = 0; cell < 81; ++cell)
      values[cell] = delegate->uncheckedPuzzle()->getCellFromRow(cell / 9, cell % 9);
    return values;
  }

  bool logged(const std::string& start) const {
    for (const std::string& line : log) {
      if (line.rfind(start, 0) == 0) return true;
    }
    return false;
  }

  bool buttonsEnabled() const {
    return screen->outlets().buttonBack->isEnabled() && screen->outlets().buttonLib->isEnabled();
  }

  std::shared_ptr<CapturePuzzleViewController> screen;
  double jobSeconds = 0.0;
};
