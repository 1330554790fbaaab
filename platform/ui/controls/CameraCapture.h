#pragma once
// Frames from the first camera device, grabbed on a thread of their own so
// that the live preview never blocks the main thread.
#include <QImage>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

namespace cv {
class VideoCapture;
}

namespace platform {

class CameraCapture {
 public:
  CameraCapture();
  ~CameraCapture();  // stops and joins the grabbing thread
  CameraCapture(const CameraCapture&) = delete;
  CameraCapture& operator=(const CameraCapture&) = delete;

  // Whether the first camera device exists and opens.
  static bool isAvailable();

  // Opens the device and starts grabbing; false when it does not open.
  bool start();
  void stop();
  bool isRunning() const { return running_; }

  // The newest frame (RGB), or a null image before the first one arrived.
  QImage latestFrame() const;
  // Increases with every frame grabbed, so a preview can skip repaints.
  unsigned frameCount() const { return frameCount_; }

 private:
  void grabLoop();

  std::unique_ptr<cv::VideoCapture> capture_;
  std::thread grabber_;
  std::atomic<bool> running_{false};
  std::atomic<unsigned> frameCount_{0};
  mutable std::mutex frameLock_;
  QImage frame_;
};

}  // namespace platform
