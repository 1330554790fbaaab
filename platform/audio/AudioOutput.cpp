/*
 * Feeds the sound device, or a timed substitute, with the sum of the registered voices. open()
 * tries SDL first and otherwise starts a thread that asks for as many frames as real time has used
 * up. Both paths end in mix(), which shares the voice set with addVoice() under voicesMutex. A
 * voice leaves the set when its mixInto() answers false.
 */
#include "platform/audio/AudioOutput.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/audio/AudioFilePlayer.h"
#include "platform/foundation/Log.h"

namespace platform {
namespace {
constexpr int preferredRate = 44100;
constexpr int deviceBufferFrames = 512;

void mixCallback(void* userData, Uint8* stream, int length) {
  int frames = length / static_cast<int>(sizeof(float) * AudioOutput::channels);
  static_cast<AudioOutput*>(userData)->mix(reinterpret_cast<float*>(stream), frames);
}
}  // namespace

AudioOutput& AudioOutput::shared() {
  // Never destroyed: the device's thread may run until the process ends.
  static AudioOutput* output = new AudioOutput();
  return *output;
}

bool AudioOutput::open() {
  std::lock_guard<std::mutex> guard(openMutex);
  if (opened) return true;
  // A failed device still counts as opened: the clock has taken over, and another try would add a
  // second consumer of the same voices.
  if (!openDevice()) startClock();
  opened = true;
  return true;
}

int AudioOutput::sampleRate() const { return rate; }

bool AudioOutput::openDevice() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    logLine("no audio output: %s", SDL_GetError());
    return false;
  }
  SDL_AudioSpec wanted{};
  wanted.freq = preferredRate;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = channels;
  wanted.samples = deviceBufferFrames;
  wanted.callback = &mixCallback;
  wanted.userdata = this;
  SDL_AudioSpec obtained{};
  SDL_AudioDeviceID device =
      SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device == 0) {
    logLine("no audio output: %s", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  // Only the frequency may differ from the request, so the stream stays stereo float. The device
  // opens paused, so the rate is set before the first callback.
  rate = obtained.freq;
  SDL_PauseAudioDevice(device, 0);
  return true;
}

void AudioOutput::startClock() {
  rate = preferredRate;
  // Detached at once; it lives as long as the process, like the output.
  std::thread([this] {
    using Clock = std::chrono::steady_clock;
    std::vector<float> buffer;
    Clock::time_point last = Clock::now();
    double pendingFrames = 0.0;
    while (true) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      Clock::time_point now = Clock::now();
      pendingFrames += std::chrono::duration<double>(now - last).count() * rate;
      last = now;
      // The fraction of a frame is carried over so that the clock does not drift: 10.5 ms at 44100
      // Hz is 463.05 frames, so 463 are mixed and 0.05 stays pending.
      int frames = static_cast<int>(pendingFrames);
      pendingFrames -= frames;
      buffer.resize(static_cast<size_t>(frames) * channels);
      if (frames > 0) mix(buffer.data(), frames);
    }
  }).detach();
}

void AudioOutput::addVoice(std::shared_ptr<AudioFilePlayer> voice) {
  std::lock_guard<std::mutex> guard(voicesMutex);
  voices.insert(std::move(voice));
}

void AudioOutput::mix(float* out, int frames) {
  std::fill(out, out + static_cast<size_t>(frames) * channels, 0.0f);
  std::vector<std::shared_ptr<AudioFilePlayer>> ended;
  {
    std::lock_guard<std::mutex> guard(voicesMutex);
    for (auto voice = voices.begin(); voice != voices.end();) {
      if ((*voice)->mixInto(out, frames, rate)) {
        ++voice;
      } else {
        ended.push_back(*voice);
        voice = voices.erase(voice);
      }
    }
  }
  // Voices add up and can leave the valid range: 0.7 and 0.6 give 1.3, which is cut to 1.0.
  for (size_t i = 0; i < static_cast<size_t>(frames) * channels; ++i) {
    out[i] = std::clamp(out[i], -1.0f, 1.0f);
  }
  // `ended` releases its players here, outside the lock.
}

}  // namespace platform
