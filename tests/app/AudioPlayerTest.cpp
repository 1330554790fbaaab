#include <gtest/gtest.h>

#include <QDBusConnection>
#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "TestFolders.h"
#include "app/AudioPlayer.h"
#include "app/UserSettings.h"
#include "platform/audio/AudioFilePlayer.h"
#include "platform/audio/AudioSession.h"
#include "platform/audio/MusicPlayer.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/testing/PrivateSessionBus.h"

namespace {

using platform::AudioSession::categoryAmbientSound;
using platform::AudioSession::categoryUserInterfaceSoundEffects;

// Runs the main run loop while it waits: the music thread hands its last
// references back to the main thread.
bool eventually(const std::function<bool()>& condition) {
  return platform::runLoopUntil(condition, 5.0);
}

// A stopped tune's music thread notices at its next poll, a tenth of a
// second later, and ends: about 0.1 s, and still under 0.15 s with every
// core busy. The bound leaves room for a loaded machine, which delays the
// thread's wake-up and the main thread's taking back the player; a thread
// that sleeps in steps of a second or more, or until the tune's end (3 s
// here), exceeds it.
constexpr double threadEndBoundSeconds = 1.0;

class AudioPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The effect is short enough to run to its end well inside the 5 s wait, while the 3 s tune is
    // still playing when a test looks at it and stops it.
    folders.writeTone("tick.caf", 0.05);
    folders.writeTone("tune.mp3", 3.0);
  }

  void setSettings(bool sounds, bool music) {
    auto defaults = platform::UserDefaults::standard();
    defaults->setBool(sounds, settings::soundsEnabled);
    defaults->setBool(music, settings::musicEnabled);
  }

  // Stops (or pauses) a tune once it plays and waits until its music thread
  // has let go of the player, which it must do promptly.
  static ::testing::AssertionResult stopAndWaitForThreadEnd(AudioPlayer& tune, bool pause = false) {
    if (!eventually([&] { return tune.soundPlayer()->isPlaying(); }))
      return ::testing::AssertionFailure() << "the tune never plays";
    const auto stopped = std::chrono::steady_clock::now();
    if (pause) {
      tune.soundPlayer()->pause();
    } else {
      tune.soundPlayer()->stop();
    }
    const bool ended = eventually([&] { return tune.soundPlayer().use_count() == 1; });
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - stopped).count();
    if (!ended) return ::testing::AssertionFailure() << "the music thread never ends";
    if (seconds > threadEndBoundSeconds)
      return ::testing::AssertionFailure() << "the music thread ends " << seconds << " s after the "
                                           << (pause ? "pause" : "stop");
    return ::testing::AssertionSuccess() << seconds << " s";
  }

  TestFolders folders;
};

TEST_F(AudioPlayerTest, EachKindObeysItsOwnSetting) {
  struct Case {
    bool sounds;
    bool music;
  };
  for (const Case& c :
       {Case{true, true}, Case{false, true}, Case{true, false}, Case{false, false}}) {
    setSettings(c.sounds, c.music);
    AudioPlayer tick("tick", "caf", false);
    AudioPlayer tune("tune", "mp3", true);
    ASSERT_NE(tick.soundPlayer(), nullptr);
    ASSERT_NE(tune.soundPlayer(), nullptr);

    tick.playSound();
    // Read without a wait, so the effect must be playing by the time playSound returns. The tune
    // starts on its own thread and is waited for below.
    EXPECT_EQ(tick.soundPlayer()->isPlaying(), c.sounds) << c.sounds << c.music;
    tune.playSound();
    if (c.music) {
      EXPECT_TRUE(stopAndWaitForThreadEnd(tune));
    } else {
      // Silence cannot be waited for, so the loop runs for a fixed 0.15 s to let a tune that was
      // wrongly started show itself.
      platform::runLoopFor(0.15);
      EXPECT_FALSE(tune.soundPlayer()->isPlaying());
    }
    tick.soundPlayer()->stop();
  }
}

TEST_F(AudioPlayerTest, CategoryIsAppliedOnlyWhenThePlayNeedsAnother) {
  setSettings(true, true);
  AudioPlayer tick("tick", "caf", false);
  AudioPlayer tune("tune", "mp3", true);

  tune.playSound();
  EXPECT_EQ(AudioPlayer::sessionCategory(), categoryAmbientSound);
  EXPECT_EQ(platform::AudioSession::category(), categoryAmbientSound);
  ASSERT_TRUE(stopAndWaitForThreadEnd(tune));

  // Read only after the tune's thread has ended. The two effects that follow may raise the count
  // by just one, since the second finds its category already in force; the tune after them needs
  // the other category and brings it to before + 2.
  const int before = platform::AudioSession::categoryApplications();
  tick.playSound();
  tick.playSound();
  EXPECT_EQ(platform::AudioSession::category(), categoryUserInterfaceSoundEffects);
  EXPECT_EQ(platform::AudioSession::categoryApplications(), before + 1);

  tune.playSound();
  EXPECT_EQ(platform::AudioSession::category(), categoryAmbientSound);
  EXPECT_EQ(platform::AudioSession::categoryApplications(), before + 2);
  ASSERT_TRUE(stopAndWaitForThreadEnd(tune));
}

