// The library row on its own: the best-time line, the thumbnail choice, the
// editing and highlighted looks, and redraws only when asked.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include "app/library/StoredPuzzlesTableViewCell.h"
#include "app/library/StoredPuzzlesTableViewCellView.h"
#include "platform/ui/testing/AppHarness.h"

namespace {

// These helpers are checked without an app or a view, so a failure here lies in the conversion
// itself and not in the row's drawing.
TEST(LibraryRowTexts, bestTimeLinesAndIntegerValues) {
  // Minutes are never carried into hours: 754 is 12 * 60 + 34, and 6000 gives "100:00". Any
  // negative value reads as no time yet, while 0 is a real time.
  const struct {
    int seconds;
    const char* line;
  } times[] = {{-1, "Best time: --:--"}, {-7, "Best time: --:--"},  {0, "Best time: 00:00"},
               {59, "Best time: 00:59"}, {754, "Best time: 12:34"}, {6000, "Best time: 100:00"}};
  for (const auto& t : times) EXPECT_EQ(bestTimeLine(t.seconds), t.line) << t.seconds;

  // Leading blanks and a sign are accepted, and reading stops at the first other character, so "
  // 42x" gives 42. Text without digits gives 0, and a value too large for an int stops at the
  // nearest limit instead of wrapping.
  const struct {
    const char* text;
    int value;
  } integers[] = {{"754", 754},
                  {"-1", -1},
                  {" 42x", 42},
                  {"", 0},
                  {"abc", 0},
                  {"+7", 7},
                  {"99999999999", INT_MAX},
                  {"-99999999999", INT_MIN}};
  for (const auto& i : integers) EXPECT_EQ(libraryIntegerValue(i.text), i.value) << i.text;

  // Indexes outside the known difficulties, on either side, must fall back to white.
  EXPECT_EQ(libraryDifficultyColour(0), platform::Color::rgba(1.0, 1.0, 0.5));
  EXPECT_EQ(libraryDifficultyColour(3), platform::Color::rgba(1.0, 0.5, 0.4));
  EXPECT_EQ(libraryDifficultyColour(7), platform::Color::whiteColor());
  EXPECT_EQ(libraryDifficultyColour(-1), platform::Color::whiteColor());
}

class LibraryRowView : public ::testing::Test {
 protected:
  // The cell takes its values as texts. Setting them requests no drawing, so the row is marked for
  // display once at the end, and processing events then fills lastDrawn(), which the tests read.
  void SetUp() override {
    screen = std::make_shared<platform::ViewController>();
    harness.startWithRoot(screen);
    cell = new StoredPuzzlesTableViewCell(platform::Rect(0, 0, 320, 94), "StoredPuzzleCell");
    screen->view()->addSubview(cell);
    // An empty tag is drawn as "-----", which lets the tests tell an untagged row from one whose
    // texts are left out.
    cell->setTagString("");
    // The 81 cells run row by row with '0' for a blank. 30 of them are givens, the digit count the
    // editing test expects.
    cell->setFixedCells(
        "530070000600195000098000060800060003400803001700020006060000280000419005000080079");
    cell->setDateAdded("Date: 14:07 Tue Mar 05, 2024");
    cell->setScore("1800");
    cell->setDifficulty("1");
    cell->setBestTime("754");
    cell->setNumTimesSolved("0");
    cell->setCapturedFromPhoto("");
    cell->setNeedsDisplay();
    harness.processEvents();
  }

  StoredPuzzlesTableViewCellView& view() { return *cell->storedPuzzlesCellView(); }

