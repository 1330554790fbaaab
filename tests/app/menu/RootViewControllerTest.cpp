// The main menu: each button pushes its screen, the tune starts again from
// its beginning on the return only from the screens that stopped it, and the
// feedback mail goes to the feedback address only after "Yes".
#include <gtest/gtest.h>

#include <QUrl>
#include <QUrlQuery>
#include <functional>
#include <optional>
#include <vector>

#include "MailCatcher.h"
#include "MenuFixture.h"
#include "app/AudioPlayer.h"
#include "app/SudokuPuzzleCache.h"
#include "app/UserSettings.h"
#include "app/capture/CapturePuzzleViewController.h"
#include "app/library/StoredPuzzlesViewController.h"
#include "app/menu/InfoPageViewController.h"
#include "app/menu/MailSettings.h"
#include "app/menu/NewGameViewController.h"
#include "app/menu/RootViewController.h"
#include "app/menu/SettingsViewController.h"
#include "platform/audio/AudioFilePlayer.h"
#include "platform/ui/TabBarController.h"

namespace {

// A point of the tune well before its end, so that it is still playing when
// a test looks again.
constexpr double kMarkSeconds = 3.0;

// Holds no pointers of its own: each helper looks the menu and its tune up again in the running
// app, so a test may push and pop screens between calls.
class MainMenu : public MenuFixture {
 protected:
  RootViewController& root() {
    // The menu is the bottom entry of the stack, so it is found here also while another screen
    // lies on top of it.
    auto* menu = dynamic_cast<RootViewController*>(navigation().viewControllers().front().get());
    EXPECT_NE(menu, nullptr);
    return *menu;
  }
  platform::AudioFilePlayer& tune() { return *root().introMusicPlayer()->soundPlayer(); }
  // Waits instead of reading once, as the tune may start a little after the menu shows; false when
  // the wait runs out.
  bool tunePlays() {
    return harness->waitFor([&] { return tune().isPlaying(); });
  }
  // Pops without animation, then lets the queued events run, so that what the menu does on
  // reappearing has had its turn before a test looks.
  void backToTheMenu() {
    navigation().popToRootViewControllerAnimated(false);
    harness->processEvents();
  }
};

TEST_F(MainMenu, theLaunchShowsTheMenuWithItsCacheAndItsTune) {
  RootViewController& menu = root();
  EXPECT_EQ(navigation().viewControllers().size(), 1u);
  EXPECT_NE(menu.puzzleCache(), nullptr) << "made when the view loaded";
  ASSERT_NE(menu.introMusicPlayer(), nullptr);
  ASSERT_NE(menu.introMusicPlayer()->soundPlayer(), nullptr) << "daydreaming7s.mp3 is built";
  EXPECT_TRUE(tunePlays());
  EXPECT_EQ(harness->textOf("titleLabel"), "Sudoku Velmora");
  harness->saveScreenshot("main-menu");
}

TEST_F(MainMenu, eachButtonPushesItsScreenAndTheTuneRestartsOnlyAfterAStop) {
  using IsScreen = std::function<bool(platform::ViewController*)>;
  const struct {
    const char* button;
    IsScreen isExpected;
    bool stopsTheTune;
  } buttons[] = {
      {"newGameButton",
       [](platform::ViewController* top) {
         // The type alone is not enough: the screen must already have its cache thread when it has
         // just been pushed.
         auto* screen = dynamic_cast<NewGameViewController*>(top);
         return screen != nullptr && screen->cacheThread() != nullptr;
       },
       true},
      {"capturePuzzleButton",
       [](platform::ViewController* top) {
         return dynamic_cast<CapturePuzzleViewController*>(top) != nullptr;
       },
       true},
      {"settingsButton",
       [](platform::ViewController* top) {
         return dynamic_cast<SettingsViewController*>(top) != nullptr;
       },
       true},
      {"puzzleLibraryButton",
       [](platform::ViewController* top) {
         auto* tabs = dynamic_cast<platform::TabBarController*>(top);
         // The size is checked first, so the loop below can't index past the tabs.
         if (tabs == nullptr || tabs->viewControllers().size() != 4) return false;
         for (int index = 0; index < 4; ++index) {
           auto* tab =
               dynamic_cast<StoredPuzzlesViewController*>(tabs->viewControllers()[index].get());
           // The tab's place must equal its difficulty, 0 to 3 from left to right, so swapped tabs
           // fail as well as missing ones.
           if (tab == nullptr || tab->difficulty() != index) return false;
         }
         return true;
       },
       false},
      {"aboutButton",
       [](platform::ViewController* top) {
         return dynamic_cast<InfoPageViewController*>(top) != nullptr;
       },
       false},
  };
  // Each round starts and ends on the menu with the tune playing. The steps that the next round
  // rests on are ASSERTs, since after a failed push or return the rounds that follow would start
  // from the wrong state.
  for (const auto& button : buttons) {
    SCOPED_TRACE(button.button);
    ASSERT_TRUE(tunePlays());
    // The mark tells the two returns apart: a tune started again reads a little above 0, below
    // 3.0, while one that played on reads 3.0 or more.
    tune().setCurrentTime(kMarkSeconds);
    ASSERT_TRUE(harness->tapObject(button.button));
    ASSERT_EQ(navigation().viewControllers().size(), 2u);
    EXPECT_TRUE(button.isExpected(navigation().topViewController()));
    // Read with no wait after the tap, so a screen that stops the tune must have done so by the
    // time it is on the stack.
    EXPECT_EQ(tune().isPlaying(), !button.stopsTheTune);

    backToTheMenu();
    ASSERT_TRUE(tunePlays()) << "the menu plays its tune again";
    if (button.stopsTheTune) {
      EXPECT_LT(tune().currentTime(), kMarkSeconds) << "from the beginning";
    } else {
      EXPECT_GE(tune().currentTime(), kMarkSeconds) << "played on without restarting";
    }
  }
}

TEST_F(MainMenu, aTuneThatHasEndedStartsAgainWhenTheMenuReappears) {
  ASSERT_TRUE(tunePlays());
  tune().setCurrentTime(tune().duration());  // the end: the player stops and rewinds
  ASSERT_TRUE(harness->waitFor([&] { return !tune().isPlaying(); }));
  // The about screen doesn't stop the tune, so the silence here comes from the ended tune alone.
  // The return must therefore start it because it isn't playing, not because a button stopped it.
  ASSERT_TRUE(harness->tapObject("aboutButton"));
  EXPECT_FALSE(tune().isPlaying());
  backToTheMenu();
  EXPECT_TRUE(tunePlays());
}

TEST_F(MainMenu, withMusicOffTheTuneStaysSilent) {
  ASSERT_TRUE(tunePlays());
  // Switched off while the tune is already playing: the settings button stops it, and the return
  // then has to respect the new value.
  defaults()->setBool(false, settings::musicEnabled);
  ASSERT_TRUE(harness->tapObject("settingsButton"));
  EXPECT_FALSE(tune().isPlaying());
  backToTheMenu();
  // That something doesn't happen can't be polled for, so a fixed time is given in which a late
  // start would show.
  harness->processEvents(0.3);
  EXPECT_FALSE(tune().isPlaying());
}

TEST_F(MainMenu, theFeedbackMailIsSentToTheFeedbackAddressOnlyAfterYesAndEndsTheApp) {
  // In place before the first tap, so that a mail sent too early, before any answer, would be
  // caught too.
  MailCatcher catcher;
  ASSERT_TRUE(harness->tapObject("emailButton"));
  ASSERT_NO_FATAL_FAILURE(expectMailConfirmation(*harness));
  ASSERT_TRUE(harness->tapAlertButton("No"));
  harness->processEvents();
  EXPECT_TRUE(catcher.urls().empty()) << "no mail after No";
  EXPECT_EQ(navigation().viewControllers().size(), 1u);

  // The same catcher sees both answers. It was empty after "No", so the single URL counted below
  // belongs to this "Yes".
  ASSERT_TRUE(harness->tapObject("emailButton"));
  ASSERT_TRUE(harness->tapAlertButton("Yes"));
  ASSERT_TRUE(waitForTheHandOver(*harness));
  EXPECT_TRUE(harness->application()->isTerminating()) << "the mail program took the draft";
  EXPECT_FALSE(noMailProgramAlertShows(*harness));
  const std::vector<QUrl> urls = catcher.urls();
  ASSERT_EQ(urls.size(), 1u);
  const QUrl& mail = urls.front();
  EXPECT_EQ(mail.scheme().toStdString(), "mailto");
  // The count catches an additional field, such as a cc, which the reads by name below would miss.
  EXPECT_EQ(QUrlQuery(mail).queryItems().size(), 3);
  EXPECT_EQ(part(mail, "to"), mailSettings::feedbackAddress);
  EXPECT_EQ(part(mail, "subject"), "Sudoku Velmora Feedback");
  EXPECT_EQ(part(mail, "body"), "");
}

TEST_F(MainMenu, aFeedbackMailNoMailProgramTookLeavesTheAppOnTheMenuWithAnAlert) {
  // The opener finds no mail program (status 3); there is no opener at all.
  for (std::optional<int> openerStatus : {std::optional<int>(3), std::optional<int>()}) {
    SCOPED_TRACE(openerStatus ? *openerStatus : -1);
    // A new catcher for each round, so the URL count starts from zero again.
    MailCatcher catcher(openerStatus);
    ASSERT_TRUE(harness->tapObject("emailButton"));
    ASSERT_TRUE(harness->tapAlertButton("Yes"));
    ASSERT_NO_FATAL_FAILURE(expectTheAppStaysAndSaysWhy(*harness));
    EXPECT_EQ(navigation().viewControllers().size(), 1u);
    // An opener that fails with status 3 has still been handed the URL, hence one; without an
    // opener nothing receives it, hence none.
    EXPECT_EQ(catcher.urls().size(), openerStatus ? 1u : 0u);
  }
  // The buttons still answer.
  ASSERT_TRUE(harness->tapObject("settingsButton"));
  harness->processEvents();
  EXPECT_EQ(navigation().viewControllers().size(), 2u);
}

TEST_F(MainMenu, eitherAnswerLeavesTheAlertWithoutADelegate) {
  MailCatcher catcher;
  RootViewController& menu = root();
  // The order matters: 1 is "No" and must leave the shared catcher empty, then 0 is "Yes" and adds
  // the one mail. The other way round, "No" would find the mail of "Yes".
  for (int answer : {1, 0}) {
    SCOPED_TRACE(answer);
    // The alert is never shown; its answer is passed straight to the delegate method, which leaves
    // the alert object at hand for the check.
    platform::AlertView alert(RootViewController::kAlertTitle, RootViewController::kAlertMessage,
                              &menu, RootViewController::kYes, {RootViewController::kNo});
    menu.alertView(alert, answer);
    // Checked before the wait for the hand-over, so the delegate must be cleared by the time the
    // callback returns.
    EXPECT_EQ(alert.delegate(), nullptr);
    if (answer == 0) {
      ASSERT_TRUE(waitForTheHandOver(*harness));
    } else {
      harness->processEvents(0.05);
    }
    EXPECT_EQ(catcher.urls().size(), answer == 0 ? 1u : 0u);
  }
}

}  // namespace
