// The photo picker answers each presentation exactly once: with the picked
// photo (orientation kept) or with cancel.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QWindow>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "platform/graphics/Image.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "platform/ui/controls/ImagePickerController.h"
#include "platform/ui/testing/AppHarness.h"

namespace platform {
namespace {

// Records every answer and dismisses the picker from inside the call, so the picker has to stand
// being dismissed while it is still answering.
class RecordingPickerDelegate : public ImagePickerControllerDelegate {
 public:
  void imagePickerController(ImagePickerController& picker, const Image& image) override {
    images.push_back(image);
    picker.dismissModalViewControllerAnimated(true);
  }
  void imagePickerControllerDidCancel(ImagePickerController& picker) override {
    ++cancels;
    picker.dismissModalViewControllerAnimated(true);
  }
  bool imagePickerControllerDidFailToReadPhoto(ImagePickerController& picker,
                                               const std::string& error) override {
    // False leaves the failure to the picker, which then opens the chooser again; true makes the
    // failure the one answer of this presentation.
    if (!takesUnreadableFiles) return false;
    errors.push_back(error);
    picker.dismissModalViewControllerAnimated(true);
    return true;
  }
  // Counts answers of all three kinds, so a test can wait for the first one without knowing which
  // it will be.
  int answers() const { return static_cast<int>(images.size() + errors.size()) + cancels; }
  bool takesUnreadableFiles = false;
  std::vector<Image> images;
  std::vector<std::string> errors;
  int cancels = 0;
};

// A JPEG of `width` x `height` whose EXIF orientation is `exifOrientation`.
QByteArray jpegWithOrientation(int width, int height, quint16 exifOrientation) {
  // The picture is one flat colour because the tests look only at its size and orientation.
  QImage picture(width, height, QImage::Format_RGB32);
  picture.fill(Qt::darkGreen);
  QByteArray jpeg;
  QBuffer buffer(&jpeg);
  buffer.open(QIODevice::WriteOnly);
  picture.save(&buffer, "JPEG");
  // APP1 "Exif": a little-endian TIFF header and one IFD entry 0x0112.
  const unsigned char exif[] = {
      0xFF,
      0xE1,
      0x00,
      0x22,
      'E',
      'x',
      'i',
      'f',
      0x00,
      0x00,  // marker, length 34, identifier
      'I',
      'I',
      0x2A,
      0x00,
      0x08,
      0x00,
      0x00,
      0x00,  // TIFF header, IFD at 8
      0x01,
      0x00,  // one entry
      0x12,
      0x01,
      0x03,
      0x00,
      0x01,
      0x00,
      0x00,
      0x00,  // Orientation, SHORT, count 1
      static_cast<unsigned char>(exifOrientation),
      0x00,
      0x00,
      0x00,
      0x00,
      0x00,
      0x00,
      0x00,  // no next IFD
  };
  // Offset 2 is just behind the two-byte start-of-image marker, so the Exif segment comes before
  // the rest of the file. Its length field counts everything but its own marker: 2 + 6 + 8 + 2 +
  // 12 + 4 = 34, or 0x22. Another entry in the table would have to raise both that length and the
  // entry count.
  jpeg.insert(2, reinterpret_cast<const char*>(exif), sizeof exif);
  return jpeg;
}

class PickerOnScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    screen_ = std::make_shared<ViewController>();
    harness_.startWithRoot(screen_);
    ASSERT_TRUE(folder_.isValid());
  }
  // The chooser is static and outlives the test. Left in place, it would call into a destroyed
  // fixture, and the test that needs the real file dialog would not get it.
  void TearDown() override { ImagePickerController::setFileChooser(nullptr); }

