// The capture road through the headless app: photos handed to the picker,
// the job on its thread, the check screen or the guidelines page after it.
#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>
#include <QTransform>
#include <chrono>
#include <opencv2/imgproc.hpp>

#include "CaptureFixture.h"
#include "app/AudioPlayer.h"
#include "platform/audio/AudioFilePlayer.h"
#include "tools/training/PhotoSet.h"

namespace {

// Training photos shown as stored (no EXIF turn), whose grid the benchmark finds.
std::vector<training::PhotoRecord> uprightPhotosWithAGrid(size_t wanted) {
  // Walks the set in the order loadPhotoSet gives and returns at most `wanted` records. The result
  // is empty when the folder is absent, and shorter when too few photos qualify, so callers test
  // for empty and skip or leave out the photo part.
  std::vector<training::PhotoRecord> found;
  if (!std::filesystem::is_directory(kTrainingPhotos)) return found;
  for (const training::PhotoRecord& record : training::loadPhotoSet(kTrainingPhotos)) {
    // The tag is checked before the photo is decoded and read, since those steps cost far more.
    // Upright photos matter to the sideways test, which loads one with QImage, and that takes the
    // stored pixels without applying the tag.
    if (training::exifOrientation(record.path) != 1) continue;
    const platform::Image photo = platform::Image::fromFile(record.path);
    // referenceReading leaves `rectified` empty when the finder fails, so an empty matrix stands
    // for "no grid".
    if (photo.isNull() || referenceReading(photo).rectified.empty()) continue;
    found.push_back(record);
    // Each candidate costs a full recognition run, so the walk ends as soon as enough are found.
    // The test follows the push, so `wanted` must be at least 1: a count of 0 would never match
    // and the whole set would be read.
    if (found.size() == wanted) break;
  }
  return found;
}

// Encodes in memory, so a test can alter the bytes before they reach a file. A quality of -1
// leaves the choice to Qt's default for the format.
QByteArray encode(const QImage& image, const char* format, int quality = -1) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format, quality);
  return bytes;
}

// A JPEG's bytes with an EXIF APP1 segment holding only the orientation tag.
QByteArray withExifOrientation(QByteArray jpeg, unsigned char orientation) {
  // The array is 36 bytes long. The stated length of 34 counts its own two bytes but not the two
  // marker bytes before it, so a change to the entries must change that length too.
  const unsigned char exif[] = {
      0xFF, 0xE1, 0x00, 0x22, 'E',  'x',  'i',  'f',  0x00,        0x00,  // APP1, length 34
      'I',  'I',  0x2A, 0x00, 0x08, 0x00, 0x00, 0x00,                     // TIFF header
      0x01, 0x00,                                                         // one entry
      0x12, 0x01, 0x03, 0x00, 0x01, 0x00, 0x00, 0x00, orientation, 0x00,
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // no next IFD
  };
  // Offset 2 is just after the JPEG's two-byte start marker, which puts the segment ahead of the
  // ones the encoder wrote. The array came in by value, so the caller's bytes keep their old form.
  jpeg.insert(2, reinterpret_cast<const char*>(exif), sizeof exif);
  return jpeg;
}

class CaptureScreenTest : public CaptureFixture {
 protected:
  // Returns the full path for the picker. The QFile closes when it leaves scope, so the bytes are
  // on disk before the caller uses the path. Empty `bytes` still create a file, which the
  // empty.jpg case relies on. The check is an EXPECT because gtest's ASSERT macros need a function
  // returning void.
  std::string writeFile(const std::string& name, const QByteArray& bytes) {
    const std::string path = folder.filePath(QString::fromStdString(name)).toStdString();
    QFile file(QString::fromStdString(path));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }

  // Marks the buffer, so that a job that must not write it can be caught.
  void markBuffer() {
    // The marks differ from what a finished capture leaves: 42 cells remaining against 0, and not
    // captured against captured. A 7 in all 81 cells also repeats in every row, so it cannot be
    // mistaken for the reading of a proper puzzle.
    UncheckedPuzzle& buffer = *delegate->uncheckedPuzzle();
    for (int cell = 0; cell < 81; ++cell) buffer.setCellInRow(cell / 9, cell % 9, 7);
    buffer.setCellsRemaining(42);
    buffer.setIsCaptured(false);
  }

  // gtest builds a new fixture for each test, so no files are shared between tests. The folder is
  // removed with the fixture, after TearDown has waited for a running job.
  QTemporaryDir folder;
};

