/*
 * Sends presses, moves and releases at window points and checks which view, control or screen
 * receives them. TouchScreen supplies the layout: touches that nothing below it handles reach its
 * own methods and go into `received`, while control events go into `fired`. The later tests put
 * the same screen on a navigation stack and take it away during its own action, between press and
 * release, or in mid-slide. They watch its end through a flag that outlives it.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Control.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/testing/AppHarness.h"

namespace {

using platform::Control;
using platform::Point;
using platform::Rect;
using platform::Touches;
using platform::View;
using platform::ViewController;

// A screen that records the touches reaching it, with controls and plain
// views laid out to exercise the responder chain.
class TouchScreen : public ViewController {
 public:
  std::vector<std::string> received;  // "began x,y" in the screen view's points
  std::vector<std::string> fired;     // control events by control name
  std::map<std::string, Control*> controls;
  bool poppedDuringAction = false;
  bool destroyedDuringAction = false;
  // Shared so that a test can keep a copy and read it after the screen is gone, when a plain
  // member could no longer be read.
  std::shared_ptr<bool> destroyed = std::make_shared<bool>(false);

  ~TouchScreen() override { *destroyed = true; }

 protected:
  void viewDidLoad() override {
    View* root = view();
    auto* plain = new View(Rect(10, 10, 100, 100), root);
    new View(Rect(10, 10, 20, 20), plain);  // inner, at window (20..40)
    addControl("control", Rect(150, 10, 50, 50), root);
    // The controls that should not react get the same recording targets as the others, so a wrong
    // hit would show up in `fired`.
    addControl("disabled", Rect(150, 100, 50, 50), root)->setEnabled(false);
    addControl("hidden", Rect(150, 200, 50, 50), root)->setHidden(true);
    addControl("faded", Rect(150, 300, 50, 50), root)->setAlpha(0.0);
    addControl("covered", Rect(10, 300, 50, 50), root);
    // Added after "covered", the overlay lies on top of it, spanning 0 to 100 across and 290 to
    // 390 down. With interaction off, a touch there has to go through to the control.
    auto* overlay = new View(Rect(0, 290, 100, 100), root);
    overlay->setUserInteractionEnabled(false);
    Control* closer = addControl("close", Rect(250, 400, 50, 50), root);
    closer->addTarget(
        nullptr,
        [this](Control*) {
          // Taken before the pop and asked after it, the weak pointer shows whether the pop itself
          // let go of the last owner. It must not, since this lambda belongs to a control of that
          // very screen.
          auto weak = weak_from_this();
          poppedDuringAction = navigationController()->popViewControllerAnimated(true) == this;
          destroyedDuringAction = weak.expired() || *destroyed;
        },
        Control::EventTouchUpInside);
  }

  // A touch arrives in these three methods only if nothing nearer to the finger kept it.
  void touchesBegan(const Touches& touches) override { record("began", touches); }
  void touchesMoved(const Touches& touches) override { record("moved", touches); }
  void touchesEnded(const Touches& touches) override { record("ended", touches); }

 private:
  Control* addControl(const std::string& name, const Rect& frame, View* parent) {
    auto* control = new Control(parent);
    control->setFrame(frame);
    // The name is captured by value, because the targets are called long after this function has
    // returned.
    control->addTarget(
        nullptr, [this, name](Control*) { fired.push_back(name + " up inside"); },
        Control::EventTouchUpInside);
    control->addTarget(
        nullptr, [this, name](Control*) { fired.push_back(name + " up outside"); },
        Control::EventTouchUpOutside);
    controls[name] = control;
    return control;
  }
  void record(const char* phase, const Touches& touches) {
    // Only the first touch is recorded, in this view's points. The cast to int drops fractions, so
    // a release at 201.5, 300.75 reads "ended 201,300".
    const Point p = touches.front().locationInView(view());
    received.push_back(std::string(phase) + " " + std::to_string(int(p.x)) + "," +
                       std::to_string(int(p.y)));
  }
};

TEST(Touches, UnhandledTouchesClimbTheResponderChainToTheController) {
  struct Case {
    const char* what;
    Point point;
    std::vector<std::string> received;
    std::vector<std::string> fired;
  };
  const Case cases[] = {
      {"a plain subview's subview", {25, 27}, {"began 25,27", "ended 25,27"}, {}},
      {"a control keeps its touch", {170, 30}, {}, {"control up inside"}},
      {"a disabled control passes it on", {170, 120}, {"began 170,120", "ended 170,120"}, {}},
      {"a hidden control is not hit", {170, 220}, {"began 170,220", "ended 170,220"}, {}},
      {"a fully faded control is not hit", {170, 320}, {"began 170,320", "ended 170,320"}, {}},
      {"a view without interaction lets the control below take it",
       {30, 320},
       {},
       {"covered up inside"}},
      {"the controller's own view", {300, 200}, {"began 300,200", "ended 300,200"}, {}},
  };
  for (const Case& c : cases) {
    // A fresh harness and screen for each case, so both records start empty.
    platform::testing::AppHarness harness;
    auto screen = std::make_shared<TouchScreen>();
    harness.startWithRoot(screen);
    ASSERT_TRUE(harness.tap(c.point)) << c.what;
    EXPECT_EQ(screen->received, c.received) << c.what;
    EXPECT_EQ(screen->fired, c.fired) << c.what;
  }
}

TEST(Touches, ADragIsDeliveredToTheViewFirstTouchedAndAControlTracksIt) {
  platform::testing::AppHarness harness;
  auto screen = std::make_shared<TouchScreen>();
  harness.startWithRoot(screen);
  harness.press({20, 20});
  harness.moveTo({200, 300});  // over other views: still the first one's
  harness.release({201.5, 300.75});
  EXPECT_EQ(screen->received,
            (std::vector<std::string>{"began 20,20", "moved 200,300", "ended 201,300"}));

  // Dragged far off, a control sends touch-up-outside; back near it, inside.
  harness.press({170, 30});
  // The control ends at 60 down, so 400 is far beyond it: the highlight goes and the release
  // counts as outside.
  harness.moveTo({170, 400});
  EXPECT_FALSE(screen->controls["control"]->isHighlighted());
  harness.release({170, 400});
  harness.press({170, 30});
  EXPECT_TRUE(screen->controls["control"]->isHighlighted());
  // This is 15 points right of the control's edge at 200 and 10 below its edge at 60. Tracking
  // allows such a margin, so the control stays highlighted and the release counts as inside.
  harness.moveTo({215, 70});  // just outside its bounds
  EXPECT_TRUE(screen->controls["control"]->isHighlighted());
  harness.release({215, 70});
  EXPECT_EQ(screen->fired, (std::vector<std::string>{"control up outside", "control up inside"}));
}

TEST(DeferredDestruction, AScreenPoppedByItsOwnControlDiesAfterTheEvent) {
  platform::testing::AppHarness harness;
  auto root = std::make_shared<ViewController>();
  harness.startWithRoot(root);
  auto screen = std::make_shared<TouchScreen>();
  harness.navigationController()->pushViewController(screen, true);
  std::weak_ptr<TouchScreen> weak = screen;
  auto destroyed = screen->destroyed;
  // Drops the test's own reference; otherwise the screen would survive the pop whatever the stack
  // did.
  screen.reset();

  harness.press({270, 420});
  harness.release({270, 420});  // the action pops the screen inside the release
  // An assertion that stops the test, because the next lines dereference the locked pointer. Each
  // lock() lasts for one statement only and does not hold up the release.
  ASSERT_FALSE(weak.expired()) << "still inside the event";
  EXPECT_TRUE(weak.lock()->poppedDuringAction);
  EXPECT_FALSE(weak.lock()->destroyedDuringAction);
  harness.processEvents();
  EXPECT_TRUE(*destroyed);
  EXPECT_EQ(harness.navigationController()->topViewController(), root.get());
}

TEST(DeferredDestruction, ATouchWhoseScreenWentMeanwhileEndsNowhere) {
  platform::testing::AppHarness harness;
  auto root = std::make_shared<ViewController>();
  harness.startWithRoot(root);
  auto screen = std::make_shared<TouchScreen>();
  harness.navigationController()->pushViewController(screen, true);
  auto destroyed = screen->destroyed;
  screen.reset();
  // The touch begins on a view of the screen, which is then popped and destroyed with the touch
  // still down.
  harness.press({20, 20});
  harness.navigationController()->popViewControllerAnimated(false);
  harness.processEvents();
  // Makes sure the release below really comes after the destruction, as the case would prove
  // nothing otherwise.
  ASSERT_TRUE(*destroyed);
  harness.release({20, 20});  // no crash, nothing delivered
  harness.processEvents();
}

TEST(Transitions, ASlideIgnoresTouchesAndKeepsThePoppedScreenUntilItEnds) {
  platform::testing::AppHarness harness;
  // The slide must take real time here, so that the taps and checks below can happen while it is
  // running.
  platform::NavigationController::setTransitionDuration(0.15);
  auto root = std::make_shared<ViewController>();
  auto& navigation = harness.startWithRoot(root);
  auto screen = std::make_shared<TouchScreen>();
  auto destroyed = screen->destroyed;
  navigation.pushViewController(screen, true);
  EXPECT_TRUE(navigation.isInTransition());
  // tap() reports success even though the touch is ignored, so only the empty `fired` list shows
  // it. The same tap works once the slide is over.
  ASSERT_TRUE(harness.tap({170, 30}));
  EXPECT_TRUE(screen->fired.empty()) << "touches during the slide are ignored";
  ASSERT_TRUE(harness.waitFor([&] { return !navigation.isInTransition(); }));
  EXPECT_EQ(screen->view()->frame(), Rect(0, 0, 320, 460));
  EXPECT_FALSE(root->view()->isVisible());
  ASSERT_TRUE(harness.tap({170, 30}));
  EXPECT_EQ(screen->fired, std::vector<std::string>{"control up inside"});

  // Without this reference the screen's life depends on the navigation controller alone.
  screen.reset();
  navigation.popViewControllerAnimated(true);
  // Outside a slide this call would be enough to destroy a popped screen. Here its view is still
  // moving, so it has to last until the slide ends.
  harness.processEvents();
  EXPECT_FALSE(*destroyed) << "still sliding out";
  ASSERT_TRUE(harness.waitFor([&] { return *destroyed; }));
  EXPECT_FALSE(navigation.isInTransition());
  EXPECT_TRUE(root->view()->isVisible());
  EXPECT_EQ(root->view()->frame(), Rect(0, 0, 320, 460));

  // A push during a slide finishes the slide first.
  auto first = std::make_shared<ViewController>();
  auto second = std::make_shared<ViewController>();
  // No wait between the two pushes: the second has to complete the first slide, which leaves the
  // first screen hidden and the second one in its final place.
  navigation.pushViewController(first, true);
  navigation.pushViewController(second, true);
  ASSERT_TRUE(harness.waitFor([&] { return !navigation.isInTransition(); }));
  EXPECT_FALSE(first->view()->isVisible());
  EXPECT_TRUE(second->view()->isVisible());
  EXPECT_EQ(second->view()->frame(), Rect(0, 0, 320, 460));
}

}  // namespace
