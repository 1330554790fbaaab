// The photo guidelines page: shown modally, its tips and pictures, and the
// button that dismisses it.
#include <gtest/gtest.h>

#include <QString>

#include "CheckScreenFixture.h"
#include "app/capture/PuzzlePhotoGuidelinesViewController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"

namespace {

using GuidelinesPage = CheckScreenFixture;

TEST_F(GuidelinesPage, ShowsItsTipsAndDismissesItselfOnTryAgain) {
  auto page = PuzzlePhotoGuidelinesViewController::initWithNibName(
      PuzzlePhotoGuidelinesViewController::kLayoutName);
  ASSERT_NE(page, nullptr);
  // Watches the page without owning it. Once `page` is reset below, the presenting side must keep
  // it alive, and the last checks can tell whether dismissal let it go.
  std::weak_ptr<PuzzlePhotoGuidelinesViewController> shown = page;
  // The page is presented from whatever screen is on top, so that screen's modalViewController()
  // shows when it comes and goes.
  platform::ViewController* below = navigation().topViewController();
  below->presentModalViewController(page, /*animated=*/true);
  page.reset();
  harness->processEvents();
  ASSERT_NE(below->modalViewController(), nullptr);

  const QStringList texts = harness->visibleTexts();
  for (const char* text : {"No puzzle found", "Fill the frame", "Use good, even light",
                           "Flat and sharp", "One puzzle at a time", "Try Again"}) {
    EXPECT_TRUE(texts.contains(QString::fromUtf8(text))) << text;
  }
  // Every tip's picture is drawn.
  for (const char* name : {"pictureFrame", "pictureLight", "pictureFlat", "pictureSingle"}) {
    // The cast gives null both for a missing object and for one of another type, so the assert
    // covers both before the picture is used.
    auto* picture = qobject_cast<platform::ImageView*>(harness->findObject(name));
    ASSERT_NE(picture, nullptr) << name;
    EXPECT_FALSE(picture->image().isNull()) << name;
  }
  EXPECT_FALSE(harness->saveScreenshot("check-photo-guidelines").empty());

  ASSERT_TRUE(harness->tapObject("tryAgainButton"));
  harness->processEvents();
  EXPECT_EQ(below->modalViewController(), nullptr);
  EXPECT_TRUE(shown.expired());
  // Dismissal must remove the page's widgets, not just hide them: the button can no longer be
  // found by name.
  EXPECT_EQ(harness->findObject("tryAgainButton"), nullptr);
}

}  // namespace