  // Presents a library picker whose file chooser answers with `paths`, one
  // per opening, each call of `answer` repeated `repeats` times.
  std::shared_ptr<ImagePickerController> presentLibrary(
      RecordingPickerDelegate& delegate, std::vector<std::vector<QString>> openings) {
    // The outer list has one entry per opening of the chooser, the inner one the answers given in
    // that opening; an empty string means the user gave up. It is held by a shared pointer because
    // the lambda outlives this call and copies of it must use up the same list.
    auto remaining = std::make_shared<std::vector<std::vector<QString>>>(std::move(openings));
    ImagePickerController::setFileChooser(
        [this, remaining](QWidget*, const QString& folder,
                          std::function<void(const QString&)> answer) {
          ++chooserOpened_;
          folders_.push_back(folder);
          // With the list used up, the chooser counts as opened but never answers, like a dialog
          // left standing.
          if (remaining->empty()) return;
          const std::vector<QString> answers = remaining->front();
          // Taken off the list before any answer is given, because an answer may make the picker
          // open the chooser again and run this lambda anew.
          remaining->erase(remaining->begin());
          for (const QString& path : answers) answer(path);
        });
    auto picker = std::make_shared<ImagePickerController>();
    picker->setSourceType(ImagePickerController::SourceType::PhotoLibrary);
    picker->setDelegate(&delegate);
    screen_->presentModalViewController(picker, true);
    return picker;
  }

  QString writeFile(const QString& name, const QByteArray& bytes) {
    const QString path = folder_.filePath(name);
    QFile file(path);
    // EXPECT and not ASSERT, since a fatal assertion can only be used in a function returning
    // void. The file is closed on return, so its bytes are written out before the caller uses the
    // path.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }

  testing::AppHarness harness_;
  std::shared_ptr<ViewController> screen_;
  QTemporaryDir folder_;
  int chooserOpened_ = 0;
  QStringList folders_;
};

TEST_F(PickerOnScreen, GivingUpInTheFileChooserAnswersCancelOnce) {
  RecordingPickerDelegate delegate;
  // One opening that gives up twice; the second must not become another cancel.
  presentLibrary(delegate, {{QString(), QString()}});
  ASSERT_TRUE(harness_.waitFor([&] { return delegate.answers() > 0; }));
  // The wait ends at the first answer, so events run a little longer to let a wrong second one
  // show up.
  harness_.processEvents(0.05);
  EXPECT_EQ(delegate.cancels, 1);
  EXPECT_TRUE(delegate.images.empty());
  EXPECT_EQ(chooserOpened_, 1);
  EXPECT_EQ(folders_.value(0), ImagePickerController::libraryFolder());
  EXPECT_EQ(screen_->modalViewController(), nullptr);
}

TEST_F(PickerOnScreen, PickedPhotoArrivesOnceWithItsOrientation) {
  const QString photo =
      writeFile("photo.jpg", jpegWithOrientation(40, 30, 6));  // EXIF 6: turn clockwise
  RecordingPickerDelegate delegate;
  // Three answers in one opening: the first photo counts, while the cancel and the repeated photo
  // after it are dropped.
  presentLibrary(delegate, {{photo, QString(), photo}});
  ASSERT_TRUE(harness_.waitFor([&] { return delegate.answers() > 0; }));
  harness_.processEvents(0.05);
  ASSERT_EQ(delegate.images.size(), 1u);
  EXPECT_EQ(delegate.cancels, 0);
  // The size is that of the stored pixels, 40 x 30 and not the turned 30 x 40; the quarter turn is
  // carried by the orientation alone.
  EXPECT_EQ(delegate.images[0].pixelWidth(), 40);
  EXPECT_EQ(delegate.images[0].pixelHeight(), 30);
  EXPECT_EQ(delegate.images[0].orientation(), ImageOrientation::Right);
}

// The delegate keeps its default of refusing unreadable files, so the bad file is no answer: the
// chooser opens a second time and the photo picked there is the only one delivered.
TEST_F(PickerOnScreen, UnreadableFileKeepsThePickerOpenForAnotherChoice) {
  const QString notAPhoto = writeFile("notes.png", "these are not pixels");
  const QString photo = writeFile("grid.jpg", jpegWithOrientation(20, 20, 1));
  RecordingPickerDelegate delegate;
  presentLibrary(delegate, {{notAPhoto}, {photo}});
  ASSERT_TRUE(harness_.waitFor([&] { return delegate.answers() > 0; }));
  harness_.processEvents(0.05);
  EXPECT_EQ(chooserOpened_, 2);
  ASSERT_EQ(delegate.images.size(), 1u);
  EXPECT_EQ(delegate.images[0].orientation(), ImageOrientation::Up);
  EXPECT_EQ(delegate.cancels, 0);
}

TEST_F(PickerOnScreen, ADelegateCanTakeAnUnreadableFileAsTheAnswer) {
  const QString notAPhoto = writeFile("notes.jpg", "these are not pixels");
  const QString photo = writeFile("grid.jpg", jpegWithOrientation(20, 20, 1));
  RecordingPickerDelegate delegate;
  delegate.takesUnreadableFiles = true;
  // The good photo behind the bad file comes too late, since the failure was already taken as the
  // answer. The second opening is there only to show that it is not used.
  presentLibrary(delegate, {{notAPhoto, photo}, {photo}});
  ASSERT_TRUE(harness_.waitFor([&] { return delegate.answers() > 0; }));
  harness_.processEvents(0.05);
  EXPECT_EQ(chooserOpened_, 1) << "the picker does not open again";
  ASSERT_EQ(delegate.errors.size(), 1u);
  EXPECT_NE(delegate.errors[0].find("notes.jpg"), std::string::npos) << delegate.errors[0];
  EXPECT_TRUE(delegate.images.empty()) << "one answer per presentation";
  EXPECT_EQ(screen_->modalViewController(), nullptr);
}

TEST_F(PickerOnScreen, ALargePhotoIsDecodedScaledDownByHalvesKeepingItsOrientation) {
  // 2400 x 1800 = 4.3 million pixels, above the photo limit: decoded at half size.
  const QString photo = writeFile("large.jpg", jpegWithOrientation(2400, 1800, 8));
  RecordingPickerDelegate delegate;
  presentLibrary(delegate, {{photo}});
  ASSERT_TRUE(harness_.waitFor([&] { return delegate.answers() > 0; }));
  ASSERT_EQ(delegate.images.size(), 1u);
  // One halving of each side, 2400 to 1200 and 1800 to 900, leaves 1.08 million pixels. The sides
  // are not swapped although orientation 8 is a quarter turn.
  EXPECT_EQ(delegate.images[0].pixelWidth(), 1200);
  EXPECT_EQ(delegate.images[0].pixelHeight(), 900);
  EXPECT_EQ(delegate.images[0].orientation(), ImageOrientation::Left);
}

// A delegate that goes while its picker is up (its delegate part first, so
// the freed memory starts where the picker's pointer points).
class GoingPickerDelegate : public ImagePickerControllerDelegate, public QObject {
 public:
  // The count is shared with the test because it is read after the delegate is deleted.
  explicit GoingPickerDelegate(std::shared_ptr<int> answers) : answers_(std::move(answers)) {}
  void imagePickerController(ImagePickerController& /*picker*/, const Image& /*image*/) override {
    ++(*answers_);
  }
  void imagePickerControllerDidCancel(ImagePickerController& /*picker*/) override { ++(*answers_); }

