#include <gtest/gtest.h>

#include <QImage>

#include "platform/ui/Control.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/testing/AppHarness.h"
#include "ui_LayoutTestScreen.h"

namespace {

class LayoutTestScreen : public platform::ViewController {
  Q_OBJECT

 public:
  Ui::LayoutTestScreen form;
  std::vector<platform::Control*> senders;
  bool outletsReadyInViewDidLoad = false;

 protected:
  void loadView() override { loadViewFromLayout(form); }
  void viewDidLoad() override {
    outletsReadyInViewDidLoad = form.goButton && form.panel->tag() == 7;
  }

 private slots:
  void go(platform::Control* sender) { senders.push_back(sender); }
};

TEST(Layouts, BuildTheViewWithOutletsAndConnectActionsToTheController) {
  platform::testing::AppHarness harness;
  auto screen = std::make_shared<LayoutTestScreen>();
  harness.startWithRoot(screen);
  EXPECT_TRUE(screen->outletsReadyInViewDidLoad);
  EXPECT_EQ(screen->view()->viewController(), screen.get());
  EXPECT_EQ(screen->form.panel->frame(), platform::Rect(20, 30, 100, 50));
  EXPECT_EQ(screen->form.panel->alpha(), 0.5);
  EXPECT_TRUE(screen->form.secret->isHidden());
  EXPECT_FALSE(screen->form.goButton->isHidden());

  ASSERT_TRUE(harness.tap({160, 220}));
  ASSERT_EQ(screen->senders.size(), 1u);
  EXPECT_EQ(screen->senders[0], screen->form.goButton);
  EXPECT_FALSE(harness.tapObject("secret")) << "hidden widgets are not found";
  EXPECT_TRUE(harness.tapObject("goButton"));
  EXPECT_EQ(screen->senders.size(), 2u);

  // The screenshot shows the layout's blue background at the window's size.
  const QImage shot = harness.screenshot();
  ASSERT_FALSE(shot.isNull());
  EXPECT_EQ(shot.width() / shot.devicePixelRatio(), 320);
  EXPECT_EQ(shot.height() / shot.devicePixelRatio(), 460);
  EXPECT_EQ(QColor(shot.pixel(300, 400)), QColor(0, 0, 255));
  EXPECT_FALSE(harness.saveScreenshot("layout-test").empty());
}

}  // namespace

#include "LayoutTest.moc"
