/*
 * Checks how View keeps its geometry and when it draws, and how the test harness reads texts from
 * the screen. Each test builds its AppHarness first, because Qt widgets need a QApplication before
 * they are made. The geometry tests change a frame and read the result back at once. The drawing
 * and harness tests put views into the root view of a started ViewController and run processEvents
 * before they read what was drawn or shown.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "platform/graphics/DrawingContext.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/testing/AppHarness.h"

namespace {

using platform::Color;
using platform::Point;
using platform::Rect;
using platform::View;

TEST(ViewGeometry, KeepsFractionalFramesAndRoundsOnlyForTheWidget) {
  platform::testing::AppHarness harness;  // for the QApplication
  struct Case {
    const char* what;
    std::function<void(View&)> change;
    Rect frame;
    QRect widget;
  };
  const Case cases[] = {
      {"frame", [](View& v) { v.setFrame(Rect(1.5, 2.25, 35, 35)); }, Rect(1.5, 2.25, 35, 35),
       QRect(2, 2, 35, 35)},
      {"centre of a highlight cell",
       [](View& v) {
         // The size must be set before the centre: with 35 by 35 the centre lies 17.5 from each
         // edge, so (19, 54) puts the origin at (1.5, 36.5).
         v.setFrame(Rect(0, 0, 35, 35));
         v.setCenter(Point{19, 54});
       },
       Rect(1.5, 36.5, 35, 35), QRect(2, 37, 35, 35)},
      {"geometry set the Qt way (layout files)", [](View& v) { v.setGeometry(10, 20, 30, 40); },
       Rect(10, 20, 30, 40), QRect(10, 20, 30, 40)},
  };
  for (const Case& c : cases) {
    View view;
    c.change(view);
    EXPECT_EQ(view.frame(), c.frame) << c.what;
    // Halves go up in the widget's whole pixels: 1.5 becomes 2 and 36.5 becomes 37, where rounding
    // to even would give 36.
    EXPECT_EQ(view.geometry(), c.widget) << c.what;
    EXPECT_EQ(view.bounds(), Rect(0, 0, c.frame.size.width, c.frame.size.height)) << c.what;
    EXPECT_EQ(view.center(), c.frame.center()) << c.what;
  }
}

TEST(ViewGeometry, SubviewsFollowTheirSuperviewsSizeByTheirMask) {
  platform::testing::AppHarness harness;  // for the QApplication
  View parent(Rect(0, 0, 320, 94));
  auto* fill = new View(Rect(0, 0, 320, 94), &parent);
  fill->setAutoresizingMask(View::AutoresizingFlexibleHeight | View::AutoresizingFlexibleWidth);
  auto* bottom = new View(Rect(10, 80, 50, 14), &parent);
  bottom->setAutoresizingMask(View::AutoresizingFlexibleTopMargin);
  auto* fixed = new View(Rect(10, 10, 50, 14), &parent);
  // The superview gets 20 narrower and 26 taller. The flexible top margin takes up the whole
  // height change, 80 + 26 = 106, while the view without a mask stays put.
  parent.setFrame(Rect(0, 0, 300, 120));
  EXPECT_EQ(fill->frame(), Rect(0, 0, 300, 120));
  EXPECT_EQ(bottom->frame(), Rect(10, 106, 50, 14));
  EXPECT_EQ(fixed->frame(), Rect(10, 10, 50, 14));
}

class CountingView : public View {
 public:
  using View::View;
  int draws = 0;

 protected:
  void drawRect(platform::DrawingContext& context, const Rect&) override {
    ++draws;
    context.setFillColor(Color::rgba(1, 0, 0));
    context.fillRect(Rect(0, 0, 10, 10));
  }
};

TEST(ViewDrawing, DrawsOverItsBackgroundOnlyWhenAsked) {
  platform::testing::AppHarness harness;
  auto screen = std::make_shared<platform::ViewController>();
  harness.startWithRoot(screen);
  auto* view = new CountingView(Rect(100, 100, 40, 40), screen->view());
  view->setBackgroundColor(Color::rgba(0, 1, 0));
  harness.processEvents();
  // Showing the screen may paint more than once, so the later checks count from this number and
  // not from 1.
  const int first = view->draws;
  EXPECT_GE(first, 1);
  harness.processEvents();
  EXPECT_EQ(view->draws, first) << "no request, no drawing";
  const int requests = view->displayRequestCount();
  view->setNeedsDisplay();
  view->setNeedsDisplay();
  harness.processEvents();
  EXPECT_EQ(view->draws, first + 1) << "requests before a paint make one drawing";
  EXPECT_EQ(view->displayRequestCount(), requests + 2) << "every request is counted";
  view->setNeedsDisplayInRect(Rect(0, 0, 5, 5));
  EXPECT_EQ(view->displayRequestCount(), requests + 3) << "a request for a part counts too";

  const QImage shot = harness.screenshot();
  const double scale = shot.devicePixelRatio();
  // The view starts at (100, 100), so 105 falls in the 10 by 10 red square and 130 on the
  // background alone. The screenshot is in device pixels: at a ratio of 2, point 105 is pixel 210.
  EXPECT_EQ(QColor(shot.pixel(int(105 * scale), int(105 * scale))), QColor(255, 0, 0))
      << "custom drawing";
  EXPECT_EQ(QColor(shot.pixel(int(130 * scale), int(130 * scale))), QColor(0, 255, 0))
      << "background colour";
}

TEST(Harness, ReadsTextsOfLabelsAndButtonsOnScreen) {
  platform::testing::AppHarness harness;
  auto screen = std::make_shared<platform::ViewController>();
  harness.startWithRoot(screen);
  auto* title = new platform::Label(screen->view());
  title->setObjectName("titleLabel");
  title->setFrame(Rect(10, 10, 200, 20));
  title->setText("Library - Easy");
  auto* lower = new platform::Label(screen->view());
  lower->setFrame(Rect(10, 100, 200, 20));
  lower->setText("Score: 12");
  // Hidden labels must stay out of visibleTexts, even with a text set.
  auto* hidden = new platform::Label(screen->view());
  hidden->setText("never shown");
  hidden->setHidden(true);
  harness.processEvents();
  EXPECT_EQ(harness.textOf("titleLabel"), "Library - Easy");
  EXPECT_EQ(harness.textOf("noSuchLabel"), "");
  EXPECT_EQ(harness.visibleTexts(), (QStringList{"Library - Easy", "Score: 12"}));
}

}  // namespace