  platform::testing::AppHarness harness;
  std::shared_ptr<platform::ViewController> screen;
  StoredPuzzlesTableViewCell* cell = nullptr;
};

TEST_F(LibraryRowView, theRowViewFillsTheContentAndTakesTheDifficultyColour) {
  ASSERT_FALSE(cell->contentView()->subviews().empty());
  EXPECT_EQ(cell->contentView()->subviews().front(), &view()) << "the first subview";
  EXPECT_EQ(view().frame().size.width, cell->contentView()->bounds().size.width);
  EXPECT_EQ(view().frame().size.height, cell->contentView()->bounds().size.height);
  EXPECT_TRUE(view().isOpaque());
  EXPECT_EQ(view().backgroundColor(), libraryDifficultyColour(1));
  EXPECT_EQ(view().lastDrawn().tag, "-----");
  EXPECT_EQ(view().lastDrawn().date, "Date: 14:07 Tue Mar 05, 2024") << "drawn as handed over";
  EXPECT_EQ(view().lastDrawn().score, "Score: 1800");
  EXPECT_EQ(view().lastDrawn().bestTime, "Best time: 12:34");
  EXPECT_FALSE(view().lastDrawn().capturedThumbnail);
}

// The count is compared with its value at the start, because building the row has already
// requested drawing.
TEST_F(LibraryRowView, settingAValueAloneDoesNotRedraw) {
  const int requests = view().displayRequestCount();
  view().setScore("2500");
  view().setTagString("Sunday");
  // Both flags are already false, so these calls change nothing and must not add a request.
  view().setHighlighted(false);
  view().setEditing(false);
  EXPECT_EQ(view().displayRequestCount(), requests);
  view().setEditing(true);
  EXPECT_EQ(view().displayRequestCount(), requests + 1) << "a changed flag redraws";
  view().setEditing(true);
  EXPECT_EQ(view().displayRequestCount(), requests + 1) << "an unchanged one does not";
}

TEST_F(LibraryRowView, capturedPuzzlesGetTheirThumbnail) {
  // Only "1" selects the thumbnail of a captured puzzle; an empty flag counts as not captured,
  // like "0".
  for (const auto& [flag, captured] :
       {std::pair{"1", true}, std::pair{"0", false}, std::pair{"", false}}) {
    cell->setCapturedFromPhoto(flag);
    cell->setNeedsDisplay();
    harness.processEvents();
    EXPECT_EQ(view().lastDrawn().capturedThumbnail, captured) << '"' << flag << '"';
  }
}

TEST_F(LibraryRowView, editingShowsOnlyTheThumbnailAndLeavingItShowsTheTextsAgain) {
  // Taken before editing starts, this picture serves twice: to show what editing removes, and to
  // prove that leaving it restores the row pixel for pixel.
  const QImage normal = view().grab().toImage();
  cell->setEditing(true, false);
  harness.processEvents();
  EXPECT_TRUE(view().isEditing());
  // An empty text here, not "-----", means that the tag was not drawn at all. The digits remain
  // because they belong to the thumbnail.
  EXPECT_EQ(view().lastDrawn().tag, "");
  EXPECT_EQ(view().lastDrawn().digits, 30);
  const QImage editing = view().grab().toImage();
  // The text column is bare while editing.
  const QRect texts(140, 4, 170, 80);
  EXPECT_NE(normal.copy(texts), editing.copy(texts));
  // The left 90 columns over the row's full height of 94 must be identical; the text rectangle
  // starts further right, at column 140.
  EXPECT_EQ(normal.copy(0, 0, 90, 94), editing.copy(0, 0, 90, 94)) << "the thumbnail stays";
  cell->setEditing(false, false);
  harness.processEvents();
  EXPECT_EQ(view().lastDrawn().tag, "-----");
  EXPECT_EQ(view().grab().toImage(), normal);
}

TEST_F(LibraryRowView, highlightedTextsTurnWhiteOverTheSelection) {
  cell->setHighlighted(true, false);
  harness.processEvents();
  EXPECT_TRUE(view().isHighlighted());
  EXPECT_EQ(view().lastDrawn().textColour, platform::Color::whiteColor());
  // A coloured background would cover the selection, so it turns clear while highlighted and takes
  // the difficulty colour again afterwards.
  EXPECT_EQ(view().backgroundColor(), platform::Color::clear()) << "the selection shows";
  harness.saveScreenshot("library-row-highlighted");
  cell->setHighlighted(false, false);
  harness.processEvents();
  EXPECT_EQ(view().lastDrawn().textColour, platform::Color::black());
  EXPECT_EQ(view().backgroundColor(), libraryDifficultyColour(1));
}

TEST_F(LibraryRowView, aLongTagWrapsBelowItsFirstLine) {
  cell->setTagString("A");
  cell->setNeedsDisplay();
  harness.processEvents();
  const QImage shortTag = view().grab().toImage();
  cell->setTagString("A very long tag that needs more than one line in the row");
  cell->setNeedsDisplay();
  harness.processEvents();
  const QImage longTag = view().grab().toImage();
  // Below the tag's first line (about 15 points high) and above the date line.
  const QRect secondLine(140, 22, 180, 10);
  // This point lies inside the strip but far to the right of the single letter "A", so it gives
  // the plain row colour for both pictures.
  const QRgb background = shortTag.pixel(300, 26);
  const auto inkIn = [&](const QImage& image) {
    int ink = 0;
    // QRect's bottom() and right() are the last pixels inside it, hence the <= in both loops: rows
    // 22 to 31 and columns 140 to 319, 1800 pixels in all.
    for (int y = secondLine.top(); y <= secondLine.bottom(); ++y) {
      for (int x = secondLine.left(); x <= secondLine.right(); ++x)
        ink += image.pixel(x, y) != background ? 1 : 0;
    }
    return ink;
  };
  // Zero ink for the short tag also proves that the sampled colour fills the whole strip, so ink
  // in the other picture can only come from the wrapped text.
  EXPECT_EQ(inkIn(shortTag), 0);
  EXPECT_GT(inkIn(longTag), 20);
}

}  // namespace
