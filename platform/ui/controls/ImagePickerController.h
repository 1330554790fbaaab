#pragma once
// The photo picker, presented modally. Its source is the photo library (a
// file dialog on the user's pictures folder, JPEG and PNG files only) or the
// camera (a live preview of the first camera device with a shutter button).
// Each presentation answers its delegate exactly once: with the picked photo
// (its EXIF orientation kept; decoded at most Image::kMaxPhotoPixels large)
// or with cancel. The delegate dismisses it. A chosen file that cannot be
// read is offered to the delegate first; unless it takes that as the
// answer, the picker stays open for another choice.
#include <QPointer>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

#include "platform/graphics/Image.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/controls/GuardedDelegate.h"

namespace platform {

class Button;
class CameraCapture;
class CameraPreviewView;
class ImagePickerController;
class Label;

class ImagePickerControllerDelegate {
 public:
  virtual ~ImagePickerControllerDelegate() = default;
  // The user picked `image`.
  virtual void imagePickerController(ImagePickerController& picker, const Image& image) = 0;
  virtual void imagePickerControllerDidCancel(ImagePickerController& picker) = 0;
  // The chosen file could not be read as a photo (`error` says why, and has
  // been logged). Answering true makes this the presentation's answer (the
  // delegate then dismisses the picker); false keeps the picker open.
  virtual bool imagePickerControllerDidFailToReadPhoto(ImagePickerController& /*picker*/,
                                                       const std::string& /*error*/) {
    return false;
  }
};

class ImagePickerController : public ViewController {
  Q_OBJECT

 public:
  enum class SourceType { PhotoLibrary = 0, Camera = 1, SavedPhotosAlbum = 2 };

  ImagePickerController();
  ~ImagePickerController() override;

  // The library is always there; the camera when its device opens.
  static bool isSourceTypeAvailable(SourceType sourceType);

  SourceType sourceType() const { return sourceType_; }
  void setSourceType(SourceType sourceType) { sourceType_ = sourceType; }

  // Not owned; a delegate that is a QObject and has gone gets no answer.
  ImagePickerControllerDelegate* delegate() const;
  void setDelegate(ImagePickerControllerDelegate* delegate);

  bool hasAnswered() const { return answered_; }

  // How a photo file is chosen: `answer` is called with the chosen path,
  // or an empty one when the user gave up; calls after the first are
  // ignored. The default opens Qt's file dialog over `parent`'s window, not
  // modal: closing that window rejects it (cancel) and ends the app.
  using FileChooser = std::function<void(QWidget* parent, const QString& folder,
                                         std::function<void(const QString&)> answer)>;
  // Replaces the chooser (tests); an empty function restores the dialog.
  static void setFileChooser(FileChooser chooser);
  // The folder the library opens on: the user's pictures folder, or the
  // home folder when there is none.
  static QString libraryFolder();

 protected:
  void loadView() override;
  void viewWillAppear(bool animated) override;

 private:
  void openLibrary();
  void libraryAnswered(const QString& path);
  void startCamera();
  void stopCamera();
  void takePhoto();
  void cancel();
  void answerWithImage(const Image& image);
  void answerCancel();
  // True when the delegate took the unreadable file as the answer.
  bool answerUnreadable(const std::string& error);

  SourceType sourceType_ = SourceType::PhotoLibrary;
  GuardedDelegate<ImagePickerControllerDelegate> delegate_;
  bool started_ = false;
  bool answered_ = false;
  Label* statusLabel_ = nullptr;
  Button* cancelButton_ = nullptr;
  Button* shutterButton_ = nullptr;
  CameraPreviewView* preview_ = nullptr;
  std::unique_ptr<CameraCapture> camera_;
  QTimer previewTimer_;
  unsigned shownFrame_ = 0;
};

}  // namespace platform
