#pragma once
// The one audio output: SDL's audio subsystem playing a mix of all voices.
// When no device can be opened, a clock thread consumes the voices in real
// time instead, so playback still advances.
#include <memory>
#include <mutex>
#include <set>

namespace platform {

class AudioFilePlayer;

class AudioOutput {
 public:
  static constexpr int channels = 2;

  static AudioOutput& shared();

  // Opens the output once; later calls answer at once. False only when not
  // even the clock could start.
  bool open();
  int sampleRate() const;

  void addVoice(std::shared_ptr<AudioFilePlayer> voice);
  // Mixes `frames` stereo frames of every voice into `out` (zeroed first) and
  // drops the voices that ended.
  void mix(float* out, int frames);

 private:
  AudioOutput() = default;
  bool openDevice();
  void startClock();

  std::mutex openMutex;
  bool opened = false;
  int rate = 44100;

  std::mutex voicesMutex;
  std::set<std::shared_ptr<AudioFilePlayer>> voices;
};

}  // namespace platform
