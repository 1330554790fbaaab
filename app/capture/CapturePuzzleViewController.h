#pragma once
// The capture screen: the user takes a photo of a printed puzzle with the
// camera or picks one from the photo library; the recognition job reads it
// on a thread of its own while the progress cube shows its six images, with
// music. After a success the check screen is pushed with the rectified grid;
// after a failure the photo guidelines page is shown modally.
//
// States: idle (Back and Library enabled, Camera if available) -> picking
// (all disabled) -> working (all disabled, spinner, cube turning) -> idle.
// The three buttons stay disabled from the picker's start until the job's
// end status has been handled, so no second job, no other screen and
// nothing else touches the hand-over buffer while a job runs.
#include <QPointer>
#include <memory>
#include <opencv2/core.hpp>

#include "app/capture/RecognitionJob.h"
#include "platform/graphics/Image.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/controls/ImagePickerController.h"
#include "ui_CapturePuzzleViewController.h"

namespace platform {
class Control;
class Timer;
}  // namespace platform

class AudioPlayer;
class EAGLView;
class TandriGUIAppDelegate;

class CapturePuzzleViewController : public platform::ViewController,
                                    public platform::ImagePickerControllerDelegate {
  Q_OBJECT

 public:
  static constexpr const char* kLayoutName = "CapturePuzzleViewController";
  static constexpr int kPortraitOrientation = 1;
  static constexpr double kResetDelaySeconds = 0.1;
  static constexpr int kTextureSize = 256;
  static constexpr int kFirstProgressFace = 5;  // the cube's right-hand face

  // The face cycle: the cube face that receives the image after one loaded
  // into `face` (0 -> 5 -> 2 -> 4 -> 0; 1 and 3 -> 0; others unchanged).
  static int nextFace(int face);

  CapturePuzzleViewController();
  ~CapturePuzzleViewController() override;

  bool shouldAutorotateToInterfaceOrientation(int orientation) const {
    return orientation == kPortraitOrientation;
  }

  // Loads `source` into the cube face currTexture() as a 256x256 colour
  // texture (a grey image is expanded to three channels first), queues a
  // quarter turn and moves currTexture() on by the face cycle. Without a
  // usable cube only the face moves on.
  void setNextTexture(const cv::Mat& source);
  // Disables the three buttons and presents the picker of that source.
  void showPickerOfType(platform::ImagePickerController::SourceType sourceType);
  // Stops the spinner and the cube and enables the buttons.
  void resetUI();
  // The job's end status (main thread): resetUI, then the check screen or
  // the guidelines page.
  void didStopJobWithStatus(bool succeeded);

  // The job's thread body and the job (CapturePuzzleViewControllerJob.cpp).
  void inThreadStartDoJob(const platform::Image& photo);
  bool useImage(const platform::Image& photo);

  // The picker's answers.
  void imagePickerController(platform::ImagePickerController& picker,
                             const platform::Image& image) override;
  void imagePickerControllerDidCancel(platform::ImagePickerController& picker) override;
  // A file that could not be read goes to the job as no photo, which fails.
  bool imagePickerControllerDidFailToReadPhoto(platform::ImagePickerController& picker,
                                               const std::string& error) override;

  // The running application's delegate, looked up at each use (none while the
  // application goes).
  TandriGUIAppDelegate* appDelegate() const;
  EAGLView* glView() const;
  const platform::Image& puzzleImage() const { return puzzleImage_; }
  void setPuzzleImage(const platform::Image& image) { puzzleImage_ = image; }
  int currTexture() const { return currTexture_; }
  void setCurrTexture(int face) { currTexture_ = face; }

  // State, for tests.
  const Ui::CapturePuzzleViewController& outlets() const { return form_; }
  platform::ActivityIndicatorView* spinner() const { return spinner_.data(); }
  const std::shared_ptr<AudioPlayer>& cubeMusicPlayer() const { return cubeMusicPlayer_; }
  bool isCameraAvailable() const { return isCameraAvailable_; }
  bool isJobRunning() const { return jobRunning_; }
  // Tests leave out the job's deliberate wait.
  void setJobMinimumDuration(RecognitionJob::MinimumDuration duration) {
    jobMinimumDuration_ = duration;
  }

 public slots:
  void openPickerCam();
  void openPickerLib();
  void returnToMenu(platform::Control* sender);

 protected:
  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

 private:
  void enableButtons();  // Camera only if it is available
  void disableButtons();
  void showSpinner();
  // The cube back to the default face at 0 degrees.
  void resetCube();

  Ui::CapturePuzzleViewController form_;  // buttonCam, buttonLib, buttonBack, glView
  QPointer<platform::ActivityIndicatorView> spinner_;
  int currTexture_ = 0;  // 0..5
  platform::Image puzzleImage_;
  // Shared with the job, which rewinds and starts it from its thread.
  std::shared_ptr<AudioPlayer> cubeMusicPlayer_;
  bool firstLoad_ = true;
  bool ignoreVWA_ = false;
  bool isCameraAvailable_ = false;
  bool jobRunning_ = false;
  RecognitionJob::MinimumDuration jobMinimumDuration_ = RecognitionJob::MinimumDuration::Deliberate;
  std::shared_ptr<platform::Timer> resetCall_;
};
