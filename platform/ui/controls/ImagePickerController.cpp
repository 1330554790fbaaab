/*
 * Runs one photo choice from presentation to a single answer. The first viewWillAppear queues
 * either openLibrary or startCamera, according to the source type. The library path goes through a
 * chooser callback to libraryAnswered, which decodes the file; the camera path polls CameraCapture
 * with a timer for the preview until takePhoto takes a frame. Both paths, and cancelling, end in
 * the answer... methods, which share answered_ so that later events are ignored.
 */
#include "platform/ui/controls/ImagePickerController.h"

#include <QDir>
#include <QFileDialog>
#include <QPainter>
#include <QStandardPaths>

#include "platform/foundation/Log.h"
#include "platform/graphics/DrawingContext.h"
#include "platform/graphics/ImageQt.h"
#include "platform/ui/Window.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/CameraCapture.h"
#include "platform/ui/controls/Label.h"

namespace platform {
namespace {

constexpr double kToolbarHeight = 54.0;
// About 30 checks a second.
constexpr int kPreviewIntervalMilliseconds = 33;
// Upper-case names too: some native dialogs match patterns case-sensitively.
constexpr const char* kPhotoFilter = "Photos (*.jpg *.jpeg *.png *.JPG *.JPEG *.PNG)";

// One chooser shared by all pickers, created on first use. While it is empty, openLibrary uses the
// file dialog.
ImagePickerController::FileChooser& fileChooser() {
  static ImagePickerController::FileChooser chooser;
  return chooser;
}

void chooseWithFileDialog(QWidget* parent, const QString& folder,
                          std::function<void(const QString&)> answer) {
  auto* dialog =
      new QFileDialog(parent != nullptr ? parent->window() : nullptr,
                      QStringLiteral("Choose a Photo"), folder, QString::fromLatin1(kPhotoFilter));
  dialog->setFileMode(QFileDialog::ExistingFile);
  dialog->setAcceptMode(QFileDialog::AcceptOpen);
  // Not modal: the desktop drops the closes of a window that a modal dialog
  // blocks, and closing the main window must still end the app (it rejects
  // this dialog first). The picker keeps its own controls off meanwhile.
  dialog->setWindowModality(Qt::NonModal);
  // The dialog deletes itself after closing, so nobody has to keep the pointer.
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, answer](int result) {
    // A rejected dialog can still list a selection, so the result code is checked as well;
    // anything but an accepted file becomes the empty path that means cancel.
    const QStringList files = dialog->selectedFiles();
    answer(result == QDialog::Accepted && !files.isEmpty() ? files.front() : QString());
  });
  dialog->show();
}

}  // namespace

// The camera's newest frame, fitted into the view.
class CameraPreviewView : public View {
 public:
  explicit CameraPreviewView(QWidget* parent) : View(parent) {
    View::setBackgroundColor(Color::black());
    setUserInteractionEnabled(false);
  }
  void showFrame(QImage frame) {
    frame_ = std::move(frame);
    setNeedsDisplay();
  }

 protected:
  void drawRect(DrawingContext& context, const Rect& /*rect*/) override {
    if (frame_.isNull()) return;
    // Scales to fit without cropping and centres the rest: a 640 by 480 frame in a 320 by 426 view
    // becomes 320 by 240, placed 93 from the top.
    const QSizeF fitted =
        QSizeF(frame_.size())
            .scaled(QSizeF(bounds().width(), bounds().height()), Qt::KeepAspectRatio);
    const QRectF target((bounds().width() - fitted.width()) / 2.0,
                        (bounds().height() - fitted.height()) / 2.0, fitted.width(),
                        fitted.height());
    context.painter().drawImage(target, frame_);
  }

 private:
  QImage frame_;
};

ImagePickerController::ImagePickerController() {
  previewTimer_.setInterval(kPreviewIntervalMilliseconds);
  connect(&previewTimer_, &QTimer::timeout, this, [this] {
    // Both counters start at 0, so nothing happens before the first frame arrives, and ticks
    // without a new frame cost no repaint.
    if (!camera_ || preview_ == nullptr || camera_->frameCount() == shownFrame_) return;
    // The count is read before the frame. A frame grabbed between the two calls raises the count
    // again and is picked up by the next tick; in the reverse order it could be marked as shown
    // without being drawn.
    shownFrame_ = camera_->frameCount();
    preview_->showFrame(camera_->latestFrame());
    // preview_ and shutterButton_ are both created for the camera source, so the check on preview_
    // covers this pointer too.
    shutterButton_->setEnabled(true);
  });
}

