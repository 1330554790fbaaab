// Buttons, switches, the text field and labels, driven by taps and keys.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLineEdit>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/graphics/Image.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/Switch.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/testing/AppHarness.h"

namespace platform {
namespace {

// A screen with one control on it, shown in the harness's window.
class ScreenWithControl : public ::testing::Test {
 protected:
  void SetUp() override {
    screen_ = std::make_shared<ViewController>();
    harness_.startWithRoot(screen_);
  }
  View* screenView() { return screen_->view(); }

  testing::AppHarness harness_;
  std::shared_ptr<ViewController> screen_;
};

// An opaque pixel; different red values make images that compare as different.
Image onePixel(unsigned char red) {
  const unsigned char pixel[4] = {red, 0, 0, 255};
  return Image::fromPixels(1, 1, PixelLayout::Rgba, pixel, 4);
}

// One touch from press through moves to release, with the number of actions the button must send
// for it.
struct ButtonTouchCase {
  const char* name;
  bool enabled;
  Point press;
  std::vector<Point> moves;
  Point release;
  int expectedActions;
};

// Button frame (100, 100, 120, 40): centre (160, 120).
const ButtonTouchCase kButtonTouches[] = {
    {"tap in the middle", true, {160, 120}, {}, {160, 120}, 1},
    {"released just outside, within the tracking margin",
     true,
     {160, 120},
     {{160, 170}},
     {160, 170},
     1},
    {"dragged far away before release", true, {160, 120}, {{160, 300}}, {160, 300}, 0},
    {"pressed beside it and dragged onto it", true, {20, 20}, {{160, 120}}, {160, 120}, 0},
    {"disabled", false, {160, 120}, {}, {160, 120}, 0},
};

// The frame covers x 100 to 220 and y 100 to 140. A release at (160, 170) is 30 below the edge and
// still counts, while one at (160, 300) is 160 below and does not. A touch that began outside
// never counts, even if it ends on the button.
TEST_F(ScreenWithControl, ButtonSendsTouchUpInsideWithItselfAsSender) {
  for (const ButtonTouchCase& touch : kButtonTouches) {
    SCOPED_TRACE(touch.name);
    auto* button = new Button(screenView());
    button->setFrame(Rect(100, 100, 120, 40));
    button->setTitle(QStringLiteral("Play"), Control::StateNormal);
    button->setEnabled(touch.enabled);
    // The two ways to listen, an added target and the Qt signal, are recorded apart, as both must
    // fire equally often.
    std::vector<Control*> targetSenders;
    std::vector<Control*> signalSenders;
    button->addTarget(
        nullptr, [&](Control* sender) { targetSenders.push_back(sender); },
        Control::EventTouchUpInside);
    QObject::connect(button, &Control::touchUpInside,
                     [&](Control* sender) { signalSenders.push_back(sender); });
    harness_.processEvents();

    harness_.press(touch.press);
    for (const Point& move : touch.moves) harness_.moveTo(move);
    harness_.release(touch.release);
    harness_.processEvents();

    EXPECT_EQ(static_cast<int>(targetSenders.size()), touch.expectedActions);
    EXPECT_EQ(static_cast<int>(signalSenders.size()), touch.expectedActions);
    for (Control* sender : targetSenders) EXPECT_EQ(sender, button);
    // However the touch ended, the button must not stay drawn as pressed.
    EXPECT_FALSE(button->isHighlighted());
    // The next row puts a new button in the same frame, so this one has to be out of the way.
    delete button;
  }
}

// The fallback works value by value, not state by state: the disabled state has its own background
// but takes the title and its colour from the normal state. The highlighted state has nothing of
// its own and shows green throughout.
TEST_F(ScreenWithControl, ButtonStateWithoutValuesOfItsOwnShowsTheNormalState) {
  const Image green = onePixel(10);
  const Image red = onePixel(200);
  auto* button = new Button(screenView());
  button->setTitle(QStringLiteral("Play"), Control::StateNormal);
  button->setTitleColor(Color::black(), Control::StateNormal);
  button->setBackgroundImage(green, Control::StateNormal);
  button->setBackgroundImage(red, Control::StateDisabled);

  EXPECT_EQ(button->currentBackgroundImage(), green);
  button->setHighlighted(true);
  EXPECT_EQ(button->currentBackgroundImage(), green);
  EXPECT_EQ(button->currentTitleColor(), Color::black());
  button->setHighlighted(false);
  button->setEnabled(false);
  EXPECT_EQ(button->currentBackgroundImage(), red);
  EXPECT_EQ(button->currentTitle(), QStringLiteral("Play"));
  EXPECT_EQ(button->currentTitleColor(), Color::black());
}

// A rounded-rect button greys its title while it is off, as it whitens it
// while pressed; a colour of the caller's for that state still wins.
TEST_F(ScreenWithControl, ARoundedRectButtonThatIsOffShowsAGreyTitle) {
  auto* button = new Button(Button::ButtonType::RoundedRect, screenView());
  button->setTitle(QStringLiteral("Cancel"), Control::StateNormal);
  // Read from the button, not written down here, so the test holds whatever the default title
  // colour is.
  const Color normal = button->currentTitleColor();
  button->setEnabled(false);
  const Color off = button->currentTitleColor();
  EXPECT_NE(off, normal);
  // Red and blue nearly equal tell a grey from a tinted colour.
  EXPECT_NEAR(off.red, off.blue, 0.1) << "grey";
  button->setTitleColor(Color::black(), Control::StateDisabled);
  EXPECT_EQ(button->currentTitleColor(), Color::black());
  // The black set for the disabled state must not leak into the normal one.
  button->setEnabled(true);
  EXPECT_EQ(button->currentTitleColor(), normal);
}

TEST_F(ScreenWithControl, SwitchSendsValueChangedOnlyForTheUsersToggle) {
  auto* toggle = new Switch(screenView());
  toggle->setFrame(Rect(100, 100, Switch::kWidth, Switch::kHeight));
  std::vector<Control*> senders;
  QObject::connect(toggle, &Control::valueChanged,
                   [&](Control* sender) { senders.push_back(sender); });
  harness_.processEvents();
  // Tied to the frame above by hand: 47 to the right of its origin and 13 below. If the frame
  // moves, this point has to move too.
  const Point centre{147, 113};

  // Ends with the switch off, so that the first tap below turns it on.
  toggle->setOn(true);
  toggle->setOn(false, true);
  EXPECT_TRUE(senders.empty()) << "setting the value in code sends no action";

  harness_.tap(centre);
  EXPECT_TRUE(toggle->isOn());
  ASSERT_EQ(senders.size(), 1u);
  EXPECT_EQ(senders[0], toggle);
  harness_.tap(centre);
  EXPECT_FALSE(toggle->isOn());
  EXPECT_EQ(senders.size(), 2u);

  harness_.press(centre);
  harness_.moveTo({147, 400});
  harness_.release({147, 400});
  EXPECT_FALSE(toggle->isOn()) << "a touch that leaves the switch does not flip it";

  toggle->setEnabled(false);
  harness_.tap(centre);
  EXPECT_FALSE(toggle->isOn());
  // Still the two actions of the two completed taps; neither the touch that left nor the tap on
  // the disabled switch added one.
  EXPECT_EQ(senders.size(), 2u);
}

// Gives one fixed answer and records which field asked and the text it held at that moment.
class ReturnDelegate : public TextFieldDelegate {
 public:
  explicit ReturnDelegate(bool answer) : answer_(answer) {}
  bool textFieldShouldReturn(TextField& textField) override {
    fields.push_back(&textField);
    texts.push_back(textField.text());
    return answer_;
  }
  std::vector<TextField*> fields;
  QStringList texts;

