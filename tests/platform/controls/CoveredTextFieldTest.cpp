// A text field on a screen that another screen covers or removes gives up
// the keyboard: Return typed on the window no longer reaches it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWindow>
#include <memory>

#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/testing/AppHarness.h"

namespace platform {
namespace {

// A screen with one text field that counts the Returns it is asked about.
class FieldScreen : public ViewController, public TextFieldDelegate {
 public:
  bool textFieldShouldReturn(TextField& /*textField*/) override {
    ++returns;
    return true;
  }
  TextField* field() {
    view();
    return field_;
  }
  int returns = 0;

 protected:
  void viewDidLoad() override {
    field_ = new TextField(view());
    field_->setFrame(Rect(20, 60, 280, 31));
    field_->setDelegate(this);
    field_->becomeFirstResponder();
  }

 private:
  TextField* field_ = nullptr;
};

class CoveredTextField : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = std::make_shared<FieldScreen>();
    navigation_ = &harness_.startWithRoot(root_);
    harness_.processEvents();
  }

  // Return as the desktop types it: to the window, which hands it to its focus.
  void typeReturn() {
    QWindow* window = harness_.window()->windowHandle();
    ASSERT_NE(window, nullptr);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &release);
  }

  testing::AppHarness harness_;
  std::shared_ptr<FieldScreen> root_;
  NavigationController* navigation_ = nullptr;
};

TEST_F(CoveredTextField, ReturnReachesTheFieldOfTheScreenOnTop) {
  ASSERT_TRUE(root_->field()->isFirstResponder());
  typeReturn();
  EXPECT_EQ(root_->returns, 1);
}

TEST_F(CoveredTextField, ReturnOnAFieldCoveredByAPushDoesNothing) {
  for (double slide : {0.0, 0.3}) {
    SCOPED_TRACE(slide > 0 ? "while the push slides" : "after a push");
    NavigationController::setTransitionDuration(slide);
    root_->field()->becomeFirstResponder();
    harness_.processEvents();
    ASSERT_TRUE(root_->field()->isFirstResponder());
    navigation_->pushViewController(std::make_shared<ViewController>(), /*animated=*/true);
    typeReturn();
    EXPECT_EQ(root_->returns, 0);
    EXPECT_FALSE(root_->field()->isFirstResponder());
    ASSERT_TRUE(harness_.waitFor([&] { return !navigation_->isInTransition(); }));
    typeReturn();
    EXPECT_EQ(root_->returns, 0);
    navigation_->popToRootViewControllerAnimated(false);
    harness_.processEvents();
  }
  NavigationController::setTransitionDuration(0.0);
}

TEST_F(CoveredTextField, ReturnOnAFieldCoveredByAModalScreenDoesNothing) {
  ASSERT_TRUE(root_->field()->isFirstResponder());
  root_->presentModalViewController(std::make_shared<ViewController>(), /*animated=*/true);
  harness_.processEvents();
  typeReturn();
  EXPECT_EQ(root_->returns, 0);
  EXPECT_FALSE(root_->field()->isFirstResponder());
}

TEST_F(CoveredTextField, AModalScreensOwnFieldKeepsTheKeyboard) {
  auto modal = std::make_shared<FieldScreen>();
  root_->presentModalViewController(modal, /*animated=*/true);
  harness_.processEvents();
  typeReturn();
  EXPECT_EQ(root_->returns, 0);
  EXPECT_EQ(modal->returns, 1);
  // Dismissed, it is out of sight before it is released.
  root_->dismissModalViewControllerAnimated(true);
  typeReturn();
  EXPECT_EQ(modal->returns, 1);
}

TEST_F(CoveredTextField, ReturnOnTheFieldOfAPoppedScreenDoesNothing) {
  auto top = std::make_shared<FieldScreen>();
  navigation_->pushViewController(top, /*animated=*/false);
  harness_.processEvents();
  ASSERT_TRUE(top->field()->isFirstResponder());
  // The popped screen lives on until the current event ends.
  navigation_->popViewControllerAnimated(false);
  typeReturn();
  EXPECT_EQ(top->returns, 0);
  EXPECT_EQ(root_->returns, 0);
}

}  // namespace
}  // namespace platform