// Defined here, where CameraCapture is a complete type, because the unique_ptr member has to
// destroy it.
ImagePickerController::~ImagePickerController() { stopCamera(); }

bool ImagePickerController::isSourceTypeAvailable(SourceType sourceType) {
  switch (sourceType) {
    case SourceType::PhotoLibrary:
    case SourceType::SavedPhotosAlbum:
      return true;
    case SourceType::Camera:
      return CameraCapture::isAvailable();
  }
  return false;
}

ImagePickerControllerDelegate* ImagePickerController::delegate() const { return delegate_.get(); }

void ImagePickerController::setDelegate(ImagePickerControllerDelegate* delegate) {
  delegate_.set(delegate);
}

void ImagePickerController::setFileChooser(FileChooser chooser) {
  fileChooser() = std::move(chooser);
}

QString ImagePickerController::libraryFolder() {
  const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  if (!pictures.isEmpty() && QDir(pictures).exists()) return pictures;
  return QDir::homePath();
}

// Reads sourceType_ to decide which controls exist, so the source must be set before the view
// loads. For the library sources preview_ and shutterButton_ stay null.
void ImagePickerController::loadView() {
  auto* root = new View(Rect(0, 0, Window::kWidth, Window::kHeight));
  root->setBackgroundColor(Color::black());
  const double previewHeight = Window::kHeight - kToolbarHeight;

  // Created before the label, since later siblings stack on top and the status text must show over
  // the preview.
  if (sourceType_ == SourceType::Camera) preview_ = new CameraPreviewView(root);
  if (preview_ != nullptr) preview_->setFrame(Rect(0, 0, Window::kWidth, previewHeight));

  statusLabel_ = new Label(root);
  statusLabel_->setObjectName(QStringLiteral("pickerStatus"));
  statusLabel_->setFrame(Rect(20, previewHeight / 2.0 - 40, Window::kWidth - 40, 80));
  statusLabel_->setTextColor(Color::whiteColor());
  statusLabel_->setTextAlignment(TextAlignment::Center);
  statusLabel_->setNumberOfLines(0);
  statusLabel_->setTextFont(Font::systemFont(16.0));
  statusLabel_->setText(sourceType_ == SourceType::Camera
                            ? QStringLiteral("Starting the camera...")
                            : QStringLiteral("Choose a photo of a puzzle."));

  auto* toolbar = new View(root);
  toolbar->setFrame(Rect(0, previewHeight, Window::kWidth, kToolbarHeight));
  toolbar->setBackgroundColor(Color::white(0.15));

  cancelButton_ = new Button(Button::ButtonType::RoundedRect, toolbar);
  cancelButton_->setObjectName(QStringLiteral("pickerCancelButton"));
  cancelButton_->setTitle(QStringLiteral("Cancel"), Button::StateNormal);
  cancelButton_->setTitleFont(Font::boldSystemFont(15.0));
  cancelButton_->setFrame(Rect(10, 8, 100, kToolbarHeight - 16));
  cancelButton_->addTarget(
      this, [this](Control*) { cancel(); }, Control::EventTouchUpInside);

  if (sourceType_ == SourceType::Camera) {
    shutterButton_ = new Button(Button::ButtonType::RoundedRect, toolbar);
    shutterButton_->setObjectName(QStringLiteral("pickerShutterButton"));
    shutterButton_->setTitle(QStringLiteral("Take Photo"), Button::StateNormal);
    shutterButton_->setTitleFont(Font::boldSystemFont(15.0));
    shutterButton_->setFrame(Rect(Window::kWidth - 130, 8, 120, kToolbarHeight - 16));
    // Stays off until the preview timer has shown a first frame.
    shutterButton_->setEnabled(false);
    shutterButton_->addTarget(
        this, [this](Control*) { takePhoto(); }, Control::EventTouchUpInside);
  }
  setView(root);
}

void ImagePickerController::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  // The view can appear more than once; the source is opened only the first time.
  if (started_) return;
  started_ = true;
  // Once the presentation has finished.
  QTimer::singleShot(0, this, [this] {
    if (answered_) return;
    if (sourceType_ == SourceType::Camera) {
      startCamera();
    } else {
      openLibrary();
    }
  });
}

