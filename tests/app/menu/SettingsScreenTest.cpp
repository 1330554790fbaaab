// The settings screen: the switches show the stored settings, every flip is
// stored at once (and survives the app), and the screens that exist read the
// new values where they take effect.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include "MenuFixture.h"
#include "app/AudioPlayer.h"
#include "app/UncheckedPuzzle.h"
#include "app/UserSettings.h"
#include "app/game/BoardLayout.h"
#include "app/game/TandriGUIViewController.h"
#include "app/menu/SettingsViewController.h"
#include "platform/audio/AudioFilePlayer.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/controls/Switch.h"

namespace {

// Ties one switch of the screen to the key it stores under and to the state it shows while nothing
// is stored.
struct SwitchCase {
  // Object name by which the harness finds the switch.
  const char* outlet;
  const char* key;
  bool byDefault;
};

// The order counts in the flip test, which taps the rows from first to last and expects the rows
// after the current one to be still unstored.
const SwitchCase kSwitches[] = {
    {"highlightErrorsSwitch", settings::highlightErrors, false},
    {"showHintsButtonSwitch", settings::showHintsButton, true},
    {"musicEnabledSwitch", settings::musicEnabled, true},
    {"timerEnabledSwitch", settings::timerEnabled, true},
    {"disableAutoLockSwitch", settings::disableAutoLock, false},
    {"solveConfirmationSwitch", settings::solveConfirmation, true},
    {"soundsEnabledSwitch", settings::soundsEnabled, true},
};

// Counts the reddish pixels of an area given in the window's logical coordinates. The image may
// hold several pixels per unit, so the bounds are scaled first: at a ratio of 2, an area from y 10
// to 20 covers pixel rows 20 to 39. The area must lie within the image.
int redPixelsIn(const QImage& image, const platform::Rect& area) {
  const double scale = image.devicePixelRatio();
  int count = 0;
  for (int y = int(area.minY() * scale); y < int(area.maxY() * scale); ++y) {
    for (int x = int(area.minX() * scale); x < int(area.maxX() * scale); ++x) {
      const QColor pixel = image.pixelColor(x, y);
      // Red means strong red, little green and less blue than red: (200, 30, 40) counts, while
      // white fails on green and black fails on red.
      count += pixel.red() > 120 && pixel.green() < 80 && pixel.red() > pixel.blue() ? 1 : 0;
    }
  }
  return count;
}

// Fixture that works the switches by taps, as a user does, and judges the outcome by reading the
// settings file separately from the app.
class SettingsScreen : public MenuFixture {
 protected:
  SettingsViewController& open() { return push(std::make_shared<SettingsViewController>()); }

  // Null when the object found under this name is not a switch.
  platform::Switch* switchNamed(const char* name) {
    return qobject_cast<platform::Switch*>(harness->findObject(name));
  }

  // The value as a fresh reader of the settings file sees it.
  bool storedValue(const char* key) const {
    platform::UserDefaults reader(harness->settingsFile());
    return reader.boolForKey(key);
  }
  // Tells a missing key from a stored false, which storedValue cannot do because it returns a
  // plain bool.
  bool storedAtAll(const char* key) const {
    platform::UserDefaults reader(harness->settingsFile());
    return reader.objectForKey(key).has_value();
  }