TEST_F(CaptureScreenTest, APhotoBecomesTheRectifiedGridAndTheBenchmarksValuesOnTheCheckScreen) {
  const std::vector<training::PhotoRecord> photos = uprightPhotosWithAGrid(2);
  if (photos.empty()) GTEST_SKIP() << "no training photos in " << kTrainingPhotos;
  for (const training::PhotoRecord& record : photos) {
    SCOPED_TRACE(record.name);
    // The reference is computed directly from the file, without the app's screens, and then
    // compared with what the app's job produced.
    const ReferenceReading expected = referenceReading(platform::Image::fromFile(record.path));
    // Marking again for each photo keeps the values of the previous one from passing as this one's
    // result.
    markBuffer();
    pickPhoto(record.path);

    // pickPhoto returns only after the job has ended and its events were processed, so the top
    // screen is settled here. A fatal failure inside pickPhoto leaves only that helper, and the
    // null check then stops this test too.
    PuzzleCheckViewController* check = checkScreen();
    ASSERT_NE(check, nullptr) << "the check screen is pushed";
    EXPECT_EQ(guidelinesPage(), nullptr);
    EXPECT_EQ(bufferValues(), expected.values);
    const UncheckedPuzzle& buffer = *delegate->uncheckedPuzzle();
    EXPECT_EQ(buffer.cellsRemaining(), 0);
    EXPECT_TRUE(buffer.inUse());
    EXPECT_TRUE(buffer.isCaptured());

    // The hand-over is the rectified grid itself, grey in all three channels.
    ASSERT_EQ(check->puzzleImage().pixelWidth(), 495);
    // The sizes are asserted, not just expected, because cv::norm below needs two images of equal
    // size.
    ASSERT_EQ(check->puzzleImage().pixelHeight(), 495);
    const cv::Mat handed = recognition::ImageUtils::getCVImageFromCGImage(check->puzzleImage());
    std::vector<cv::Mat> channels;
    cv::split(handed, channels);
    // This is the norm of the difference, which is 0 only if each pixel matches; one grey level
    // off in one pixel already fails.
    for (const cv::Mat& channel : channels) EXPECT_EQ(cv::norm(channel, expected.rectified), 0.0);

    // Six progress images from face 5: 5, 2, 4, 0, 5, 2; the next would go on 4.
    EXPECT_EQ(screen->currTexture(), 4);
    EXPECT_TRUE(buttonsEnabled());
    EXPECT_TRUE(logged("Squares analysed by NN: "));

    // Back on the capture screen the cube is reset to its default face.
    delegate->navigationController()->popViewControllerAnimated(false);
    // Running events for 0.2 s outlasts the 0.1 s spinner checked below.
    harness->processEvents(0.2);
    EXPECT_EQ(screen->currTexture(), 5);
    if (screen->glView()->hasUsableContext()) {
      EXPECT_EQ(screen->glView()->rotation(), 0.0f);
    }
    EXPECT_EQ(screen->spinner(), nullptr) << "the reset's spinner is gone after 0.1 s";
  }
}

TEST_F(CaptureScreenTest, APhotoTakenSidewaysIsReadUpright) {
  const std::vector<training::PhotoRecord> photos = uprightPhotosWithAGrid(1);
  if (photos.empty()) GTEST_SKIP() << "no training photos in " << kTrainingPhotos;
  const QImage upright(QString::fromStdString(photos[0].path));
  ASSERT_FALSE(upright.isNull());
  // Stored a quarter turn counter-clockwise, tagged to be shown turned clockwise (EXIF 6).
  const QImage stored = upright.transformed(QTransform().rotate(-90));
  // The upright photo is encoded again as well, so both files come from the same decoded pixels
  // with one JPEG pass at quality 100. Using the training file itself would add a difference that
  // has nothing to do with the turn.
  const std::string uprightPath = writeFile("upright.jpg", encode(upright, "JPEG", 100));
  const std::string sidewaysPath =
      writeFile("sideways.jpg", withExifOrientation(encode(stored, "JPEG", 100), 6));

  pickPhoto(uprightPath);
  ASSERT_NE(checkScreen(), nullptr);
  const std::array<int, 81> uprightValues = bufferValues();
  // The first check screen has to go: the library button is on the capture screen, and a leftover
  // check screen would satisfy the second checkScreen() test.
  delegate->navigationController()->popViewControllerAnimated(false);
  harness->processEvents(0.2);

  // Without fresh marks the upright values would still be in the buffer, and the comparison would
  // pass even if the second job wrote nothing.
  markBuffer();
  pickPhoto(sidewaysPath);
  ASSERT_NE(checkScreen(), nullptr) << "the grid is found in the sideways photo";
  EXPECT_EQ(bufferValues(), uprightValues);
  EXPECT_TRUE(logged("image orientation right"));
}

