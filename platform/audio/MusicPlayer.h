#pragma once
// The desktop's music player, reached over D-Bus (MPRIS players on the session
// bus). With no session bus or no player it reports "stopped".
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

class MusicPlayer {
 public:
  enum PlaybackState { stopped = 0, playing = 1, paused = 2 };

  // The player of the session bus.
  static std::shared_ptr<MusicPlayer> systemMusicPlayer();
  // A player reached over the bus at `busAddress` (tests run a private bus).
  explicit MusicPlayer(std::string busAddress);
  ~MusicPlayer();
  MusicPlayer(const MusicPlayer&) = delete;
  MusicPlayer& operator=(const MusicPlayer&) = delete;

  // playing when any player reports "Playing", else paused when one reports
  // "Paused", else stopped.
  PlaybackState playbackState();
  // Pauses every playing player and remembers them.
  void pause();
  // Plays the players that pause() paused.
  void play();

 private:
  std::vector<std::string> playerNames();
  std::string playbackStatus(const std::string& playerName);
  bool call(const std::string& playerName, const char* method);

  std::string busAddress;
  std::string connectionName;
  std::mutex mutex;
  std::vector<std::string> pausedPlayers;
};

}  // namespace platform
