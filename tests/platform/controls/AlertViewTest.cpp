// Alerts: button indexes, one answer per press, nothing answers by itself but
// the program's own dismissal, and a delegate may pop its own screen while
// answering.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <memory>
#include <vector>

#include "platform/ui/NavigationController.h"
#include "platform/ui/controls/AlertView.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/testing/AppHarness.h"

namespace platform {
namespace {

// Keeps the index of the answer it gets and detaches from the alert while still inside that call,
// so the alert has to bear losing its delegate in the middle of answering.
class RecordingDelegate : public AlertViewDelegate {
 public:
  void alertView(AlertView& alertView, int buttonIndex) override {
    answers.push_back(buttonIndex);
    alertView.setDelegate(nullptr);
  }
  std::vector<int> answers;
};

// Starts the app in the harness with a plain root screen for the alerts to show over.
class AlertOnScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    screen_ = std::make_shared<ViewController>();
    harness_.startWithRoot(screen_);
  }

  // Declared before the screen and so destroyed after it: the fixture lets go of its screen while
  // the harness still stands.
  testing::AppHarness harness_;
  std::shared_ptr<ViewController> screen_;
};

// Each row shows an alert, presses one button by its title and expects that button's index as the
// answer, with the alert out of sight straight after the press.
TEST_F(AlertOnScreen, CancelButtonIsIndexZeroAndEachPressAnswersOnce) {
  struct AlertCase {
    QString cancel;
    QStringList others;
    QStringList expectedTitles;  // in index order
    QString pressed;
    int expectedIndex;
  };
  // The cancel button takes index 0 and pushes the others up by one, so "Hard" behind "Cancel" and
  // "Easy" is 2. An empty cancel title adds no button: the others then start at 0, "Second" is 1,
  // and cancelButtonIndex() is -1.
  const AlertCase cases[] = {
      {"Yes", {"No"}, {"Yes", "No"}, "Yes", 0},
      {"Yes", {"No"}, {"Yes", "No"}, "No", 1},
      {"OK", {}, {"OK"}, "OK", 0},
      {"Cancel", {"Easy", "Hard"}, {"Cancel", "Easy", "Hard"}, "Hard", 2},
      {"", {"First", "Second", "Third"}, {"First", "Second", "Third"}, "Second", 1},
  };
  for (const AlertCase& alertCase : cases) {
    SCOPED_TRACE(alertCase.pressed.toStdString());
    RecordingDelegate delegate;
    // Not deleted by the test: an answered alert goes by itself, which the dismissal test further
    // down checks through a QPointer.
    auto* alert = new AlertView(QStringLiteral("E-mail confirmation"), QStringLiteral("Continue?"),
                                &delegate, alertCase.cancel, alertCase.others);
    alert->show();
    harness_.processEvents();

    const auto shown = harness_.visibleAlert();
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->title, QStringLiteral("E-mail confirmation"));
    EXPECT_EQ(shown->message, QStringLiteral("Continue?"));
    EXPECT_EQ(shown->buttonTitles, alertCase.expectedTitles);
    EXPECT_EQ(alert->cancelButtonIndex(), alertCase.cancel.isEmpty() ? -1 : 0);

    // The button's place has to be worked out in window coordinates before the press, because the
    // button may be gone once the alert is answered.
    QPointer<Button> button = alert->buttonAtIndex(alertCase.expectedIndex);
    ASSERT_TRUE(button);
    const QPointF centre =
        button->mapTo(harness_.window(), QPointF(button->width() / 2.0, button->height() / 2.0));
    ASSERT_TRUE(harness_.tapAlertButton(alertCase.pressed));
    EXPECT_EQ(delegate.answers, std::vector<int>{alertCase.expectedIndex});
    EXPECT_FALSE(harness_.visibleAlert().has_value());

    harness_.tap({centre.x(), centre.y()});  // where the button was
    EXPECT_EQ(delegate.answers.size(), 1u);
  }
}

TEST_F(AlertOnScreen, NothingButAButtonAnswersAndNothingUnderItReacts) {
  auto* below = new Button(screen_->view());
  // Covers both points tapped below, (5, 5) and (160, 180), so a tap that got through the alert
  // would press this button and be counted.
  below->setFrame(Rect(0, 0, 320, 460));
  int belowPressed = 0;
  QObject::connect(below, &Control::touchUpInside, [&](Control*) { ++belowPressed; });

  RecordingDelegate delegate;
  auto* alert = new AlertView(QStringLiteral("Title"), QStringLiteral("Message"), &delegate,
                              QStringLiteral("Yes"), {QStringLiteral("No")});
  alert->show();
  harness_.processEvents();

  // The keys go straight to the alert, so the outcome does not depend on which widget has the
  // focus.
  for (int key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(alert, &press);
  }
  harness_.tap({5, 5});      // dimmed area
  harness_.tap({160, 180});  // the alert's title
  harness_.processEvents();
  EXPECT_TRUE(delegate.answers.empty());
  EXPECT_EQ(belowPressed, 0);

  // A screen pushed while the alert shows stays under it.
  harness_.navigationController()->pushViewController(std::make_shared<ViewController>(), false);
  harness_.processEvents();
  // The press has to reach the alert even though a newer screen was pushed, and "No" is index 1
  // because "Yes" is the cancel button at 0.
  EXPECT_TRUE(harness_.tapAlertButton(QStringLiteral("No")));
  EXPECT_EQ(delegate.answers, std::vector<int>{1});
}