TEST_F(CaptureScreenTest, PhotosWithoutAReadableGridLeadToTheGuidelinesPage) {
  QImage blank(640, 480, QImage::Format_RGB32);
  blank.fill(Qt::white);
  // A PNG header claiming 100000 x 100000 pixels: more than the decoder takes.
  QByteArray huge = encode(QImage(8, 8, QImage::Format_RGB32), "PNG");
  for (int i = 0; i < 2; ++i) {
    for (int b = 0; b < 4; ++b) huge[16 + 4 * i + b] = char((100000u >> (24 - 8 * b)) & 0xff);
  }
  // A JPEG frame header claiming 65000 x 65000 pixels: even an eighth is too large.
  QByteArray hugeJpeg = encode(blank, "JPEG");
  for (qsizetype at = 2; at + 9 <= hugeJpeg.size();
       at += 2 + (quint8(hugeJpeg[at + 2]) << 8 | quint8(hugeJpeg[at + 3]))) {
    if (quint8(hugeJpeg[at + 1]) != 0xC0) continue;
    for (int i = 0; i < 4; ++i) hugeJpeg[at + 5 + i] = char(i % 2 ? 0xE8 : 0xFD);  // 65000
    break;
  }
  struct Case {
    const char* name;
    QByteArray bytes;
    const char* logLine;
  };
  const Case cases[] = {
      {"blank.jpg", encode(blank, "JPEG"), "Starting Grid Finder"},
      {"corrupt.jpg", QByteArray("\xFF\xD8\xFF\xE0") + " this is not a photo",
       "the picked photo cannot be read: "},
      {"empty.jpg", QByteArray(), "the picked photo cannot be read: "},
      {"huge.png", huge, "the picked photo cannot be read: "},
      {"huge.jpg", hugeJpeg, "image of 65000x65000 pixels refused: too large to decode"},
  };
  // With the deliberate wait, which a failed job does not make.
  screen->setJobMinimumDuration(RecognitionJob::MinimumDuration::Deliberate);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    markBuffer();
    pickPhoto(writeFile(c.name, c.bytes));

    // Under the 7 s of a success with room for a busy machine.
    EXPECT_LT(jobSeconds, 6.0) << "a failed job answers at once";
    ASSERT_NE(guidelinesPage(), nullptr) << "the guidelines page is shown";
    EXPECT_EQ(checkScreen(), nullptr);
    EXPECT_TRUE(logged(c.logLine));
    EXPECT_TRUE(buttonsEnabled());
    EXPECT_EQ(delegate->uncheckedPuzzle()->cellsRemaining(), 42) << "the buffer is untouched";
    EXPECT_EQ(bufferValues()[40], 7);
    EXPECT_FALSE(delegate->uncheckedPuzzle()->isCaptured());
    if (screen->cubeMusicPlayer()->soundPlayer()) {
      EXPECT_FALSE(screen->cubeMusicPlayer()->soundPlayer()->isPlaying()) << "the music pauses";
    }

    // Trying again shows the capture screen with the cube reset.
    ASSERT_TRUE(harness->tapObject("tryAgainButton"));
    harness->processEvents();
    EXPECT_EQ(screen->modalViewController(), nullptr);
    EXPECT_EQ(screen->currTexture(), 5);
    EXPECT_TRUE(harness->waitFor([this] { return screen->spinner() == nullptr; }));
  }
}

TEST_F(CaptureScreenTest, WithoutAUsableCubeTheScreenStillCapturesAndFails) {
  const std::vector<training::PhotoRecord> photos = uprightPhotosWithAGrid(1);
  // The context is taken away before the first pick, so the whole job runs without a cube to draw.
  screen->glView()->setContext(nullptr);
  ASSERT_FALSE(screen->glView()->hasUsableContext());
  // Missing photos do not skip this test: the failing half below needs only a file it writes
  // itself.
  if (!photos.empty()) {
    const ReferenceReading expected = referenceReading(platform::Image::fromFile(photos[0].path));
    pickPhoto(photos[0].path);
    ASSERT_NE(checkScreen(), nullptr);
    EXPECT_EQ(bufferValues(), expected.values);
    EXPECT_EQ(screen->currTexture(), 4) << "the faces still move on";
    delegate->navigationController()->popViewControllerAnimated(false);
    harness->processEvents(0.2);
  }
  pickPhoto(writeFile("corrupt.jpg", QByteArray("not a photo")));
  EXPECT_NE(guidelinesPage(), nullptr);
  EXPECT_FALSE(screen->glView()->isAnimating());
}