 private:
  std::shared_ptr<int> answers_;
};

TEST_F(PickerOnScreen, ADelegateThatWentGetsNoAnswer) {
  // Holds on to the picker's callback, so the test can delete the delegate first and let the
  // chooser answer afterwards.
  std::function<void(const QString&)> pendingAnswer;
  ImagePickerController::setFileChooser(
      [&pendingAnswer](QWidget*, const QString&, std::function<void(const QString&)> answer) {
        pendingAnswer = std::move(answer);
      });
  auto answers = std::make_shared<int>(0);
  auto* delegate = new GoingPickerDelegate(answers);
  auto picker = std::make_shared<ImagePickerController>();
  picker->setDelegate(delegate);
  screen_->presentModalViewController(picker, true);
  // The delegate may only go once the chooser is open, or there would be no answer pending.
  ASSERT_TRUE(harness_.waitFor([&] { return static_cast<bool>(pendingAnswer); }));
  delete delegate;
  EXPECT_EQ(picker->delegate(), nullptr);
  pendingAnswer(QString());
  harness_.processEvents();
  EXPECT_EQ(*answers, 0);
  // The picker still marks itself as answered although nobody was there to hear it.
  EXPECT_TRUE(picker->hasAnswered());
}

QFileDialog* visibleFileDialog() {
  // Hidden dialogs are among the top-level widgets too, so being visible is part of the search.
  // Null means that none is up yet, which lets a wait poll this function.
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* dialog = qobject_cast<QFileDialog*>(widget); dialog && dialog->isVisible())
      return dialog;
  }
  return nullptr;
}

