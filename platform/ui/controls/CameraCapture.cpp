/*
 * Grabs frames from the first camera on a worker thread and hands the newest one to callers as an
 * RGB image. start opens the device and launches grabLoop, which converts each frame, stores it
 * under frameLock_ and then raises frameCount_. running_ carries the end of grabbing both ways:
 * stop clears it to end the loop, and the loop clears it when a read fails.
 */
#include "platform/ui/controls/CameraCapture.h"

#include <QFileInfo>
#include <opencv2/core.hpp>
#include <opencv2/videoio.hpp>

#include "platform/foundation/Log.h"

namespace platform {
namespace {

constexpr int kFirstCamera = 0;
constexpr const char* kFirstCameraNode = "/dev/video0";

std::unique_ptr<cv::VideoCapture> openFirstCamera() {
  // Without the device node OpenCV would only print warnings.
  if (!QFileInfo::exists(kFirstCameraNode)) return nullptr;
  auto capture = std::make_unique<cv::VideoCapture>();
  try {
    if (!capture->open(kFirstCamera, cv::CAP_V4L2)) return nullptr;
  } catch (const cv::Exception& error) {
    logLine("camera: %s", error.what());
    return nullptr;
  }
  return capture;
}

QImage imageFromFrame(const cv::Mat& frame) {
  if (frame.empty() || frame.depth() != CV_8U) return {};
  if (frame.channels() == 3) {
    // Borrows the Mat's pixels without copying; step is passed because OpenCV rows may be padded
    // beyond cols times channels.
    QImage wrapped(frame.data, frame.cols, frame.rows, static_cast<qsizetype>(frame.step),
                   QImage::Format_BGR888);
    return wrapped.convertToFormat(QImage::Format_RGB888);  // deep copy
  }
  if (frame.channels() == 1) {
    QImage wrapped(frame.data, frame.cols, frame.rows, static_cast<qsizetype>(frame.step),
                   QImage::Format_Grayscale8);
    return wrapped.convertToFormat(QImage::Format_RGB888);
  }
  return {};
}

}  // namespace

CameraCapture::CameraCapture() = default;

CameraCapture::~CameraCapture() { stop(); }

bool CameraCapture::isAvailable() { return openFirstCamera() != nullptr; }

bool CameraCapture::start() {
  if (running_) return true;
  stop();  // a grabber that ended on its own is joined before a new one starts
  capture_ = openFirstCamera();
  if (!capture_) {
    logLine("camera: no camera device");
    return false;
  }
  running_ = true;
  grabber_ = std::thread([this] { grabLoop(); });
  return true;
}

void CameraCapture::stop() {
  // The flag must fall before the join, or the loop would keep running. capture_ goes last because
  // grabLoop reads through it, and a read in progress has to return first.
  running_ = false;
  if (grabber_.joinable()) grabber_.join();
  capture_.reset();
}

QImage CameraCapture::latestFrame() const {
  std::lock_guard<std::mutex> guard(frameLock_);
  return frame_;
}

void CameraCapture::grabLoop() {
  cv::Mat frame;
  while (running_) {
    bool grabbed = false;
    try {
      grabbed = capture_->read(frame);
    } catch (const cv::Exception& error) {
      logLine("camera: %s", error.what());
    }
    if (!grabbed) {
      logLine("camera: the device stopped delivering frames");
      running_ = false;
      break;
    }
    QImage image = imageFromFrame(frame);
    if (image.isNull()) continue;
    {
      std::lock_guard<std::mutex> guard(frameLock_);
      frame_ = std::move(image);
    }
    // Raised after the frame is stored, so a reader that sees a new count gets that frame or a
    // newer one.
    ++frameCount_;
  }
}

}  // namespace platform
