// The committed weights on cells they were not trained on: synthetic grids in
// fonts of the normal install (two of their families are held out of training)
// and the validation puzzles of the shared photos.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <filesystem>
#include <opencv2/imgproc.hpp>

#include "recognition/CellReading.h"
#include "recognition/NeuralNet.h"
#include "tools/training/PhotoSet.h"
#include "tools/training/SyntheticGrids.h"

namespace recognition {
namespace {

// Running score over several grids. percent gives 0 for an empty tally, so nothing is divided by
// zero and a run without cells misses the thresholds.
struct Tally {
  int cells = 0;
  int right = 0;
  double percent() const { return cells ? 100.0 * right / cells : 0.0; }
};

// The classifier's answers on the cells that show ink.
Tally classifyInkCells(const NeuralNet& net, const cv::Mat& rectified,
                       const std::array<int, 81>& digits, Tally tally) {
  // The tally comes in by value and goes back enlarged, so the caller must assign the result to
  // carry the score from grid to grid.
  for (const CellImage& cell : extractCells(rectified)) {
    if (!cell.showsInk) continue;
    ++tally.cells;
    // The comparison binds tighter than += and adds 1 for a match and 0 otherwise. The digits are
    // stored row by row: row 2, column 3 is entry 21.
    tally.right += net.runWithCVImage(cell.pixels) == digits[cell.row * 9 + cell.column];
  }
  return tally;
}

TEST(ClassifierAccuracy, SyntheticGridsInUnseenFonts) {
  int argc = 1;
  char name[] = "classifier-accuracy";
  char* argv[] = {name, nullptr};
  // Qt keeps using argc and argv, so both are locals that outlive the application object.
  QGuiApplication application(argc, argv);
  std::vector<training::DigitFont> fonts;
  for (const char* path : {"/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
                           "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf",
                           "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                           "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"}) {
    if (auto font = training::loadDigitFont(path)) fonts.push_back(std::move(*font));
  }
  if (fonts.empty()) GTEST_SKIP() << "none of the Liberation or DejaVu fonts is installed";
  // Pointers are taken only once fonts is complete, since a push_back could move its elements and
  // leave them dangling.
  std::vector<const training::DigitFont*> faces;
  for (const auto& font : fonts) faces.push_back(&font);

  const NeuralNet net("");
  Tally tally;
  for (std::uint64_t grid = 0; grid < 12; ++grid) {
    const training::SyntheticGrid synthetic = training::makeSyntheticGrid(faces, 77, grid);
    tally = classifyInkCells(net, synthetic.rectified, synthetic.digits, tally);
  }
  // Guards against a percentage drawn from too few cells. With 201 cells, 97 percent needs 195
  // right, so at most 6 may be wrong.
  ASSERT_GT(tally.cells, 200);
  EXPECT_GE(tally.percent(), 97.0) << tally.right << " of " << tally.cells;
}

TEST(ClassifierAccuracy, ValidationPuzzlesOfTheSharedPhotos) {
  const std::string folder = VELMORA_SHARED_DATA "/photos/train";
  if (!std::filesystem::is_directory(folder)) GTEST_SKIP() << "shared photos absent: " << folder;
  const NeuralNet net("");
  Tally tally;
  for (const training::PhotoRecord& record : training::loadPhotoSet(folder)) {
    // Without an outline there are no corners to rectify the photo with.
    if (!record.validation || !record.hasOutline) continue;
    const cv::Mat photo = training::loadStoredPhoto(record.path);
    ASSERT_FALSE(photo.empty()) << record.path;
    // The corners are converted with the stored photo's own size, because they have to land on the
    // picture that drawIntoWorkSize makes from it.
    const cv::Mat rectified =
        training::rectifyWithCorners(training::drawIntoWorkSize(photo, cv::INTER_AREA),
                                     training::cornersInWorkImage(record, photo.size()));
    tally = classifyInkCells(net, rectified, record.digits, tally);
  }
  ASSERT_GT(tally.cells, 300);
  EXPECT_GE(tally.percent(), 98.0) << tally.right << " of " << tally.cells;
}

}  // namespace
}  // namespace recognition