TEST_F(AudioPlayerTest, MusicThreadEndsWithTheTune) {
  setSettings(true, true);
  AudioPlayer tune("tune", "mp3", true);
  tune.playSound();
  ASSERT_TRUE(eventually([&] { return tune.soundPlayer()->isPlaying(); }));
  EXPECT_GT(tune.soundPlayer().use_count(), 1) << "the music thread keeps the player alive";
  EXPECT_TRUE(stopAndWaitForThreadEnd(tune, /*pause=*/true));

  // A tune played to its end ends its thread by itself and rewinds.
  AudioPlayer tick("tick", "caf", true);
  tick.playSound();
  EXPECT_TRUE(eventually([&] { return tick.soundPlayer().use_count() == 1; }));
  EXPECT_FALSE(tick.soundPlayer()->isPlaying());
  EXPECT_EQ(tick.soundPlayer()->currentTime(), 0.0);
}

TEST_F(AudioPlayerTest, AStopOrPauseRightAfterThePlayIsNotOvertakenByTheMusicThread) {
  setSettings(true, true);
  for (const bool pause : {false, true}) {
    AudioPlayer tune("tune", "mp3", true);
    // The play is asked for, then stopped before the music thread gets to it, as a
    // screen that goes at once does; the thread's body then runs late. Run here, so
    // the order does not depend on how threads are scheduled.
    const unsigned long request = tune.soundPlayer()->requestPlay();
    if (pause) {
      tune.soundPlayer()->pause();
    } else {
      tune.soundPlayer()->stop();
    }
    // The request number was taken before the stop or pause. Although this body runs after it, it
    // must not start the player, and the position must stay at 0.0.
    AudioPlayer::stopIpodAndPlayFrom(tune.soundPlayer(), nullptr, request);
    EXPECT_FALSE(tune.soundPlayer()->isPlaying()) << (pause ? "pause" : "stop");
    EXPECT_EQ(tune.soundPlayer()->currentTime(), 0.0);

    // The next play is not cancelled by the earlier stop.
    tune.playSound();
    ASSERT_TRUE(stopAndWaitForThreadEnd(tune));
  }
}

TEST_F(AudioPlayerTest, MissingFileLogsOnceAndStaysSilent) {
  setSettings(true, true);
  std::vector<std::string> lines;
  // rfind with position 0 matches only at the start of the line, so other log lines do not disturb
  // the count of two below.
  platform::LogSink previous = platform::setLogSink([&lines](const std::string& text) {
    if (text.rfind("no soundPlayer", 0) == 0) lines.push_back(text);
  });
  {
    AudioPlayer effect("sound99", "caf", false);
    AudioPlayer music("missing", "mp3", true);
    effect.playSound();
    music.playSound();
    EXPECT_EQ(effect.soundPlayer(), nullptr);
    EXPECT_EQ(music.soundPlayer(), nullptr);
  }
  // The sink writes to the local vector, so it is replaced before that vector goes, and after both
  // players have been destroyed.
  platform::setLogSink(previous);
  // Two players are built and each is asked to play once, yet only two lines may come: playing
  // without a sound player must not log again.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].rfind("no soundPlayer for file sound99.caf: ", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1].rfind("no soundPlayer for file missing.mp3: ", 0), 0u) << lines[1];
}

TEST_F(AudioPlayerTest, TuneHoldsTheDesktopsMusicOnlyIfItWasPlaying) {
  ensureQtApplication();
  platform::testing::PrivateSessionBus bus;
  const std::string address = bus.address();
  if (address.empty()) GTEST_SKIP() << "a private session bus (dbus-daemon) does not start";

  struct Case {
    const char* status;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"Playing", {"Pause", "Play"}},
      {"Paused", {}},
      {"Stopped", {}},
  };
  for (const Case& c : cases) {
    platform::testing::FakeMediaPlayer fake(c.status);
    const QString connectionName = platform::testing::publishMediaPlayer(address, &fake);
    ASSERT_FALSE(connectionName.isEmpty());
    // Given the private bus's address, this talks to the fake player and not to one on the user's
    // own session.
    auto desktopMusic = std::make_shared<platform::MusicPlayer>(address);
    AudioPlayer tune("tune", "mp3", true);
    std::atomic<bool> done{false};
    // The body gets a thread of its own so that the main thread can keep its run loop going in
    // both waits below.
    std::thread musicThread([&] {
      AudioPlayer::stopIpodAndPlayFrom(tune.soundPlayer(), desktopMusic,
                                       tune.soundPlayer()->requestPlay());
      done = true;
    });
    EXPECT_TRUE(platform::runLoopUntil([&] { return tune.soundPlayer()->isPlaying(); }, 10.0));
    tune.soundPlayer()->stop();
    EXPECT_TRUE(platform::runLoopUntil([&] { return done.load(); }, 10.0)) << c.status;
    musicThread.join();
    // Compared after the join, when the thread can cause no further calls. For "Playing" the list
    // must be Pause and then Play; for the other two states the desktop's player must not be
    // called.
    EXPECT_EQ(fake.calls, c.calls) << c.status;
    QDBusConnection::disconnectFromBus(connectionName);
  }
}

}  // namespace