  // Turns a setting off (or on) by a tap on its switch.
  void flipTo(const char* outlet, bool on) {
    platform::Switch* toggle = switchNamed(outlet);
    ASSERT_NE(toggle, nullptr) << outlet;
    // Taps only when the switch is not already in the wanted state, as a tap would otherwise turn
    // it the wrong way.
    if (toggle->isOn() != on) {
      ASSERT_TRUE(harness->tapWidget(toggle)) << outlet;
    }
    ASSERT_EQ(toggle->isOn(), on) << outlet;
  }
};

TEST_F(SettingsScreen, aFreshInstallationShowsTheDefaults) {
  open();
  for (const SwitchCase& c : kSwitches) {
    platform::Switch* toggle = switchNamed(c.outlet);
    ASSERT_NE(toggle, nullptr) << c.outlet;
    EXPECT_EQ(toggle->isOn(), c.byDefault) << c.outlet;
    // Five of the switches are on at this point although the file holds no value for them, so a
    // shown default must not be taken for a stored one.
    EXPECT_FALSE(storedAtAll(c.key)) << "showing writes nothing: " << c.key;
  }
}

TEST_F(SettingsScreen, everyFlipIsStoredAtOnceUnderItsOwnKeyOnly) {
  open();
  harness->saveScreenshot("settings");
  // After each tap the whole table is checked. At i = 2 the music switch has just been flipped:
  // rows 0 and 1 must keep their flipped values and rows 3 to 6 must still be absent from the
  // file. A switch that wrote under another row's key would fail here.
  for (size_t i = 0; i < std::size(kSwitches); ++i) {
    const SwitchCase& c = kSwitches[i];
    SCOPED_TRACE(c.outlet);
    ASSERT_TRUE(harness->tapWidget(switchNamed(c.outlet)));
    EXPECT_EQ(storedValue(c.key), !c.byDefault) << "stored in the file at once";
    for (size_t j = 0; j < std::size(kSwitches); ++j) {
      if (j < i) {
        EXPECT_EQ(storedValue(kSwitches[j].key), !kSwitches[j].byDefault);
      } else if (j > i) {
        EXPECT_FALSE(storedAtAll(kSwitches[j].key)) << "not flipped yet";
      }
    }
  }
  EXPECT_FALSE(storedValue(settings::resumeInPuzzleScreen)) << "no switch sets it";
  harness->saveScreenshot("settings-flipped");

  // Leaving at once keeps every value; the next screen shows them.
  ASSERT_TRUE(harness->tapObject("backButton"));
  harness->processEvents();
  EXPECT_EQ(navigation().viewControllers().size(), 1u);
  // The reset comes before the second open(), so the reopened screen has to show the flipped
  // values still held by the file, not the defaults.
  platform::UserDefaults::resetStandard();
  open();
  for (const SwitchCase& c : kSwitches) {
    EXPECT_EQ(storedValue(c.key), !c.byDefault) << c.key;
    EXPECT_EQ(switchNamed(c.outlet)->isOn(), !c.byDefault) << c.outlet;
  }
}

// The settings are flipped before the game screen is made, because the hint button's visibility is
// decided as that screen loads.
TEST_F(SettingsScreen, theGameScreenReadsTheFlippedSettings) {
  open();
  flipTo("showHintsButtonSwitch", false);
  flipTo("timerEnabledSwitch", false);
  flipTo("solveConfirmationSwitch", false);
  flipTo("highlightErrorsSwitch", true);
  navigation().popToRootViewControllerAnimated(false);
  harness->processEvents();

  // The game takes its givens from this buffer, so it must be filled before the screen is pushed.
  UncheckedPuzzle& buffer = *delegate->uncheckedPuzzle();
  const std::string givens =
      "530070000600195000098000060800060003400803001700020006060000280000419005000080079";
  // Index i runs along the rows: i = 9 is row 1, column 0, where the text has a 6. A '0' becomes
  // 0, an empty cell.
  for (int i = 0; i < 81; ++i)
    buffer.setCellInRow(i / 9, i % 9, static_cast<int8_t>(givens[i] - '0'));
  TandriGUIViewController& game =
      push(TandriGUIViewController::initWithNibName(TandriGUIViewController::kLayoutName));
  EXPECT_TRUE(game.outlets().hintButton->isHidden()) << "showHintsButton, read as the view loads";
  // A wrong digit in the empty cell (0, 2), whose answer is 4, shows red.
  ASSERT_TRUE(harness->tap({double(board::cellCentre(2)), double(board::cellCentre(0))}));
  // 9 is wrong in (0, 2) because (2, 1) in the same box already holds one.
  ASSERT_TRUE(harness->tapObject("digit9Button"));
  harness->processEvents();
  EXPECT_GT(redPixelsIn(harness->screenshot(), board::cellFrame(0, 2)), 20)
      << "highlightErrors, read by the board at its drawing";
  // Fires the clock's timer by hand, so the button's text is updated without waiting for a tick.
  game.timeTaken()->fire();
  EXPECT_EQ(harness->textOf("timerButton"), "--:--") << "timerEnabled, read by the clock";
  ASSERT_TRUE(harness->tapObject("solveButton"));
  harness->processEvents();
  // Solving may bring up another alert or none at all; only the confirmation question is ruled
  // out.
  const auto alert = harness->visibleAlert();
  EXPECT_TRUE(!alert || alert->title != "Solve confirmation") << "no question asked";
  EXPECT_TRUE(game.hasBeenSolved()) << "solveConfirmation off: solved without asking";
}

TEST_F(SettingsScreen, clicksAndMusicFollowTheirSwitches) {
  AudioPlayer tune("daydreaming7s", "mp3", true);
  AudioPlayer* click = delegate->buttonClickPlayer();
  ASSERT_NE(click, nullptr);
  ASSERT_NE(click->soundPlayer(), nullptr);
  ASSERT_NE(tune.soundPlayer(), nullptr);
  open();
  flipTo("soundsEnabledSwitch", false);
  flipTo("musicEnabledSwitch", false);
  // Stopped first, so that a player found running afterwards can only have been started by the
  // playSound() that follows, not by an earlier click.
  click->soundPlayer()->stop();
  click->playSound();
  EXPECT_FALSE(click->soundPlayer()->isPlaying()) << "soundsEnabled off";
  tune.playSound();
  // Gives a delayed start time to show before the silence is checked.
  harness->processEvents(0.15);
  EXPECT_FALSE(tune.soundPlayer()->isPlaying()) << "musicEnabled off";

  flipTo("soundsEnabledSwitch", true);
  click->soundPlayer()->stop();
  click->playSound();
  EXPECT_TRUE(click->soundPlayer()->isPlaying()) << "soundsEnabled on again";
  // The click player belongs to the app's delegate, so it is left silent.
  click->soundPlayer()->stop();
}

TEST_F(SettingsScreen, aSenderThatIsNoSwitchOfTheScreenStoresNothing) {
  SettingsViewController& screen = open();
  platform::Switch stranger;
  stranger.setOn(false);
  // Calls the slot by name with a switch the screen does not own. Qt looks up the name and
  // argument type at run time, so both must stay in step with the slot's declaration.
  QMetaObject::invokeMethod(&screen, "updateSettings", Q_ARG(platform::Control*, &stranger));
  for (const SwitchCase& c : kSwitches) EXPECT_FALSE(storedAtAll(c.key)) << c.key;
  EXPECT_TRUE(screen.shouldAutorotateToInterfaceOrientation(1));
  EXPECT_FALSE(screen.shouldAutorotateToInterfaceOrientation(3));
}

}  // namespace
