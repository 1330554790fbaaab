/*
 * Writes sine tones into a temporary folder with libsndfile and plays them through
 * platform::AudioFilePlayer, checking loading, position, the end of a sound, cancelled starts and
 * use from several threads. Playback advances by itself while a test runs, so progress and endings
 * are polled for with a generous limit. Tones last 3 seconds where a test needs them still
 * playing, and 0.2 or 0.3 where it waits for their natural end. The case without an audio device
 * needs a process of its own, because the output is opened once per process. The session test uses
 * no files and starts by resetting state shared by the whole process.
 */
#include <gtest/gtest.h>
#include <sndfile.h>

#include <QTemporaryDir>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/AudioFilePlayer.h"
#include "platform/audio/AudioSession.h"
#include "platform/foundation/Thread.h"

namespace {

// Writes a sine tone with libsndfile; false when the format cannot be written.
bool writeTone(const std::string& path, int format, int channels, int rate, double seconds) {
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = format;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (file == nullptr) return false;
  // Rounded, not cut off, so a product just below a whole number doesn't lose a frame: 0.25 s at
  // 8000 Hz must give exactly 2000 for the tight length check on WAV and CAF.
  long frames = std::lround(seconds * rate);
  std::vector<float> samples(static_cast<size_t>(frames * channels));
  for (long frame = 0; frame < frames; ++frame) {
    for (int channel = 0; channel < channels; ++channel) {
      // Samples are interleaved: in stereo, frame 5 fills places 10 and 11, both with the same
      // value. Half of full scale lets two tones be mixed without exceeding 1.0.
      samples[static_cast<size_t>(frame * channels + channel)] =
          0.5f * static_cast<float>(std::sin(2.0 * M_PI * 440.0 * frame / rate));
    }
  }
  // Counts frames, not single samples, so it is compared with the frame count whatever the number
  // of channels.
  bool written = sf_writef_float(file, samples.data(), frames) == frames;
  // Closed also after a short write; closing completes the file, which the player opens next.
  sf_close(file);
  return written;
}

// Polls until `condition` holds; false after a generous limit.
template <typename Condition>
bool eventually(Condition condition) {
  // 2000 sleeps of 5 ms, so at least 10 seconds before giving up.
  for (int i = 0; i < 2000; ++i) {
    if (condition()) return true;
    platform::Thread::sleepFor(0.005);
  }
  // One more look, for a condition that came true during the last sleep.
  return condition();
}

class AudioFilePlayerTest : public ::testing::Test {
 protected:
  // Every test gets a new folder, removed with the fixture, so tests can reuse a name such as
  // tune.caf.
  std::string path(const char* name) const { return folder.filePath(name).toStdString(); }
  QTemporaryDir folder;
};

TEST_F(AudioFilePlayerTest, readsWavCafAndMp3AndRefusesWhatIsNoSound) {
  struct Case {
    const char* name;
    int format;
    int channels;
    int rate;
    double seconds;
    double tolerance;  // MP3 frames pad the length a little
  };
  const std::vector<Case> cases = {
      {"mono.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000, 0.25, 1e-9},
      {"stereo.caf", SF_FORMAT_CAF | SF_FORMAT_PCM_16, 2, 22050, 0.5, 1e-9},
      {"tune.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 2, 44100, 1.0, 0.1},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(writeTone(path(c.name), c.format, c.channels, c.rate, c.seconds)) << c.name;
    std::string error;
    auto player = platform::AudioFilePlayer::create(path(c.name), &error);
    ASSERT_NE(player, nullptr) << c.name << ": " << error;
    EXPECT_NEAR(player->duration(), c.seconds, c.tolerance) << c.name;
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(player->currentTime(), 0.0);
  }

  std::string error;
  EXPECT_EQ(platform::AudioFilePlayer::create(path("missing.caf"), &error), nullptr);
  EXPECT_FALSE(error.empty());
  // Carries a sound file's extension, so the refusal has to come from the content and not from the
  // name.
  FILE* text = std::fopen(path("text.caf").c_str(), "w");
  ASSERT_NE(text, nullptr);
  std::fputs("this is not a sound file\n", text);
  std::fclose(text);
  // Emptied so that the check below can't pass on the message left by the missing file.
  error.clear();
  EXPECT_EQ(platform::AudioFilePlayer::create(path("text.caf"), &error), nullptr);
  EXPECT_FALSE(error.empty());
}

TEST_F(AudioFilePlayerTest, playingAdvancesPausingHoldsAndTheEndRewindsToZero) {
  // Long enough not to end by itself before the pause below, however slowly
  // this test is scheduled.
  ASSERT_TRUE(writeTone(path("click.caf"), SF_FORMAT_CAF | SF_FORMAT_PCM_16, 1, 22050, 3.0));
  auto player = platform::AudioFilePlayer::create(path("click.caf"), nullptr);
  ASSERT_NE(player, nullptr);
  EXPECT_TRUE(player->prepareToPlay());

  EXPECT_TRUE(player->play());
  EXPECT_TRUE(player->isPlaying()) << "playing as soon as play returns";
  EXPECT_TRUE(eventually([&] { return player->currentTime() > 0.05; }));

  player->pause();
  EXPECT_FALSE(player->isPlaying());
  double pausedAt = player->currentTime();
  EXPECT_GT(pausedAt, 0.0);
  platform::Thread::sleepFor(0.05);
  EXPECT_EQ(player->currentTime(), pausedAt) << "a paused player holds its place";

  // Positions outside the sound are clamped to its ends: -1.0 becomes 0 and 99.0 becomes the
  // duration, about 3 seconds.
  player->setCurrentTime(-1.0);
  EXPECT_EQ(player->currentTime(), 0.0);
  player->setCurrentTime(99.0);
  EXPECT_DOUBLE_EQ(player->currentTime(), player->duration());
  // Only the last 0.1 s is left to play, so the natural end comes quickly despite the long tone.
  player->setCurrentTime(player->duration() - 0.1);
  EXPECT_TRUE(player->play());
  EXPECT_TRUE(eventually([&] { return !player->isPlaying(); })) << "the sound ends by itself";
  EXPECT_EQ(player->currentTime(), 0.0);

  // Played again from the start after the end.
  EXPECT_TRUE(player->play());
  EXPECT_TRUE(player->isPlaying());
  player->stop();
  EXPECT_FALSE(player->isPlaying());
  // The three calls of play in this test; prepareToPlay, pause and the seeks add nothing.
  EXPECT_EQ(player->playCount(), 3u) << "every play counts, also one that ended by itself";
}

TEST_F(AudioFilePlayerTest, aPauseOrStopAfterAPlayRequestCancelsItsLateStart) {
  ASSERT_TRUE(writeTone(path("tune.caf"), SF_FORMAT_CAF | SF_FORMAT_PCM_16, 1, 22050, 3.0));
  auto player = platform::AudioFilePlayer::create(path("tune.caf"), nullptr);
  ASSERT_NE(player, nullptr);
  struct Case {
    const char* between;
    void (platform::AudioFilePlayer::*call)();
    bool plays;
  };
  const Case cases[] = {
      {"nothing", nullptr, true},
      {"pause", &platform::AudioFilePlayer::pause, false},
      {"stop", &platform::AudioFilePlayer::stop, false},
  };
  for (const Case& c : cases) {
    // The player is shared by all rows, so the count is compared with its value at the start of
    // the row.
    const unsigned long playsBefore = player->playCount();
    const unsigned long request = player->requestPlay();
    // The request is taken first and redeemed afterwards, as when a start is carried out late. A
    // pause or stop in between makes it void, although the player wasn't playing yet.
    if (c.call) (player.get()->*c.call)();
    EXPECT_EQ(player->playIfNotStopped(request), c.plays) << c.between;
    EXPECT_EQ(player->isPlaying(), c.plays) << c.between;
    EXPECT_EQ(player->playCount(), playsBefore + (c.plays ? 1 : 0))
        << c.between << ": only a play that started counts";
    // Back to a stopped player at 0 for the next row. This stop doesn't spoil that row, because
    // its request is taken later.
    player->stop();
    player->setCurrentTime(0.0);
  }
  // A request taken after the stop plays.
  EXPECT_TRUE(player->playIfNotStopped(player->requestPlay()));
  player->stop();
  // One play from the "nothing" row and one from the request just above; the two cancelled ones
  // are missing.
  EXPECT_EQ(player->playCount(), 2u);
}

TEST_F(AudioFilePlayerTest, voicesMixAndCanBeDrivenFromSeveralThreads) {
  ASSERT_TRUE(writeTone(path("a.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000, 0.3));
  ASSERT_TRUE(writeTone(path("b.wav"), SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 48000, 0.3));
  auto first = platform::AudioFilePlayer::create(path("a.wav"), nullptr);
  auto second = platform::AudioFilePlayer::create(path("b.wav"), nullptr);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  first->play();
  second->play();
  // Both must be under way in the same poll, since a sound that has ended reads 0 again. The files
  // differ in rate, channels and sample format, so one output has to serve both.
  EXPECT_TRUE(
      eventually([&] { return first->currentTime() > 0.0 && second->currentTime() > 0.0; }));

  // A music thread polls while others pause, rewind and play the same player.
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    // The thread number is captured by value because the loop goes on changing it. It shifts the
    // sequence: at i = 0 the four threads pause, rewind, play and pause.
    threads.emplace_back([&, t] {
      for (int i = 0; i < 200; ++i) {
        if ((i + t) % 3 == 0) first->pause();
        if ((i + t) % 3 == 1) first->setCurrentTime(0.0);
        if ((i + t) % 3 == 2) first->play();
        (void)first->isPlaying();
        (void)first->currentTime();
      }
    });
  }
  // Joined before the stop; a thread still running could call play after it and make the next
  // check fail.
  for (std::thread& thread : threads) thread.join();
  first->stop();
  EXPECT_FALSE(first->isPlaying());
  // No thread touched the second sound, so it must reach its end undisturbed by the stop of the
  // first.
  EXPECT_TRUE(eventually([&] { return !second->isPlaying(); }));
}

TEST_F(AudioFilePlayerTest, withoutAnyAudioDeviceASoundStillPlaysToItsEnd) {
  ASSERT_TRUE(writeTone(path("tune.caf"), SF_FORMAT_CAF | SF_FORMAT_PCM_16, 1, 22050, 0.2));
  std::string file = path("tune.caf");
  // In a fresh process: the audio output is opened once per process.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // In the threadsafe style the child runs this test again from the top, so it writes its own
  // tone. The driver is set before the first play, while no output is open yet, and exit code 0
  // means that the whole chain from loading to the rewind held.
  EXPECT_EXIT(
      {
        setenv("SDL_AUDIODRIVER", "velmora-no-such-driver", 1);
        auto player = platform::AudioFilePlayer::create(file, nullptr);
        bool played = player && player->play() && player->isPlaying() &&
                      eventually([&] { return player->currentTime() > 0.0; }) &&
                      eventually([&] { return !player->isPlaying(); }) &&
                      player->currentTime() == 0.0;
        std::exit(played ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(AudioSessionTest, initialisesOnceAndRecordsEachCategoryApplied) {
  platform::AudioSession::resetForTesting();
  EXPECT_EQ(platform::AudioSession::category(), platform::AudioSession::categoryAmbientSound);
  EXPECT_TRUE(platform::AudioSession::initialize());
  // False here means that the session was already initialised, not that it failed.
  EXPECT_FALSE(platform::AudioSession::initialize());
  EXPECT_TRUE(platform::AudioSession::isInitialized());
  EXPECT_TRUE(platform::AudioSession::setProperty(
      platform::AudioSession::categoryProperty,
      platform::AudioSession::categoryUserInterfaceSoundEffects));
  EXPECT_EQ(platform::AudioSession::category(),
            platform::AudioSession::categoryUserInterfaceSoundEffects);
  EXPECT_FALSE(platform::AudioSession::setProperty(platform::fourCharCode("xxxx"), 1));
  // Only the accepted category counts; the unknown property refused above leaves the number at 1.
  EXPECT_EQ(platform::AudioSession::categoryApplications(), 1);
  EXPECT_EQ(platform::AudioSession::categoryAmbientSound, 0x616d6269u);  // 'ambi'
}

}  // namespace