TEST_F(CaptureScreenTest, AScreenThatGoesWhileItsJobRunsIsReleasedOnTheMainThreadAfterIt) {
  const std::vector<training::PhotoRecord> photos = uprightPhotosWithAGrid(1);
  if (photos.empty()) GTEST_SKIP() << "no training photos in " << kTrainingPhotos;
  platform::ImagePickerController::setFileChooser(
      [&photos](QWidget*, const QString&, std::function<void(const QString&)> answer) {
        answer(QString::fromStdString(photos[0].path));
      });
  // With the deliberate wait, so that the job surely still runs when the screen goes.
  screen->setJobMinimumDuration(RecognitionJob::MinimumDuration::Deliberate);
  const auto started = std::chrono::steady_clock::now();
  ASSERT_TRUE(harness->tapObject("buttonLib"));
  ASSERT_TRUE(harness->waitFor([this] { return screen->isJobRunning(); }));
  bool goneOnTheMainThread = false;
  QObject::connect(
      screen->view(), &QObject::destroyed, screen->view(),
      [&] {
        goneOnTheMainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
      },
      Qt::DirectConnection);
  std::weak_ptr<CapturePuzzleViewController> held = screen;
  delegate->navigationController()->popViewControllerAnimated(false);
  screen.reset();
  harness->processEvents();
  ASSERT_FALSE(held.expired()) << "the job's thread holds the screen while it runs";
  ASSERT_TRUE(harness->waitFor([&] { return held.expired(); }, 20.0));
  // The hold goes after the job's end, so this is at least the job's time.
  EXPECT_GE(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(),
            RecognitionJob::kMinimumSeconds)
      << "a successful job lasts at least 7 s, the cube's show";
  EXPECT_TRUE(goneOnTheMainThread);
  EXPECT_EQ(checkScreen(), nullptr) << "the end status of a screen that went shows nothing";
}

TEST_F(CaptureScreenTest, CancellingThePickerLeavesTheCubeAndReenablesTheButtons) {
  platform::ImagePickerController::setFileChooser(
      [](QWidget*, const QString&, std::function<void(const QString&)> answer) {
        // A null string is the chooser's answer for "nothing picked".
        answer(QString());
      });
  const int faceBefore = screen->currTexture();
  ASSERT_TRUE(harness->tapObject("buttonLib"));
  ASSERT_TRUE(harness->waitFor([this] { return screen->modalViewController() == nullptr; }));
  harness->processEvents();
  EXPECT_TRUE(buttonsEnabled());
  // The camera button follows the machine: it is expected to be enabled only where a camera is
  // available.
  EXPECT_EQ(screen->outlets().buttonCam->isEnabled(), screen->isCameraAvailable());
  EXPECT_EQ(screen->currTexture(), faceBefore);
  EXPECT_EQ(screen->spinner(), nullptr);
  EXPECT_FALSE(screen->isJobRunning());
}

TEST_F(CaptureScreenTest, TheCubeMidJobIsSavedAsAScreenshot) {
  const std::vector<training::PhotoRecord> photos = uprightPhotosWithAGrid(1);
  if (photos.empty()) GTEST_SKIP() << "no training photos in " << kTrainingPhotos;
  if (!screen->glView()->hasUsableContext()) GTEST_SKIP() << "no OpenGL ES 1.1 on this machine";
  // With the deliberate wait the cube turns through the six images while the job waits.
  screen->setJobMinimumDuration(RecognitionJob::MinimumDuration::Deliberate);
  platform::ImagePickerController::setFileChooser(
      [&photos](QWidget*, const QString&, std::function<void(const QString&)> answer) {
        answer(QString::fromStdString(photos[0].path));
      });
  ASSERT_TRUE(harness->tapObject("buttonLib"));
  // The pose is polled, not timed. Both bounds are strict, so a rotation of 225 is accepted and
  // 240 is not.
  EAGLView& cube = *screen->glView();
  // Half way through the turn from the rectified grid (face 2) to the found lines (face 4).
  ASSERT_TRUE(harness->waitFor(
      [&] { return screen->currTexture() == 4 && cube.rotation() > 210 && cube.rotation() < 240; },
      15.0));
  const std::string path = harness->saveScreenshot("capture-cube-mid-job");
  EXPECT_TRUE(std::filesystem::exists(path));
  // Checked after the screenshot, so the picture was surely taken while the job ran.
  EXPECT_TRUE(screen->isJobRunning());
  EXPECT_FALSE(buttonsEnabled()) << "the buttons stay disabled while the job runs";
  ASSERT_TRUE(harness->waitFor([this] { return !screen->isJobRunning(); }, 15.0));
  harness->processEvents();
  EXPECT_NE(checkScreen(), nullptr);
}

}  // namespace
