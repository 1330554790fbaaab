/*
 * Checks how MusicPlayer pauses and resumes another program's music over D-Bus, using a fake MPRIS
 * player on a private session bus. The calls under test run on a second thread while the test's
 * own thread runs the event loop that lets the fake answer. Results are written to local variables
 * there and compared after the join.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/MusicPlayer.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/testing/PrivateSessionBus.h"

namespace {

using platform::testing::FakeMediaPlayer;

class MusicPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    address = bus.address();
    if (address.empty()) GTEST_SKIP() << "a private session bus (dbus-daemon) does not start";
  }
  void TearDown() override {
    // The name is empty when a test published no player, and then there is no connection to drop.
    if (!playerConnection.isEmpty()) QDBusConnection::disconnectFromBus(playerConnection);
  }

  // Registers `player` on the private bus under an MPRIS name.
  void publish(FakeMediaPlayer* player) {
    playerConnection = platform::testing::publishMediaPlayer(address, player);
    ASSERT_FALSE(playerConnection.isEmpty());
  }

  // Runs `work` on another thread (as the music thread does) while this
  // thread serves the fake player.
  void onMusicThread(const std::function<void()>& work) {
    // Atomic because the worker sets it while this thread polls it. Joining straight away would
    // leave the fake unserved while the worker waits for its replies, so the loop runs first, for
    // at most 20 seconds.
    std::atomic<bool> done{false};
    std::thread thread([&] {
      work();
      done = true;
    });
    platform::runLoopUntil([&] { return done.load(); }, 20.0);
    thread.join();
  }

  // QCoreApplication refers to argc and argv for its whole life, so they are members declared
  // ahead of it.
  int argc = 1;
  char name[8] = "music";
  char* argv[2] = {name, nullptr};
  QCoreApplication application{argc, argv};
  platform::testing::PrivateSessionBus bus;
  std::string address;
  QString playerConnection;
};

TEST_F(MusicPlayerTest, aPlayingPlayerIsPausedAndLaterPlayedAgain) {
  FakeMediaPlayer fake("Playing");
  publish(&fake);
  platform::MusicPlayer player(address);
  // Both start at a value that is not expected, so a read that never happened cannot pass.
  platform::MusicPlayer::PlaybackState before = platform::MusicPlayer::stopped;
  platform::MusicPlayer::PlaybackState during = platform::MusicPlayer::stopped;
  onMusicThread([&] {
    before = player.playbackState();
    player.pause();
    during = player.playbackState();
    player.play();
  });
  EXPECT_EQ(before, platform::MusicPlayer::playing);
  EXPECT_EQ(during, platform::MusicPlayer::paused);
  EXPECT_EQ(fake.calls, (std::vector<std::string>{"Pause", "Play"}));
  EXPECT_EQ(fake.status, "Playing");
}

// The fake's call list stays empty: play resumes only what this object's own pause had stopped.
TEST_F(MusicPlayerTest, aPlayerThatWasNotPlayingIsNeitherPausedNorStarted) {
  FakeMediaPlayer fake("Paused");
  publish(&fake);
  platform::MusicPlayer player(address);
  platform::MusicPlayer::PlaybackState state = platform::MusicPlayer::playing;
  onMusicThread([&] {
    state = player.playbackState();
    player.pause();
    player.play();
  });
  EXPECT_NE(state, platform::MusicPlayer::playing);
  EXPECT_TRUE(fake.calls.empty());
}

// Both states start as playing, so the stopped result must come from the query itself. Pause and
// play without a bus must simply return.
TEST_F(MusicPlayerTest, noPlayerOrNoBusMeansNotPlaying) {
  platform::MusicPlayer onEmptyBus(address);
  platform::MusicPlayer withoutBus("unix:path=/nonexistent/velmora-bus");
  platform::MusicPlayer::PlaybackState empty = platform::MusicPlayer::playing;
  platform::MusicPlayer::PlaybackState absent = platform::MusicPlayer::playing;
  onMusicThread([&] {
    empty = onEmptyBus.playbackState();
    absent = withoutBus.playbackState();
    withoutBus.pause();
    withoutBus.play();
  });
  EXPECT_EQ(empty, platform::MusicPlayer::stopped);
  EXPECT_EQ(absent, platform::MusicPlayer::stopped);
}

}  // namespace
