/*
 * Checks how image buttons choose their backgrounds and title colours, and how they draw them.
 * Each test starts the app afresh on one test screen and reaches the buttons through that screen's
 * form, so the layout has to be loaded before a button is read. The tests compare the images with
 * the named files, then follow presses, releases and state changes through to what the button
 * currently shows. The last test goes down to pixels: it grabs a button and compares it with its
 * source file.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cstdlib>

#include "GameViewsTestScreen.h"
#include "app/game/CustomNavBarButtonLeft.h"
#include "app/game/CustomNumberPadButton.h"
#include "app/game/CustomUIButton.h"
#include "platform/graphics/ImageQt.h"
#include "platform/ui/testing/AppHarness.h"

namespace {

using platform::Control;
using platform::Image;

// Same pixels as the named file (stretchable copies share no buffer).
bool showsFile(const Image& image, const char* fileName) {
  // Both sides must hold an image before the pixels count. Two null QImages compare equal, so
  // without these tests a missing file would pass as a match.
  const Image file = Image::named(fileName);
  return image && file && platform::storedQImage(image) == platform::storedQImage(file);
}

// Google Test builds a new fixture for each test, so a pressed button or a changed title in one
// test can't reach the next.
class CustomButtons : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test keeps its own pointer to the screen, as it needs the form after the harness has
    // taken the screen as root.
    screen = std::make_shared<GameViewsTestScreen>();
    harness.startWithRoot(screen);
  }
  platform::testing::AppHarness harness;
  // Members are destroyed in reverse order, so the test lets go of the screen before the harness
  // is taken down.
  std::shared_ptr<GameViewsTestScreen> screen;
};

TEST_F(CustomButtons, TakeTheirImagesAndCapsWhenTheLayoutHasLoadedThem) {
  const struct {
    const char* what;
    platform::Button* button;
    Image normal;
    Image pressed;
    // The named button has the plain button's two files swapped. A button that fell back on the
    // default names would therefore fail its row.
    const char* normalFile;
    const char* pressedFile;
    // The cap asked for, not always the one in use: an image 16 pixels high with a cap of 20 ends
    // up with min(20, 15) = 15.
    int cap;
  } cases[] = {
      {"no names set", screen->form.plainButton, screen->form.plainButton->normalImage(),
       screen->form.plainButton->pressedImage(), "BlackUIButton.png", "BlackUIButtonPressed.png",
       20},
      {"names from the layout", screen->form.namedButton, screen->form.namedButton->normalImage(),
       screen->form.namedButton->pressedImage(), "BlackUIButtonPressed.png", "BlackUIButton.png",
       20},
      {"navigation bar", screen->form.backButton, screen->form.backButton->normalImage(),
       screen->form.backButton->pressedImage(), "NavBarButtonLeft.png",
       "NavBarButtonLeftPressed.png", 20},
      {"number pad", screen->form.digit1Button, screen->form.digit1Button->normalImage(),
       screen->form.digit1Button->pressedImage(), "GreyButtonSmall.png", "BlueButtonSmall.png", 12},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(showsFile(c.normal, c.normalFile)) << c.what;
    EXPECT_TRUE(showsFile(c.pressed, c.pressedFile)) << c.what;
    for (const Image& image : {c.normal, c.pressed}) {
      EXPECT_TRUE(image.isStretchable()) << c.what;
      // Caps wider than the image leave its last column (row) to stretch.
      EXPECT_EQ(image.leftCapWidth(), std::min(c.cap, image.pixelWidth() - 1)) << c.what;
      EXPECT_EQ(image.topCapHeight(), std::min(c.cap, image.pixelHeight() - 1)) << c.what;
    }
    // The loaded images must also be set as the button's backgrounds, since a right property alone
    // would draw nothing.
    EXPECT_EQ(c.button->backgroundImageForState(Control::StateNormal), c.normal) << c.what;
    EXPECT_EQ(c.button->backgroundImageForState(Control::StateHighlighted), c.pressed) << c.what;
  }
  // With no names set in the layout, the getter answers the default name rather than an empty one.
  EXPECT_EQ(screen->form.plainButton->normalImageFilename(), "BlackUIButton.png");
  EXPECT_EQ(screen->form.backButton->pressedImageFilename(), "NavBarButtonLeftPressed.png");
}

TEST_F(CustomButtons, ShowThePressedImageWhilePressedAndIgnoreLaterNames) {
  CustomUIButton* button = screen->form.plainButton;
  // Kept from before the rename, so that the last check compares with the image loaded first.
  const Image normal = button->normalImage();
  // An assertion, since the checks below mean nothing if the touch misses. The touch stays down
  // until the release.
  ASSERT_TRUE(harness.press(button->frame().center()));
  EXPECT_TRUE(showsFile(button->currentBackgroundImage(), "BlackUIButtonPressed.png"));
  harness.release(button->frame().center());
  EXPECT_TRUE(showsFile(button->currentBackgroundImage(), "BlackUIButton.png"));

  // The name is stored and answered, but the image on screen stays the one loaded with the layout.
  button->setNormalImageFilename("GreenButton.png");
  EXPECT_EQ(button->normalImageFilename(), "GreenButton.png");
  EXPECT_EQ(button->currentBackgroundImage(), normal) << "a later name changes nothing shown";
}

TEST_F(CustomButtons, TitleColoursPerState) {
  const struct {
    const char* what;
    platform::Button* button;
    platform::Color normal;
    platform::Color highlighted;
    platform::Color disabled;
  } cases[] = {
      {"custom", screen->form.plainButton, CustomUIButton::kTitleColor,
       CustomUIButton::kHighlightedTitleColor, CustomUIButton::kDisabledTitleColor},
      {"navigation bar", screen->form.backButton, CustomUIButton::kTitleColor,
       CustomUIButton::kHighlightedTitleColor, CustomUIButton::kDisabledTitleColor},
      {"number pad", screen->form.digit1Button, CustomNumberPadButton::kTitleColor,
       CustomNumberPadButton::kHighlightedTitleColor, CustomNumberPadButton::kDisabledTitleColor},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.button->titleColorForState(Control::StateNormal), c.normal) << c.what;
    EXPECT_EQ(c.button->titleColorForState(Control::StateHighlighted), c.highlighted) << c.what;
    EXPECT_EQ(c.button->titleColorForState(Control::StateDisabled), c.disabled) << c.what;
  }
  // The loop above compares the buttons with these same constants, so a changed constant would
  // still pass there. The literal values here pin two of them down.
  EXPECT_EQ(CustomUIButton::kDisabledTitleColor, platform::Color::rgba(0, 0.402, 0.5));
  EXPECT_EQ(CustomNumberPadButton::kAlternativeTitleColor, platform::Color::rgba(0, 0.75, 0));
}

TEST_F(CustomButtons, TheNumberPadsAlternativeStateChangesOnlyTheNormalTitleColour) {
  CustomNumberPadButton* button = screen->form.digit5Button;
  EXPECT_FALSE(button->isInAlternativeState());

  // Redraws are checked against a count taken just before the call, because earlier work may
  // already have asked for some.
  int requests = button->displayRequestCount();
  button->setIsInAlternativeState(false);
  EXPECT_EQ(button->displayRequestCount(), requests) << "the same state asks for no redraw";

  button->setIsInAlternativeState(true);
  EXPECT_TRUE(button->isInAlternativeState());
  // Greater than, not plus one: a change may ask for more than one redraw.
  EXPECT_GT(button->displayRequestCount(), requests);
  EXPECT_EQ(button->currentTitleColor(), CustomNumberPadButton::kAlternativeTitleColor);
  EXPECT_EQ(button->titleColorForState(Control::StateHighlighted),
            CustomNumberPadButton::kHighlightedTitleColor);

  // Taken again, as the switch above has raised the count.
  requests = button->displayRequestCount();
  button->setIsInAlternativeState(true);
  EXPECT_EQ(button->displayRequestCount(), requests) << "again: no redraw";

  button->setEnabled(false);
  EXPECT_EQ(button->currentTitleColor(), CustomNumberPadButton::kDisabledTitleColor)
      << "disabled shows grey, also in the alternative state";
  button->setEnabled(true);
  button->setIsInAlternativeState(false);
  EXPECT_EQ(button->currentTitleColor(), CustomNumberPadButton::kTitleColor);
  // Disabled once more, now outside the alternative state, to show that both ways lead to the same
  // disabled colour.
  button->setEnabled(false);
  EXPECT_EQ(button->currentTitleColor(), CustomNumberPadButton::kDisabledTitleColor);
}

// The button drawn at a size other than its image's keeps the image's corners
// (the caps) pixel for pixel and stretches only the cap column and row.
TEST_F(CustomButtons, DrawTheirImagesAsNineSlices) {
  const struct {
    const char* what;
    platform::Button* button;
    const char* file;
  } cases[] = {
      {"custom, 145 × 41", screen->form.plainButton, "BlackUIButton.png"},
      {"number pad, 34 × 40", screen->form.digit9Button, "GreyButtonSmall.png"},
      {"navigation bar, 70 × 30", screen->form.backButton, "NavBarButtonLeft.png"},
  };
  for (const auto& c : cases) {
    c.button->setTitle("", Control::StateNormal);  // the background alone
    harness.processEvents();
    const QImage drawn = c.button->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    // At scale 2 the grab has twice as many pixels each way, so its coordinates would no longer
    // match the file's. The skip ends the whole test, not just this button.
    if (drawn.devicePixelRatio() != 1.0) GTEST_SKIP() << "pixel comparison at scale 1 only";
    const QImage file =
        platform::storedQImage(Image::named(c.file)).convertToFormat(QImage::Format_ARGB32);
    const Image stretched = c.button->currentBackgroundImage();
    // Read from the image in use, so the test follows caps that were cut down to a small image.
    const int capX = stretched.leftCapWidth();
    const int capY = stretched.topCapHeight();
    // A width is left cap + 1 stretched column + right cap: 50 pixels with a left cap of 20 leave
    // 50 - 20 - 1 = 29. An image no wider than its cap leaves 0, and the right-hand loops then do
    // nothing.
    const int rightCap = file.width() - capX - 1;
    const int bottomCap = file.height() - capY - 1;
    // Opaque pixels of the file only (the grab lays translucent ones over the
    // window), allowing the rounding of a scaled copy.
    const auto pixelsEqual = [&](int fx, int fy, int dx, int dy) {
      const QRgb want = file.pixel(fx, fy);
      const QRgb got = drawn.pixel(dx, dy);
      // A translucent file pixel counts as equal whatever was drawn. For opaque ones, 120 against
      // 122 passes and 120 against 123 doesn't.
      return qAlpha(want) < 255 ||
             (std::abs(qRed(want) - qRed(got)) <= 2 && std::abs(qGreen(want) - qGreen(got)) <= 2 &&
              std::abs(qBlue(want) - qBlue(got)) <= 2);
    };
    // Counted over all regions and reported once per button, instead of one failure for each
    // pixel.
    int mismatches = 0;
    for (int y = 0; y < capY; ++y) {
      for (int x = 0; x < capX; ++x) mismatches += !pixelsEqual(x, y, x, y);
      for (int x = 0; x < rightCap; ++x) {
        // Right corners are measured from the right edge of both images, because their widths
        // differ: x = 0 pairs the last column with the last column.
        mismatches += !pixelsEqual(file.width() - 1 - x, y, drawn.width() - 1 - x, y);
      }
    }
    for (int y = 0; y < bottomCap; ++y) {
      // Likewise the bottom rows are paired from the lower edge upwards.
      const int fileY = file.height() - 1 - y;
      const int drawnY = drawn.height() - 1 - y;
      for (int x = 0; x < capX; ++x) mismatches += !pixelsEqual(x, fileY, x, drawnY);
      for (int x = 0; x < rightCap; ++x) {
        mismatches += !pixelsEqual(file.width() - 1 - x, fileY, drawn.width() - 1 - x, drawnY);
      }
    }
    // Across the middle, each row of the top cap repeats the cap column's pixel.
    for (int y = 0; y < capY; ++y) mismatches += !pixelsEqual(capX, y, drawn.width() / 2, y);
    EXPECT_EQ(mismatches, 0) << c.what;
  }
}

}  // namespace
