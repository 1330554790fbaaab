/*
 * Loads one sound file and plays it either directly or on a detached thread. The constructor sets
 * up the shared audio session once per process and readies the player; playSound then checks the
 * setting for the player's kind, switches the session category if needed and starts the sound. For
 * music it takes a play request first and hands it to stopIpodAndPlayFrom, which keeps the
 * desktop's music paused while the tune runs. The category and the initialized flag are shared by
 * all instances and guarded by sessionMutex.
 */
#include "app/AudioPlayer.h"

#include <mutex>

#include "app/UserSettings.h"
#include "platform/audio/AudioFilePlayer.h"
#include "platform/audio/AudioSession.h"
#include "platform/audio/MusicPlayer.h"
#include "platform/foundation/Folders.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Thread.h"
#include "platform/foundation/UserDefaults.h"

namespace {

// Seconds between two looks at whether the tune still plays, so the desktop's music may resume
// about this much late.
constexpr double musicPollSeconds = 0.1;

// The process-wide session state; effects on the main thread and music from
// the main and recognition threads read and change it.
std::mutex sessionMutex;
uint32_t currentSessionCategory = platform::AudioSession::categoryAmbientSound;
bool initialized = false;

// Applies `category` unless it is the one last applied.
void switchSessionCategory(uint32_t category) {
  std::lock_guard<std::mutex> lock(sessionMutex);
  if (currentSessionCategory == category) return;
  currentSessionCategory = category;
  // Still under the lock, so that two threads cannot apply their categories in a different order
  // from the one recorded.
  platform::AudioSession::setProperty(platform::AudioSession::categoryProperty, category);
}

bool settingIsOn(const char* key) { return platform::UserDefaults::standard()->boolForKey(key); }

}  // namespace

AudioPlayer::AudioPlayer(const std::string& fileName, const std::string& extension, bool isMusic) {
  {
    std::lock_guard<std::mutex> lock(sessionMutex);
    if (!initialized) {
      platform::AudioSession::initialize();
      platform::AudioSession::setProperty(platform::AudioSession::categoryProperty,
                                          currentSessionCategory);
      initialized = true;
    }
  }
  _isMusic = isMusic;

  const std::string path = platform::resourcePath(fileName, extension, "sounds");
  // This text is logged when the path is empty, because create, which could report its own error,
  // is then not called.
  std::string error = "the file is not in the resource folder";
  if (!path.empty()) soundPlayer_ = platform::AudioFilePlayer::create(path, &error);
  if (!soundPlayer_) {
    platform::logLine("no soundPlayer for file %s.%s: %s", fileName.c_str(), extension.c_str(),
                      error.c_str());
    return;
  }
  soundPlayer_->prepareToPlay();
}

AudioPlayer::~AudioPlayer() = default;

void AudioPlayer::playSound() {
  if (!soundPlayer_) return;
  if (!_isMusic && settingIsOn(settings::soundsEnabled)) {
    switchSessionCategory(platform::AudioSession::categoryUserInterfaceSoundEffects);
    soundPlayer_->play();
  } else if (_isMusic && settingIsOn(settings::musicEnabled)) {
    switchSessionCategory(platform::AudioSession::categoryAmbientSound);
    // Requested here, so that a stop issued before the thread starts the
    // tune cancels it.
    std::shared_ptr<platform::AudioFilePlayer> player = soundPlayer_;
    const unsigned long request = player->requestPlay();
    // The thread captures the shared pointer and not this, so the AudioPlayer may be destroyed
    // while its tune still plays.
    platform::Thread::detachNewThread([player, request] {
      stopIpodAndPlayFrom(player, platform::MusicPlayer::systemMusicPlayer(), request);
    });
  }
}

void AudioPlayer::stopIpodAndPlayFrom(std::shared_ptr<platform::AudioFilePlayer> player) {
  const unsigned long request = player->requestPlay();
  stopIpodAndPlayFrom(std::move(player), platform::MusicPlayer::systemMusicPlayer(), request);
}

void AudioPlayer::stopIpodAndPlayFrom(std::shared_ptr<platform::AudioFilePlayer> player,
                                      const std::shared_ptr<platform::MusicPlayer>& musicPlayer,
                                      unsigned long playRequest) {
  bool pausedHere = false;
  // Music that was already paused or stopped is left alone, and pausedHere keeps it from being
  // started at the end.
  if (musicPlayer && musicPlayer->playbackState() == platform::MusicPlayer::playing) {
    musicPlayer->pause();
    pausedHere = true;
  }
  if (player->playIfNotStopped(playRequest)) {
    while (player->isPlaying()) platform::Thread::sleepFor(musicPollSeconds);
  }
  if (pausedHere) musicPlayer->play();
}

uint32_t AudioPlayer::sessionCategory() {
  std::lock_guard<std::mutex> lock(sessionMutex);
  return currentSessionCategory;
}
