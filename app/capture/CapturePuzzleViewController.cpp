/*
 * Runs the capture screen's cycle: a tap opens a picker, the picked photo starts the cube, the
 * spinner and the job, and the job's end status puts the screen back and opens the next one.
 * ignoreVWA_ ties these steps together: it is set before the picker covers the screen, so that its
 * dismissal leaves the running cube alone, and cleared at the job's end, so that the next
 * appearance starts afresh. currTexture_ names the cube face for the next image; loading one is
 * followed by the push of a quarter turn.
 */
#include "app/capture/CapturePuzzleViewController.h"

#include <opencv2/imgproc.hpp>

#include "app/AudioPlayer.h"
#include "app/TandriGUIAppDelegate.h"
#include "app/Utils.h"
#include "app/capture/EAGLView.h"
#include "app/capture/PuzzleCheckViewController.h"
#include "app/capture/PuzzlePhotoGuidelinesViewController.h"
#include "platform/audio/AudioFilePlayer.h"
#include "platform/foundation/DelayedCall.h"
#include "platform/foundation/Log.h"
#include "platform/ui/NavigationController.h"
#include "recognition/ImageUtils.h"

// The order is the one in which quarter turns bring the sides to the front: right at 90 degrees,
// back at 180, left at 270, front again at 360. An image thus goes to a side still out of view and
// the next turn reveals it. Top (1) and bottom (3) are outside this ring and lead back into it at
// 0.
int CapturePuzzleViewController::nextFace(int face) {
  switch (face) {
    case 0:
      return 5;
    case 5:
      return 2;
    case 2:
      return 4;
    case 4:
    case 1:
    case 3:
      return 0;
    default:
      return face;
  }
}

CapturePuzzleViewController::CapturePuzzleViewController() = default;

CapturePuzzleViewController::~CapturePuzzleViewController() {
  if (resetCall_) resetCall_->invalidate();
  if (EAGLView* cube = glView()) cube->stopAnimation();
}

// Null until loadView has filled form_, so callers test the result before they use it.
EAGLView* CapturePuzzleViewController::glView() const {
  return isViewLoaded() ? form_.glView : nullptr;
}

void CapturePuzzleViewController::loadView() { loadViewFromLayout(form_); }

TandriGUIAppDelegate* CapturePuzzleViewController::appDelegate() const {
  return TandriGUIAppDelegate::shared();
}

void CapturePuzzleViewController::viewDidLoad() {
  if (!cubeMusicPlayer_) {
    cubeMusicPlayer_ = std::make_shared<AudioPlayer>("solution11s", "mp3", /*isMusic=*/true);
  }
  firstLoad_ = true;
  ignoreVWA_ = false;
  isCameraAvailable_ = platform::ImagePickerController::isSourceTypeAvailable(
      platform::ImagePickerController::SourceType::Camera);
  if (!isCameraAvailable_) form_.buttonCam->setEnabled(false);
}

// On the first appearance only the cube is prepared. On a later one that is not ignored, the
// spinner shows for kResetDelaySeconds until resetUI removes it and enables the buttons. The flag
// is left true at the end, so further appearances reset nothing until didStopJobWithStatus clears
// it.
void CapturePuzzleViewController::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  if (ignoreVWA_) return;
  resetCube();
  if (!firstLoad_) {
    if (EAGLView* cube = glView(); cube && cube->hasUsableContext()) cube->startAnimation();
    showSpinner();
    // Held weakly, because the screen may be destroyed before the delay is over.
    QPointer<CapturePuzzleViewController> self(this);
    if (resetCall_) resetCall_->invalidate();
    resetCall_ = platform::performAfterDelay(kResetDelaySeconds, [self] {
      if (!self.isNull()) self->resetUI();
    });
  }
  firstLoad_ = false;
  ignoreVWA_ = true;
}

// Either branch leaves currTexture_ at 5: the default picture goes to face 0 and the cycle steps
// on, or, without the picture, it only steps on.
void CapturePuzzleViewController::resetCube() {
  currTexture_ = 0;
  const platform::Image defaultFace = platform::Image::named("CubeDefault.png");
  cv::Mat face = recognition::ImageUtils::getCVImageFromCGImage(defaultFace);
  EAGLView* cube = glView();
  if (cube && cube->hasUsableContext()) {
    cube->clearRotations();
    cube->undoRotation();  // the push of the next step does not turn the cube
  }
  if (!face.empty()) {
    setNextTexture(face);
  } else {
    currTexture_ = nextFace(currTexture_);
  }
  if (cube && cube->hasUsableContext()) cube->setRotation(0.0f);
}

void CapturePuzzleViewController::setNextTexture(const cv::Mat& source) {
  EAGLView* cube = glView();
  if (cube && cube->hasUsableContext() && !source.empty()) {
    const auto& textures = cube->getTextureLocationArray();
    // Core OpenGL ES 1.1 wants texture sides that are powers of two, as 256 is; a source that is
    // not square is stretched to fit.
    cv::Mat scaled(kTextureSize, kTextureSize, CV_8UC3);
    platform::Image texture;
    if (source.channels() == 3) {
      cv::resize(source, scaled, scaled.size(), 0, 0, cv::INTER_LINEAR);
      texture = recognition::ImageUtils::getCGImageFromCVImage(
          scaled, recognition::ImageUtils::UsingBGR::Yes);
    } else {
      // A source without three channels is taken as grey and must have exactly one. The three
      // channels made from it are equal, so their order does not matter.
      cv::Mat colour;
      cv::cvtColor(source, colour, cv::COLOR_GRAY2BGR);
      cv::resize(colour, scaled, scaled.size(), 0, 0, cv::INTER_LINEAR);
      texture = recognition::ImageUtils::getCGImageFromCVImage(
          scaled, recognition::ImageUtils::UsingBGR::No);
    }
    // Guards the array index: setCurrTexture takes any value, and nextFace returns an unknown face
    // unchanged.
    if (currTexture_ >= 0 && currTexture_ < EAGLView::kFaceCount) {
      cube->loadTextureFromCGImage(texture, textures[currTexture_]);
    }
    cube->pushRotation();
  }
  currTexture_ = nextFace(currTexture_);
}

