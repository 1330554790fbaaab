#pragma once
// Plays one sound file. The whole file is decoded at creation (any format
// libsndfile reads: WAV, CAF, MP3, ...); playing voices are mixed into the
// one audio output. Safe to use from several threads.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

class AudioFilePlayer : public std::enable_shared_from_this<AudioFilePlayer> {
 public:
  // Null when the file cannot be read; `errorText` (if given) then says why.
  static std::shared_ptr<AudioFilePlayer> create(const std::string& path, std::string* errorText);

  AudioFilePlayer(const AudioFilePlayer&) = delete;
  AudioFilePlayer& operator=(const AudioFilePlayer&) = delete;
  ~AudioFilePlayer();

  // Opens the audio output so that a first play starts without delay.
  bool prepareToPlay();
  // Starts or resumes from the current time; isPlaying() is true on return.
  // At the end the player stops by itself and its current time returns to 0.
  bool play();
  // A play asked for now but started later, on another thread: take a
  // request when the play is asked for and start it with playIfNotStopped.
  // A pause() or stop() in between cancels it, so a stop issued right after
  // the request is not overtaken by the late start.
  unsigned long requestPlay() const;
  // Plays as play() does unless pause() or stop() came after `request`.
  bool playIfNotStopped(unsigned long request);
  // Stops playing and keeps the current time.
  void pause();
  // Stops playing; the current time stays where it was, as with pause().
  void stop();
  bool isPlaying() const;
  // The plays started so far (by play or playIfNotStopped), however short:
  // how a caller tells how often a sound was played.
  unsigned long playCount() const;

  // Seconds from the start of the sound; setting it clamps to [0, duration].
  double currentTime() const;
  void setCurrentTime(double seconds);
  double duration() const;

  const std::string& path() const { return filePath; }

  // The audio output calls this to mix this voice into `out` (interleaved
  // stereo float at `outputRate`); answers false when the voice has ended.
  bool mixInto(float* out, int frames, int outputRate);

 private:
  AudioFilePlayer(std::string path, std::vector<float> samples, int sampleRate);

  std::string filePath;
  std::vector<float> stereoSamples;  // interleaved left, right
  int sampleRate;
  long frameCount;

  mutable std::mutex mutex;
  bool playing = false;
  double position = 0.0;        // in frames of the file's rate
  unsigned long stopCount = 0;  // pauses and stops so far
  unsigned long playsStarted = 0;
};

}  // namespace platform
