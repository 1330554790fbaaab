#include "app/AudioPlayer.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QProcess>
#include <QStandardPaths>
#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "TestFolders.h"
#include "app/UserSettings.h"
#include "platform/audio/AudioFilePlayer.h"
#include "platform/audio/AudioSession.h"
#include "platform/audio/MusicPlayer.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"

namespace {

using platform::AudioSession::categoryAmbientSound;
using platform::AudioSession::categoryUserInterfaceSoundEffects;

bool eventually(const std::function<bool()>& condition) {
  for (int i = 0; i < 500; ++i) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return condition();
}

class AudioPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folders.writeTone("tick.caf", 0.05);
    folders.writeTone("tune.mp3", 3.0);
  }

  void setSettings(bool sounds, bool music) {
    auto defaults = platform::UserDefaults::standard();
    defaults->setBool(sounds, settings::soundsEnabled);
    defaults->setBool(music, settings::musicEnabled);
  }

  // Stops a tune once it plays and waits until its music thread has let go
  // of the player.
  static bool stopAndWaitForThreadEnd(AudioPlayer& tune) {
    if (!eventually([&] { return tune.soundPlayer()->isPlaying(); })) return false;
    tune.soundPlayer()->stop();
    return eventually([&] { return tune.soundPlayer().use_count() == 1; });
  }

  TestFolders folders;
};

TEST_F(AudioPlayerTest, EachKindObeysItsOwnSetting) {
  struct Case {
    bool sounds;
    bool music;
  };
  for (const Case& c : {Case{true, true}, Case{false, true}, Case{true, false}, Case{false, false}}) {
    setSettings(c.sounds, c.music);
    AudioPlayer tick("tick", "caf", false);
    AudioPlayer tune("tune", "mp3", true);
    ASSERT_NE(tick.soundPlayer(), nullptr);
    ASSERT_NE(tune.soundPlayer(), nullptr);

    tick.playSound();
    EXPECT_EQ(tick.soundPlayer()->isPlaying(), c.sounds) << c.sounds << c.music;
    tune.playSound();
    if (c.music) {
      EXPECT_TRUE(stopAndWaitForThreadEnd(tune));
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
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
  tune.soundPlayer()->pause();
  EXPECT_TRUE(eventually([&] { return tune.soundPlayer().use_count() == 1; }));

  // A tune played to its end ends its thread by itself and rewinds.
  AudioPlayer tick("tick", "caf", true);
  tick.playSound();
  EXPECT_TRUE(eventually([&] { return tick.soundPlayer().use_count() == 1; }));
  EXPECT_FALSE(tick.soundPlayer()->isPlaying());
  EXPECT_EQ(tick.soundPlayer()->currentTime(), 0.0);
}

TEST_F(AudioPlayerTest, MissingFileLogsOnceAndStaysSilent) {
  setSettings(true, true);
  std::vector<std::string> lines;
  platform::LogSink previous =
      platform::setLogSink([&lines](const std::string& text) {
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
  platform::setLogSink(previous);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].rfind("no soundPlayer for file sound99.caf: ", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1].rfind("no soundPlayer for file missing.mp3: ", 0), 0u) << lines[1];
}

// The desktop's music player on a private session bus: answers its playback
// status and records the Pause and Play it is sent.
class FakeDesktopPlayer : public QDBusVirtualObject {
 public:
  explicit FakeDesktopPlayer(QString status) : status(std::move(status)) {}
  QString introspect(const QString&) const override { return {}; }
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    if (message.interface() == "org.freedesktop.DBus.Properties" && message.member() == "Get") {
      connection.send(message.createReply(QVariantList{QVariant::fromValue(QDBusVariant(status))}));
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

TEST_F(AudioPlayerTest, TuneHoldsTheDesktopsMusicOnlyIfItWasPlaying) {
  ensureQtApplication();
  const QString daemon = QStandardPaths::findExecutable("dbus-daemon");
  if (daemon.isEmpty()) GTEST_SKIP() << "dbus-daemon is not installed";
  QProcess bus;
  bus.start(daemon, {"--session", "--nofork", "--print-address=1"});
  if (!bus.waitForStarted(5000) || !bus.waitForReadyRead(5000)) {
    GTEST_SKIP() << "a private session bus does not start";
  }
  const std::string address = QString::fromUtf8(bus.readLine()).trimmed().toStdString();

  struct Case {
    const char* status;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"Playing", {"Pause", "Play"}},
      {"Paused", {}},
      {"Stopped", {}},
  };
  int published = 0;
  for (const Case& c : cases) {
    FakeDesktopPlayer fake(c.status);
    const QString connectionName = QString("velmora-fake-player-%1").arg(++published);
    {
      QDBusConnection connection = QDBusConnection::connectToBus(QString::fromStdString(address), connectionName);
      ASSERT_TRUE(connection.isConnected());
      ASSERT_TRUE(connection.registerService("org.mpris.MediaPlayer2.fake"));
      ASSERT_TRUE(connection.registerVirtualObject("/org/mpris/MediaPlayer2", &fake));
    }
    auto desktopMusic = std::make_shared<platform::MusicPlayer>(address);
    AudioPlayer tune("tune", "mp3", true);
    std::atomic<bool> done{false};
    std::thread musicThread([&] {
      AudioPlayer::stopIpodAndPlayFrom(tune.soundPlayer(), desktopMusic);
      done = true;
    });
    EXPECT_TRUE(platform::runLoopUntil([&] { return tune.soundPlayer()->isPlaying(); }, 10.0));
    tune.soundPlayer()->stop();
    EXPECT_TRUE(platform::runLoopUntil([&] { return done.load(); }, 10.0)) << c.status;
    musicThread.join();
    EXPECT_EQ(fake.calls, c.calls) << c.status;
    QDBusConnection::disconnectFromBus(connectionName);
  }
  bus.terminate();
  bus.waitForFinished(5000);
}

}  // namespace
