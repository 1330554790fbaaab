#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QImage>

#include "platform/ui/Control.h"
#include "platform/ui/LayoutActions.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/testing/AppHarness.h"
#include "ui_FaultyActionsScreen.h"
#include "ui_LayoutTestScreen.h"

namespace {

class LayoutTestScreen : public platform::ViewController {
  Q_OBJECT

 public:
  Ui::LayoutTestScreen form;
  std::vector<platform::Control*> senders;
  bool outletsReadyInViewDidLoad = false;
  bool postLayoutStepDoneBeforeViewDidLoad = false;

 protected:
  void loadView() override { loadViewFromLayout(form); }
  void viewDidLoad() override {
    outletsReadyInViewDidLoad = form.goButton && form.panel->tag() == 7;
    postLayoutStepDoneBeforeViewDidLoad = form.probe->tagsSeenAfterLayout.size() == 1;
  }

 private slots:
  void go(platform::Control* sender) { senders.push_back(sender); }
};

TEST(Layouts, BuildTheViewWithOutletsAndConnectActionsToTheController) {
  platform::testing::AppHarness harness;
  auto screen = std::make_shared<LayoutTestScreen>();
  harness.startWithRoot(screen);
  EXPECT_TRUE(screen->outletsReadyInViewDidLoad);
  // Each view's post-layout step runs once, after its properties and the
  // whole layout are set up and before the controller's viewDidLoad.
  EXPECT_TRUE(screen->postLayoutStepDoneBeforeViewDidLoad);
  EXPECT_EQ(screen->form.probe->tagsSeenAfterLayout, std::vector<int>{9});
  EXPECT_TRUE(screen->form.probe->siblingsExistedAfterLayout);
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

// Its layout names a missing slot (goo), a signal its sender lacks (panel's
// touchUpInside) and one good action (goButton's touchDown to go).
class FaultyActionsScreen : public platform::ViewController {
  Q_OBJECT

 public:
  Ui::FaultyActionsScreen form;
  int actions = 0;

 protected:
  void loadView() override { loadViewFromLayout(form); }

 private slots:
  void go(platform::Control* /*sender*/) { ++actions; }
};

TEST(LayoutsDeathTest, AnActionNamingAMissingSlotAbortsTheLoadingWithTheLayoutAndTheName) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        platform::testing::AppHarness harness;
        auto screen = std::make_shared<FaultyActionsScreen>();
        screen->view();
      },
      "layout FaultyActionsScreen.ui: the action goo\\(platform::Control\\*\\) of goButton does "
      "not exist in .*FaultyActionsScreen");
}

TEST(Layouts, ACheckCollectsEveryFaultInsteadOfAborting) {
  platform::testing::AppHarness harness;
  using ::testing::ElementsAre;
  using ::testing::HasSubstr;
  {
    // Without its controller: the controller's class stands in for it.
    platform::LayoutCheck check(&FaultyActionsScreen::staticMetaObject);
    Ui::FaultyActionsScreen form;
    platform::View root;
    form.setupUi(&root);
    EXPECT_THAT(check.failures(),
                ElementsAre(HasSubstr("the action goo(platform::Control*) of goButton"),
                            HasSubstr("panel (platform::View) has no signal "
                                      "touchUpInside(platform::Control*)")));
  }
  {
    // Loaded by its controller: the faults are reported, the good action works.
    platform::LayoutCheck check;
    auto screen = std::make_shared<FaultyActionsScreen>();
    harness.startWithRoot(screen);
    EXPECT_EQ(check.failures().size(), 2u);
    EXPECT_TRUE(harness.tapObject("goButton"));
    EXPECT_EQ(screen->actions, 1);
  }
}

}  // namespace

#include "LayoutTest.moc"
