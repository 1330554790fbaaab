// The capture screen's side of the recognition job: its thread, and the
// calls through which the job reaches the screen. The thread holds the
// screen while the job runs (the hold goes on the main thread when the body
// ends); the progress call, the image setter and the end status hold it
// without owning it. The face for the first progress image is set on the
// main thread too, while the job waits.
#include <memory>

#include "app/AudioPlayer.h"
#include "app/TandriGUIAppDelegate.h"
#include "app/capture/CapturePuzzleViewController.h"
#include "app/capture/RecognitionJob.h"
#include "platform/audio/AudioFilePlayer.h"
#include "platform/foundation/Invocation.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/Thread.h"

void CapturePuzzleViewController::inThreadStartDoJob(const platform::Image& photo) {
  jobRunning_ = true;
  auto self = std::static_pointer_cast<CapturePuzzleViewController>(shared_from_this());
  platform::Thread::detachNewThread([self, photo] {
    const bool succeeded = self->useImage(photo);
    std::weak_ptr<CapturePuzzleViewController> screen = self;
    platform::performOnMainThread(
        [screen, succeeded] {
          if (auto held = screen.lock()) held->didStopJobWithStatus(succeeded);
        },
        /*waitUntilDone=*/false);
  });
}

bool CapturePuzzleViewController::useImage(const platform::Image& photo) {
  const std::weak_ptr<CapturePuzzleViewController> screen =
      std::static_pointer_cast<CapturePuzzleViewController>(shared_from_this());
  platform::Invocation progress = platform::Invocation::forWeakTarget<cv::Mat>(
      screen,
      [](CapturePuzzleViewController& target, cv::Mat* image) { target.setNextTexture(*image); });
  platform::Invocation imageSetter = platform::Invocation::forWeakTarget<platform::Image>(
      screen, [](CapturePuzzleViewController& target, platform::Image* image) {
        target.setPuzzleImage(*image);
      });

  RecognitionJob::Calls calls;
  const std::shared_ptr<AudioPlayer> music = cubeMusicPlayer_;
  calls.restartMusic = [music] {
    if (!music || !music->soundPlayer()) return;
    music->soundPlayer()->setCurrentTime(0.0);
    if (!music->soundPlayer()->isPlaying()) music->playSound();
  };
  // The face belongs to the main thread, where the cube and its readers are.
  calls.beforeSearch = [this] {
    platform::performOnMainThread([this] { currTexture_ = kFirstProgressFace; },
                                  /*waitUntilDone=*/true);
  };
  calls.progress = &progress;
  calls.handOverPuzzleImage = [&imageSetter](const platform::Image& image) {
    platform::Image handedOver = image;
    imageSetter.setArgument(&handedOver);
    imageSetter.invokeOnMainThread(/*waitUntilDone=*/true);
  };
  std::shared_ptr<UncheckedPuzzle> buffer =
      appDelegate() != nullptr ? appDelegate()->uncheckedPuzzle() : nullptr;
  RecognitionJob job(std::move(buffer), std::move(calls), jobMinimumDuration_);
  return job.useImage(photo);
}