// The close event goes to the window while the alert is up. The delegate must hear nothing, not
// even the cancel index.
TEST_F(AlertOnScreen, ClosingTheWindowDoesNotAnswer) {
  RecordingDelegate delegate;
  auto* alert = new AlertView(QStringLiteral("Title"), QString(), &delegate, QStringLiteral("OK"));
  alert->show();
  harness_.processEvents();
  QCloseEvent close;
  QApplication::sendEvent(harness_.window(), &close);
  harness_.processEvents();
  EXPECT_TRUE(delegate.answers.empty());
}

TEST_F(AlertOnScreen, TheProgramCanAnswerAnAlertOnceAsAButtonWould) {
  struct DismissCase {
    const char* what;
    std::vector<int> dismissals;
    std::vector<int> expectedAnswers;
    bool stillVisible;
  };
  // The alert has buttons 0 and 1. In {1, 0} the first call answers 1 and the second adds nothing.
  // In {2, -1} both indexes are out of range, so nobody is told and the alert stays up for a real
  // press.
  const DismissCase cases[] = {
      {"the other button", {1}, {1}, false},
      {"the cancel button", {0}, {0}, false},
      {"a second dismissal", {1, 0}, {1}, false},
      {"indexes without a button", {2, -1}, {}, true},
  };
  for (const DismissCase& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingDelegate delegate;
    // Turns null when the alert is destroyed, which is how the end of the loop can tell that it
    // went.
    QPointer<AlertView> alert = new AlertView(QStringLiteral("Title"), QStringLiteral("Message"),
                                              &delegate, QStringLiteral("Yes"), {"No"});
    alert->show();
    harness_.processEvents();
    // No events run between the calls, so an answered alert has to live on at least until control
    // returns to the event loop; otherwise the second call would use a null pointer.
    for (int index : c.dismissals) alert->dismissWithClickedButtonIndex(index);
    EXPECT_EQ(delegate.answers, c.expectedAnswers);
    EXPECT_EQ(harness_.visibleAlert().has_value(), c.stillVisible);
    if (c.stillVisible) {
      ASSERT_TRUE(harness_.tapAlertButton(QStringLiteral("No")));
      EXPECT_EQ(delegate.answers, std::vector<int>{1}) << "the buttons still answer";
    } else {
      EXPECT_FALSE(harness_.tapAlertButton(QStringLiteral("Yes")));
      EXPECT_EQ(delegate.answers, c.expectedAnswers) << "no press answers it again";
    }
    // Either branch leaves the alert answered, so it has to go in every row; events are run until
    // it does.
    EXPECT_TRUE(harness_.waitFor([&] { return alert.isNull(); })) << "the alert is gone";
  }
}

// A delegate that goes while its alert is still up (its delegate part first,
// so the freed memory starts where the alert's pointer points).
class GoingDelegate : public AlertViewDelegate, public QObject {
 public:
  // The count is shared with the test, which reads it after the delegate has been deleted.
  explicit GoingDelegate(std::shared_ptr<int> answers) : answers_(std::move(answers)) {}
  void alertView(AlertView& /*alertView*/, int /*buttonIndex*/) override { ++(*answers_); }

 private:
  std::shared_ptr<int> answers_;
};

TEST_F(AlertOnScreen, ADelegateThatWentGetsNoAnswerAndThePressStillTakesTheAlertAway) {
  auto answers = std::make_shared<int>(0);
  auto* delegate = new GoingDelegate(answers);
  auto* alert = new AlertView(QStringLiteral("Title"), QString(), delegate, QStringLiteral("OK"));
  alert->show();
  harness_.processEvents();
  // The alert is not told; it has to notice by itself, so that delegate() reads null and the press
  // below finds nobody to call.
  delete delegate;
  EXPECT_EQ(alert->delegate(), nullptr);
  ASSERT_TRUE(harness_.tapAlertButton(QStringLiteral("OK")));
  EXPECT_EQ(*answers, 0);
  EXPECT_FALSE(harness_.visibleAlert().has_value());
}

// A screen that asks and, when answered, pops itself.
class AskingScreen : public ViewController, public AlertViewDelegate {
 public:
  void ask() {
    auto* alert = new AlertView(QStringLiteral("Leave?"), QString(), this, QStringLiteral("Yes"),
                                {QStringLiteral("No")});
    alert->show();
  }
  void alertView(AlertView& /*alertView*/, int buttonIndex) override {
    ++(*answers);
    // Index 0 is "Yes", the cancel button. The pop makes the navigation controller give up this
    // screen while its own method is still running.
    if (buttonIndex == 0) navigationController()->popViewControllerAnimated(true);
  }
  // Shared so that the test can still read the count when the screen is gone.
  std::shared_ptr<int> answers = std::make_shared<int>(0);
};

TEST_F(AlertOnScreen, DelegateMayPopItsOwnScreenWhileAnswering) {
  auto asking = std::make_shared<AskingScreen>();
  std::shared_ptr<int> answers = asking->answers;
  std::weak_ptr<AskingScreen> watch = asking;
  harness_.navigationController()->pushViewController(asking, false);
  // From here the test holds the screen only weakly, so the pop can free it and watch.expired()
  // shows that nothing else kept it alive.
  asking.reset();
  harness_.processEvents();

  watch.lock()->ask();
  harness_.processEvents();
  ASSERT_TRUE(harness_.tapAlertButton(QStringLiteral("Yes")));
  ASSERT_TRUE(harness_.waitFor([&] { return watch.expired(); }));
  EXPECT_EQ(*answers, 1);
  EXPECT_EQ(harness_.navigationController()->topViewController(), screen_.get());
  EXPECT_FALSE(harness_.visibleAlert().has_value());
}

}  // namespace
}  // namespace platform
