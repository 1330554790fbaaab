// The check screen's views: the box that draws only its digits over the
// photo, and the rounded highlight.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPixmap>

#include "app/capture/Checker3x3BoxView.h"
#include "app/capture/RoundedRectView.h"
#include "platform/ui/testing/AppHarness.h"

namespace {

class CheckViews : public ::testing::Test {
 protected:
  platform::testing::AppHarness harness;
};

TEST_F(CheckViews, TheHighlightsRadiusIsKeptWithinHalfItsSides) {
  const struct {
    double width, height, radius, drawn;
  } cases[] = {
      {30, 40, 20, 15}, {30, 40, 8, 8}, {40, 30, 20, 15}, {38, 38, 8, 8}, {10, 40, 8, 5},
  };
  for (const auto& size : cases) {
    RoundedRectView view(platform::Rect(0, 0, size.width, size.height));
    view.setCornerRadius(size.radius);
    EXPECT_EQ(view.effectiveCornerRadius(), size.drawn)
        << size.width << "x" << size.height << " radius " << size.radius;
  }
}

// Draws `view` over a black ground and answers the image.
QImage drawnOverBlack(QWidget& view) {
  QImage image(view.size(), QImage::Format_ARGB32);
  image.fill(Qt::black);
  view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  return image;
}

TEST_F(CheckViews, TheHighlightIgnoresBackgroundColourAndOpacity) {
  RoundedRectView view(platform::Rect(0, 0, 38, 38));
  EXPECT_FALSE(view.isOpaque());
  const QImage before = drawnOverBlack(view);
  view.setBackgroundColor(platform::Color::rgba(1, 0, 0));
  view.setOpaque(true);
  EXPECT_EQ(view.backgroundColor(), platform::Color::clear());
  EXPECT_FALSE(view.isOpaque());
  EXPECT_EQ(drawnOverBlack(view), before);
  // The middle shows the translucent yellow fill, the edge the blue outline.
  const QColor middle = before.pixelColor(19, 19);
  EXPECT_GT(middle.red(), 30);
  EXPECT_EQ(middle.blue(), 0);
  const QColor edge = before.pixelColor(0, 19);
  EXPECT_GT(edge.blue(), 150);
}

TEST_F(CheckViews, TheBoxDrawsItsDigitsInTheColourOfTheirOrigin) {
  Checker3x3BoxView box;
  box.setFrame(platform::Rect(0, 0, 104, 104));
  box.initAtPosition(4);
  // Cell 0: from the photo and duplicated; cell 1: from the photo;
  // cell 2: the user's; cell 4: empty but flagged.
  box.setCellToBeUpdated(0);
  box.setCellValue(8);
  box.setIncorrectCell(true);
  box.setDuplicateCell(true);
  box.setCellToBeUpdated(1);
  box.setCellValue(8);
  box.setIncorrectCell(true);
  box.setCellToBeUpdated(2);
  box.setCellValue(8);
  box.setCellToBeUpdated(4);
  box.setIncorrectCell(true);
  box.setDuplicateCell(true);
  EXPECT_EQ(box.digitColorAt(0), Checker3x3BoxView::kDuplicateColor);
  EXPECT_EQ(box.digitColorAt(1), Checker3x3BoxView::kFromPhotoColor);
  EXPECT_EQ(box.digitColorAt(2), Checker3x3BoxView::kUserColor);

  const QImage image = drawnOverBlack(box);
  // The veil: white at alpha 0.2 over black.
  const QColor veil = image.pixelColor(60, 60);
  EXPECT_NEAR(veil.red(), 51, 2);
  EXPECT_EQ(veil.red(), veil.blue());
  // The strongest colour in a cell's corner, where its digit stands.
  auto inkOf = [&image](int cell) {
    QColor strongest = Qt::black;
    const int left = 35 * (cell % 3);
    const int top = 35 * (cell / 3);
    for (int y = top; y < top + 18; ++y) {
      for (int x = left; x < left + 16; ++x) {
        const QColor pixel = image.pixelColor(x, y);
        if (pixel.red() + pixel.green() > strongest.red() + strongest.green()) strongest = pixel;
      }
    }
    return strongest;
  };
  const QColor duplicate = inkOf(0);
  const QColor fromPhoto = inkOf(1);
  const QColor user = inkOf(2);
  EXPECT_GT(duplicate.red(), 200);
  EXPECT_LT(duplicate.green(), 200);  // orange
  EXPECT_GT(fromPhoto.red(), 200);
  EXPECT_GT(fromPhoto.green(), 200);  // yellow
  EXPECT_LT(user.red(), 120);
  EXPECT_GT(user.green(), 200);  // green
  // An empty cell shows only the veil, whatever its flags.
  EXPECT_EQ(inkOf(4), veil);
}

TEST_F(CheckViews, TheDuplicateFlagRedrawsOnlyWhenItChanges) {
  Checker3x3BoxView box;
  box.initAtPosition(0);
  box.setCellToBeUpdated(3);
  const int before = box.displayRequestCount();
  box.setDuplicateCell(false);
  EXPECT_EQ(box.displayRequestCount(), before);
  box.setDuplicateCell(true);
  EXPECT_EQ(box.displayRequestCount(), before + 1);
  EXPECT_TRUE(box.isDuplicateCell());
  box.setDuplicateCell(true);
  EXPECT_EQ(box.displayRequestCount(), before + 1);
  // A new set-up clears every mark.
  box.initAtPosition(0);
  EXPECT_FALSE(box.isDuplicateCell());
}

}  // namespace