void CapturePuzzleViewController::enableButtons() {
  form_.buttonBack->setEnabled(true);
  form_.buttonCam->setEnabled(isCameraAvailable_);
  form_.buttonLib->setEnabled(true);
}

void CapturePuzzleViewController::disableButtons() {
  form_.buttonBack->setEnabled(false);
  form_.buttonCam->setEnabled(false);
  form_.buttonLib->setEnabled(false);
}

// A spinner already on screen is reused, so repeated calls do not stack views. It sits midway
// between the two buttons: centres at x = 80 and 240 put it at 160.
void CapturePuzzleViewController::showSpinner() {
  if (spinner_.isNull()) {
    spinner_ =
        new platform::ActivityIndicatorView(platform::ActivityIndicatorView::Style::WhiteLarge);
    view()->addSubview(spinner_);
  }
  const platform::Point library = form_.buttonLib->center();
  const platform::Point camera = form_.buttonCam->center();
  spinner_->setCenter(platform::Point{(library.x + camera.x) / 2, library.y});
  spinner_->startAnimating();
}

// Works without a spinner or a cube. Deleting the spinner also clears the QPointer, which tells
// the next showSpinner to create a new one.
void CapturePuzzleViewController::resetUI() {
  if (!spinner_.isNull()) {
    spinner_->stopAnimating();
    spinner_->removeFromSuperview();
    delete spinner_.data();
  }
  if (EAGLView* cube = glView()) cube->stopAnimation();
  enableButtons();
}

void CapturePuzzleViewController::openPickerCam() {
  Utils::playButtonClick(appDelegate());
  if (platform::ImagePickerController::isSourceTypeAvailable(
          platform::ImagePickerController::SourceType::Camera)) {
    showPickerOfType(platform::ImagePickerController::SourceType::Camera);
  }
}

void CapturePuzzleViewController::openPickerLib() {
  Utils::playButtonClick(appDelegate());
  if (platform::ImagePickerController::isSourceTypeAvailable(
          platform::ImagePickerController::SourceType::PhotoLibrary)) {
    showPickerOfType(platform::ImagePickerController::SourceType::PhotoLibrary);
  }
}

void CapturePuzzleViewController::showPickerOfType(
    platform::ImagePickerController::SourceType sourceType) {
  // Disabled before the picker slides in, so a second tap cannot open another one.
  disableButtons();
  auto picker = std::make_shared<platform::ImagePickerController>();
  picker->setSourceType(sourceType);
  picker->setDelegate(this);
  ignoreVWA_ = true;
  presentModalViewController(std::move(picker), /*animated=*/true);
}

void CapturePuzzleViewController::imagePickerControllerDidCancel(
    platform::ImagePickerController& picker) {
  // No job was started, so no end status will come to enable the buttons.
  enableButtons();
  ignoreVWA_ = true;
  picker.dismissModalViewControllerAnimated(/*animated=*/true);
}

void CapturePuzzleViewController::imagePickerController(platform::ImagePickerController& picker,
                                                        const platform::Image& image) {
  if (EAGLView* cube = glView(); cube && cube->hasUsableContext()) cube->startAnimation();
  showSpinner();
  inThreadStartDoJob(image);
  picker.dismissModalViewControllerAnimated(/*animated=*/true);
}

// Takes the path of a picked photo, so the job's failure brings back the buttons and no second
// clean-up is needed here.
bool CapturePuzzleViewController::imagePickerControllerDidFailToReadPhoto(
    platform::ImagePickerController& picker, const std::string& error) {
  platform::logLine("the picked photo cannot be read: %s", error.c_str());
  imagePickerController(picker, platform::Image());
  return true;
}

void CapturePuzzleViewController::didStopJobWithStatus(bool succeeded) {
  jobRunning_ = false;
  resetUI();
  ignoreVWA_ = false;
  // A screen that left the navigation stack while its job ran shows nothing more.
  if (navigationController() == nullptr) return;
  if (succeeded) {
    std::shared_ptr<PuzzleCheckViewController> check =
        PuzzleCheckViewController::initWithNibName(PuzzleCheckViewController::kLayoutName);
    if (check) {
      // The image is already in place: the job's setter waits for the main thread, and the end
      // status is posted only after the job returns.
      check->setPuzzleImage(puzzleImage_);
      navigationController()->pushViewController(std::move(check), /*animated=*/true);
    }
  } else {
    presentModalViewController(PuzzlePhotoGuidelinesViewController::initWithNibName(
                                   PuzzlePhotoGuidelinesViewController::kLayoutName),
                               /*animated=*/true);
    // Paused and not released, since the next job rewinds this same player and starts it again.
    // After a success the tune plays on.
    if (cubeMusicPlayer_ && cubeMusicPlayer_->soundPlayer()) {
      cubeMusicPlayer_->soundPlayer()->pause();
    }
  }
}

void CapturePuzzleViewController::returnToMenu(platform::Control* /*sender*/) {
  Utils::playButtonClick(appDelegate());
  ignoreVWA_ = true;
  cubeMusicPlayer_.reset();  // a tune that plays is not stopped
  if (navigationController() != nullptr) navigationController()->popViewControllerAnimated(true);
}