void ImagePickerController::openLibrary() {
  if (answered_) return;
  // The flag is shared because std::function copies the callback; a plain bool would be separate
  // in each copy, and a second answer could get through. The QPointer covers an answer that comes
  // after the picker has gone.
  auto once = std::make_shared<bool>(false);
  QPointer<ImagePickerController> self(this);
  auto answer = [self, once](const QString& path) {
    if (*once || !self) return;
    *once = true;
    self->cancelButton_->setEnabled(true);
    self->libraryAnswered(path);
  };
  // The chooser's own cancel stands for the picker's while it is open.
  cancelButton_->setEnabled(false);
  const FileChooser& chooser = fileChooser();
  if (chooser) {
    chooser(view(), libraryFolder(), answer);
  } else {
    chooseWithFileDialog(view(), libraryFolder(), answer);
  }
}

void ImagePickerController::libraryAnswered(const QString& path) {
  if (answered_) return;
  if (path.isEmpty()) {
    answerCancel();
    return;
  }
  std::string error;
  const Image image = Image::fromFile(path.toStdString(), &error, Image::kMaxPhotoPixels);
  if (!image) {
    logLine("image picker: cannot read %s: %s", qPrintable(path), error.c_str());
    // True means the presentation is over, so the picker must not reopen the chooser.
    if (answerUnreadable(error)) return;
    // Stay open and let the user choose another file (or give up).
    statusLabel_->setText(
        QStringLiteral("That file could not be read as a photo.\nChoose another one."));
    // Reopened from the event loop because this may still be running inside the chooser's own
    // callback. A chooser that answers immediately with bad files would otherwise nest one call
    // deeper each time.
    QTimer::singleShot(0, this, [this] { openLibrary(); });
    return;
  }
  answerWithImage(image);
}

void ImagePickerController::startCamera() {
  camera_ = std::make_unique<CameraCapture>();
  if (!camera_->start()) {
    // Without a camera the timer never starts and the shutter stays disabled, which leaves Cancel
    // as the way out.
    camera_.reset();
    statusLabel_->setText(QStringLiteral("The camera is not available."));
    return;
  }
  statusLabel_->hide();
  previewTimer_.start();
}

// Works in any state, including before the camera has started, so the destructor, cancel and
// takePhoto can all call it.
void ImagePickerController::stopCamera() {
  previewTimer_.stop();
  if (camera_) camera_->stop();
}

void ImagePickerController::takePhoto() {
  if (answered_ || !camera_) return;
  const QImage frame = camera_->latestFrame();
  if (frame.isNull()) return;
  // Stopped before answering, since the delegate usually dismisses the picker during the answer.
  stopCamera();
  answerWithImage(imageFromQImage(frame, ImageOrientation::Up));
}

void ImagePickerController::cancel() {
  stopCamera();
  answerCancel();
}

void ImagePickerController::answerWithImage(const Image& image) {
  if (answered_) return;
  // Set before the delegate is called, so that anything it triggers on this picker finds it
  // already answered. Without a delegate the picker still counts as answered.
  answered_ = true;
  // The delegate dismisses the picker; keep it alive until the answer is done.
  std::shared_ptr<ViewController> keepAlive = weak_from_this().lock();
  if (ImagePickerControllerDelegate* answerTo = delegate())
    answerTo->imagePickerController(*this, image);
}

// Unlike the other two answers, answered_ is set only after the delegate agrees, because a refusal
// or a missing delegate leaves the picker open. keepAlive matters here: the member is written
// after a call that may have dismissed the picker.
bool ImagePickerController::answerUnreadable(const std::string& error) {
  if (answered_) return true;
  std::shared_ptr<ViewController> keepAlive = weak_from_this().lock();
  ImagePickerControllerDelegate* answerTo = delegate();
  if (answerTo == nullptr || !answerTo->imagePickerControllerDidFailToReadPhoto(*this, error))
    return false;
  answered_ = true;
  return true;
}

void ImagePickerController::answerCancel() {
  if (answered_) return;
  answered_ = true;
  std::shared_ptr<ViewController> keepAlive = weak_from_this().lock();
  if (ImagePickerControllerDelegate* answerTo = delegate())
    answerTo->imagePickerControllerDidCancel(*this);
}

}  // namespace platform
