/*
 * Decodes a whole sound file into stereo floats up front, then adds them to the output's buffer
 * block by block. A player exists only after a successful decode; starting it sets the playing
 * flag and registers it as a voice, and mixInto then advances the position until a pause or the
 * end. One mutex guards the position, flag and counters shared by control calls and mixing;
 * samples, rate and frame count stay fixed after construction.
 */
#include "platform/audio/AudioFilePlayer.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioOutput.h"

namespace platform {
namespace {
constexpr sf_count_t readChunkFrames = 4096;

// Decodes the whole file into interleaved stereo floats.
bool decodeFile(const std::string& path, std::vector<float>& stereo, int& sampleRate,
                std::string& errorText) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (file == nullptr) {
    // With no handle to ask, the null argument fetches the error of the failed open.
    errorText = sf_strerror(nullptr);
    return false;
  }
  if (info.channels < 1 || info.samplerate < 1) {
    errorText = "the file has no sound channels";
    sf_close(file);
    return false;
  }
  sampleRate = info.samplerate;
  std::vector<float> chunk(static_cast<size_t>(readChunkFrames * info.channels));
  stereo.clear();
  // The header's frame count only sizes the reservation; the loop below reads until no frames
  // come, so the real length is what was decoded.
  if (info.frames > 0) stereo.reserve(static_cast<size_t>(info.frames) * 2);
  while (true) {
    sf_count_t frames = sf_readf_float(file, chunk.data(), readChunkFrames);
    if (frames <= 0) break;
    for (sf_count_t frame = 0; frame < frames; ++frame) {
      const float* in = &chunk[static_cast<size_t>(frame * info.channels)];
      stereo.push_back(in[0]);
      // Mono goes to both sides; of six channels only the first two are kept.
      stereo.push_back(info.channels > 1 ? in[1] : in[0]);
    }
  }
  // A read of zero frames may mean the end or a failure, and the handle must still be open to tell
  // which.
  int error = sf_error(file);
  if (error != SF_ERR_NO_ERROR) {
    errorText = sf_error_number(error);
    sf_close(file);
    return false;
  }
  sf_close(file);
  return true;
}
}  // namespace

std::shared_ptr<AudioFilePlayer> AudioFilePlayer::create(const std::string& path,
                                                         std::string* errorText) {
  std::vector<float> samples;
  int sampleRate = 0;
  std::string error;
  if (path.empty()) {
    error = "no file";
  } else if (decodeFile(path, samples, sampleRate, error)) {
    return std::shared_ptr<AudioFilePlayer>(
        new AudioFilePlayer(path, std::move(samples), sampleRate));
  }
  if (errorText != nullptr) *errorText = error;
  return nullptr;
}

AudioFilePlayer::AudioFilePlayer(std::string path, std::vector<float> samples, int rate)
    : filePath(std::move(path)),
      stereoSamples(std::move(samples)),
      sampleRate(rate),
      frameCount(static_cast<long>(stereoSamples.size() / 2)) {}

AudioFilePlayer::~AudioFilePlayer() = default;

bool AudioFilePlayer::prepareToPlay() { return AudioOutput::shared().open(); }

bool AudioFilePlayer::play() { return playIfNotStopped(requestPlay()); }

unsigned long AudioFilePlayer::requestPlay() const {
  std::lock_guard<std::mutex> guard(mutex);
  return stopCount;
}

bool AudioFilePlayer::playIfNotStopped(unsigned long request) {
  if (!AudioOutput::shared().open()) return false;
  {
    std::lock_guard<std::mutex> guard(mutex);
    // If the request was taken at count 3 and a pause made it 4, the start is refused.
    if (frameCount == 0 || stopCount != request) return false;
    playing = true;
    ++playsStarted;
  }
  AudioOutput::shared().addVoice(shared_from_this());
  return true;
}

void AudioFilePlayer::pause() {
  std::lock_guard<std::mutex> guard(mutex);
  playing = false;
  // Counts even when nothing is playing, which is what cancels a request not yet started.
  ++stopCount;
}

void AudioFilePlayer::stop() { pause(); }

bool AudioFilePlayer::isPlaying() const {
  std::lock_guard<std::mutex> guard(mutex);
  return playing;
}

unsigned long AudioFilePlayer::playCount() const {
  std::lock_guard<std::mutex> guard(mutex);
  return playsStarted;
}

double AudioFilePlayer::currentTime() const {
  std::lock_guard<std::mutex> guard(mutex);
  return position / sampleRate;
}

void AudioFilePlayer::setCurrentTime(double seconds) {
  std::lock_guard<std::mutex> guard(mutex);
  if (!(seconds > 0.0)) seconds = 0.0;  // NaN too
  // A position equal to frameCount is allowed; the next mix while playing then adds nothing and
  // ends the voice.
  position = std::min(seconds * sampleRate, static_cast<double>(frameCount));
}

double AudioFilePlayer::duration() const { return static_cast<double>(frameCount) / sampleRate; }

bool AudioFilePlayer::mixInto(float* out, int frames, int outputRate) {
  std::lock_guard<std::mutex> guard(mutex);
  if (!playing) return false;
  // File frames per output frame: 22050 Hz into 44100 Hz gives 0.5, so every second output frame
  // falls midway between two samples.
  const double step = static_cast<double>(sampleRate) / outputRate;
  const float* samples = stereoSamples.data();
  for (int frame = 0; frame < frames; ++frame) {
    if (position >= frameCount) break;
    long index = static_cast<long>(position);
    double fraction = position - index;
    // The last frame has no successor, so it is blended with itself instead of reading past the
    // samples.
    long next = std::min(index + 1, frameCount - 1);
    for (int channel = 0; channel < 2; ++channel) {
      float a = samples[index * 2 + channel];
      float b = samples[next * 2 + channel];
      out[frame * 2 + channel] += static_cast<float>(a + (b - a) * fraction);
    }
    position += step;
  }
  if (position >= frameCount) {
    // At the end the player stops and rewinds.
    playing = false;
    position = 0.0;
    return false;
  }
  return true;
}

}  // namespace platform
