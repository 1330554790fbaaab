#include "platform/audio/MusicPlayer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QProcess>
#include <QStandardPaths>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/RunLoop.h"

namespace {

// A desktop music player as MPRIS describes it, with only what is asked of it.
class FakeMediaPlayer : public QDBusVirtualObject {
 public:
  explicit FakeMediaPlayer(QString status) : status(std::move(status)) {}

  QString introspect(const QString&) const override { return {}; }

  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    if (message.interface() == "org.freedesktop.DBus.Properties" && message.member() == "Get") {
      QVariant value = QVariant::fromValue(QDBusVariant(status));
      connection.send(message.createReply(QVariantList{value}));
      return true;
    }
    if (message.interface() == "org.mpris.MediaPlayer2.Player") {
      calls.push_back(message.member().toStdString());
      if (message.member() == "Pause") status = "Paused";
      if (message.member() == "Play") status = "Playing";
      connection.send(message.createReply());
      return true;
    }
    return false;
  }

  QString status;
  std::vector<std::string> calls;
};

class MusicPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QString daemon = QStandardPaths::findExecutable("dbus-daemon");
    if (daemon.isEmpty()) GTEST_SKIP() << "dbus-daemon is not installed";
    bus.start(daemon, {"--session", "--nofork", "--print-address=1"});
    if (!bus.waitForStarted(5000) || !bus.waitForReadyRead(5000)) {
      GTEST_SKIP() << "a private session bus does not start";
    }
    address = QString::fromUtf8(bus.readLine()).trimmed().toStdString();
  }
  void TearDown() override {
    if (!playerConnection.isEmpty()) QDBusConnection::disconnectFromBus(playerConnection);
    if (bus.state() != QProcess::NotRunning) {
      bus.terminate();
      bus.waitForFinished(5000);
    }
  }

  // Registers `player` on the private bus under an MPRIS name.
  void publish(FakeMediaPlayer* player) {
    static int published = 0;
    playerConnection = QString("fake-player-%1").arg(++published);
    QDBusConnection connection =
        QDBusConnection::connectToBus(QString::fromStdString(address), playerConnection);
    ASSERT_TRUE(connection.isConnected());
    ASSERT_TRUE(connection.registerService("org.mpris.MediaPlayer2.fake"));
    ASSERT_TRUE(connection.registerVirtualObject("/org/mpris/MediaPlayer2", player));
  }

  // Runs `work` on another thread (as the music thread does) while this
  // thread serves the fake player.
  void onMusicThread(const std::function<void()>& work) {
    std::atomic<bool> done{false};
    std::thread thread([&] {
      work();
      done = true;
    });
    platform::runLoopUntil([&] { return done.load(); }, 20.0);
    thread.join();
  }

  int argc = 1;
  char name[8] = "music";
  char* argv[2] = {name, nullptr};
  QCoreApplication application{argc, argv};
  QProcess bus;
  std::string address;
  QString playerConnection;
};

TEST_F(MusicPlayerTest, aPlayingPlayerIsPausedAndLaterPlayedAgain) {
  FakeMediaPlayer fake("Playing");
  publish(&fake);
  platform::MusicPlayer player(address);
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