TEST_F(PickerOnScreen, ClosingTheWindowOverTheFileDialogCancelsThePickerAndEndsTheApp) {
  struct CancelWatcher : RecordingPickerDelegate {
    void imagePickerControllerDidCancel(ImagePickerController& picker) override {
      // Read before the base class dismisses the picker, so it shows the state at the moment of
      // the cancel.
      endingAtTheCancel = Application::shared()->isTerminating();
      RecordingPickerDelegate::imagePickerControllerDidCancel(picker);
    }
    // Starts as true so that the later check for false passes only if the cancel really came and
    // overwrote it.
    bool endingAtTheCancel = true;
  } delegate;
  // No chooser is set in this test, so the picker opens its own QFileDialog.
  auto picker = std::make_shared<ImagePickerController>();
  picker->setDelegate(&delegate);
  screen_->presentModalViewController(picker, true);
  ASSERT_TRUE(harness_.waitFor([] { return visibleFileDialog() != nullptr; }));
  QPointer<QFileDialog> dialog = visibleFileDialog();
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Choose a Photo"));
  EXPECT_EQ(dialog->directory().absolutePath(),
            QDir(ImagePickerController::libraryFolder()).absolutePath());
  // The desktop's close reaches the main window only when no modal window
  // blocks it.
  EXPECT_EQ(QGuiApplication::modalWindow(), nullptr);
  EXPECT_FALSE(harness_.findObject("pickerCancelButton")->isEnabled())
      << "the dialog's cancel stands for the picker's";
  // A tap on the disabled button must not answer; the count of 0 below is also what makes the one
  // cancel after the close meaningful.
  harness_.tapObject("pickerCancelButton");
  harness_.processEvents(0.05);
  ASSERT_EQ(delegate.answers(), 0);

  Window* window = harness_.window();
  ASSERT_NE(window, nullptr);
  ASSERT_NE(window->windowHandle(), nullptr);
  QCloseEvent close;
  // Sent to the native window, the way the desktop's close arrives, and handled before sendEvent
  // returns. The checks up to the next processEvents therefore see what happened within the close
  // itself.
  QCoreApplication::sendEvent(window->windowHandle(), &close);
  EXPECT_TRUE(close.isAccepted());
  EXPECT_EQ(delegate.cancels, 1) << "the dialog went as cancel, at once";
  EXPECT_FALSE(delegate.endingAtTheCancel) << "the cancel comes before the app ends";
  EXPECT_TRUE(harness_.application()->isTerminating());
  harness_.processEvents(0.05);
  EXPECT_TRUE(dialog.isNull() || !dialog->isVisible());
  // After more events there is still one answer: the dialog's going away did not cancel a second
  // time.
  EXPECT_EQ(delegate.answers(), 1);
}

TEST_F(PickerOnScreen, CameraWithoutDeviceIsNotAvailableAndCancels) {
  // The test needs a machine without a camera, as it expects the camera source to be unavailable.
  if (std::filesystem::exists("/dev/video0")) GTEST_SKIP() << "this machine has a camera";
  EXPECT_FALSE(
      ImagePickerController::isSourceTypeAvailable(ImagePickerController::SourceType::Camera));
  EXPECT_TRUE(ImagePickerController::isSourceTypeAvailable(
      ImagePickerController::SourceType::PhotoLibrary));

  RecordingPickerDelegate delegate;
  auto picker = std::make_shared<ImagePickerController>();
  picker->setSourceType(ImagePickerController::SourceType::Camera);
  picker->setDelegate(&delegate);
  screen_->presentModalViewController(picker, true);
  // The picker still comes up without a device, says so in its status text and waits for the user;
  // it does not cancel by itself.
  ASSERT_TRUE(
      harness_.waitFor([&] { return harness_.textOf("pickerStatus").contains("not available"); }));
  EXPECT_EQ(harness_.findObject("pickerShutterButton")->isEnabled(), false);

  ASSERT_TRUE(harness_.tapObject("pickerCancelButton"));
  // The result of this second tap is not checked, as the picker may already be gone; what matters
  // is that the cancels stay at one.
  harness_.tapObject("pickerCancelButton");
  harness_.processEvents(0.05);
  EXPECT_EQ(delegate.cancels, 1);
  EXPECT_TRUE(delegate.images.empty());
}

}  // namespace
}  // namespace platform
