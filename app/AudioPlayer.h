#pragma once
// Plays one sound file of the resource folder, as a short effect (at once, on
// the calling thread, when soundsEnabled is on) or as music (on a thread of
// its own, when musicEnabled is on, pausing the desktop's music player while
// the tune plays). All players share the audio session, whose category is
// switched between user-interface sound effects and ambient sound.
#include <cstdint>
#include <memory>
#include <string>

namespace platform {
class AudioFilePlayer;
class MusicPlayer;
}  // namespace platform

class AudioPlayer {
 public:
  // Loads "<fileName>.<extension>" from the resource folder's sounds. A file
  // that cannot be loaded is logged and leaves a silent player.
  AudioPlayer(const std::string& fileName, const std::string& extension, bool isMusic);
  ~AudioPlayer();
  AudioPlayer(const AudioPlayer&) = delete;
  AudioPlayer& operator=(const AudioPlayer&) = delete;

  // Plays the file if its setting allows; returns at once.
  void playSound();

  // The platform player (null when the file could not be loaded): callers
  // rewind it, ask whether it plays, pause or stop it.
  const std::shared_ptr<platform::AudioFilePlayer>& soundPlayer() const { return soundPlayer_; }

  // Body of a music thread: pauses the desktop's music player if it plays,
  // plays `player` until it stops, then lets the music player play again.
  // The play is the one requested by `playRequest` (taken by playSound on
  // the caller's thread): a pause or stop of the player since then cancels
  // it, and the desktop's music plays on at once. Without a request, the
  // play is requested when the body starts.
  static void stopIpodAndPlayFrom(std::shared_ptr<platform::AudioFilePlayer> player);
  static void stopIpodAndPlayFrom(std::shared_ptr<platform::AudioFilePlayer> player,
                                  const std::shared_ptr<platform::MusicPlayer>& musicPlayer,
                                  unsigned long playRequest);

  // The session category last applied (a four-character code).
  static uint32_t sessionCategory();

 private:
  std::shared_ptr<platform::AudioFilePlayer> soundPlayer_;
  bool _isMusic;
};