 private:
  bool answer_;
};

// The delegate is asked once whatever it says, but its answer decides whether editingDidEndOnExit
// follows: once for true, not at all for false.
TEST_F(ScreenWithControl, ReturnInATextFieldAsksItsDelegateOnce) {
  for (bool answer : {true, false}) {
    SCOPED_TRACE(answer ? "delegate answers YES" : "delegate answers NO");
    auto* field = new TextField(screenView());
    field->setFrame(Rect(20, 60, 280, 31));
    ReturnDelegate delegate(answer);
    field->setDelegate(&delegate);
    int endedOnExit = 0;
    QObject::connect(field, &Control::editingDidEndOnExit, [&](Control*) { ++endedOnExit; });
    harness_.processEvents();

    // Text and key go straight to the inner editor, so the field does not need the keyboard focus
    // here.
    field->editor()->setText(QStringLiteral("Sunday paper"));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(field->editor(), &press);

    ASSERT_EQ(delegate.fields.size(), 1u);
    EXPECT_EQ(delegate.fields[0], field);
    EXPECT_EQ(delegate.texts.value(0), QStringLiteral("Sunday paper"));
    EXPECT_EQ(endedOnExit, answer ? 1 : 0);
    // Detached first, so that nothing the field does while it is destroyed reaches the delegate.
    field->setDelegate(nullptr);
    delete field;
  }
}

TEST_F(ScreenWithControl, LabelBreaksLinesAtNewlinesUpToItsLineLimit) {
  struct LabelCase {
    const char* text;
    int numberOfLines;
    int expectedLines;
  };
  // A limit of 0 means no limit, so three lines stay three. A limit of 1 cuts the two-line text to
  // one, and a limit above the number of lines adds none.
  const LabelCase cases[] = {
      {"Valid puzzle.", 0, 1},
      {"Valid puzzle.\nRating: 3120 (Medium)", 0, 2},
      {"Valid puzzle.\nRating: 3120 (Medium)", 2, 2},
      {"Valid puzzle.\nRating: 3120 (Medium)", 1, 1},
      {"one\ntwo\nthree", 0, 3},
  };
  auto* label = new Label(screenView());
  label->setTextFont(Font::systemFont(14.0));
  const double lineHeight = QFontMetricsF(label->textFont().qfont()).lineSpacing();
  // With a line height of 0 the expected heights would all be 0 and the rows would tell nothing
  // apart.
  ASSERT_GT(lineHeight, 0.0);
  for (const LabelCase& labelCase : cases) {
    SCOPED_TRACE(labelCase.text);
    label->setNumberOfLines(labelCase.numberOfLines);
    label->setText(QString::fromUtf8(labelCase.text));
    // The total is rounded up, not each line: at a spacing of 16.5, three lines make 49.5 and so
    // 50, not 3 x 17 = 51. The width of 280 has to hold each line unwrapped.
    EXPECT_DOUBLE_EQ(label->sizeThatFits({280, 0}).height,
                     std::ceil(lineHeight * labelCase.expectedLines));
  }
}

}  // namespace
}  // namespace platform
