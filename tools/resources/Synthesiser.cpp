/*
 * Builds sounds by adding notes and noise ticks into a stereo float buffer of fixed length, then
 * processes the buffer as a whole and encodes it through libsndfile. For a note, each frame is an
 * envelope level times a waveform value, split between the channels by pan. Sums may exceed full
 * scale while mixing, so normalising belongs last, after reverb and fade have changed the peak.
 * Reverb comes after the notes it should colour and before the fade, which then takes the tail
 * down as well. Noise depends on the caller's seed alone, so the same calls give the same samples.
 */
#include "tools/resources/Synthesiser.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace resources {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Partials at or above this frequency would fold back as false lower tones.
constexpr double kNyquist = kSampleRate / 2.0;

// Attack, decay while held, and release after the key is let go.
struct Envelope {
  double attackSeconds;
  double decayPerSecond;  // exponential decay rate while the key is held
  double releaseSeconds;  // time constant after the key is let go

  // Multiplies a linear attack, a decay counted from the start and a release counted from the
  // key's end. The decay goes on during release, so both rates add: a Pluck held 0.2 s is at
  // exp(-0.84) * exp(-1), about 0.16, at t = 0.28. A key let go during the attack still rises
  // while the release pulls it down.
  double at(double t, double heldSeconds) const {
    double level = t < attackSeconds ? t / attackSeconds : 1.0;
    level *= std::exp(-decayPerSecond * t);
    if (t > heldSeconds) {
      level *= std::exp(-(t - heldSeconds) / releaseSeconds);
    }
    return level;
  }

  // Seven time constants leave exp(-7), about 0.001 of the level, so the note can stop there
  // without an audible step.
  double lengthSeconds(double heldSeconds) const { return heldSeconds + 7.0 * releaseSeconds; }
};

// Values follow the field order: attack, decay rate, release. The final return covers a value that
// matches no case.
Envelope envelopeOf(Instrument instrument) {
  switch (instrument) {
    case Instrument::ElectricPiano:
      return {0.004, 1.1, 0.25};
    case Instrument::Bell:
      return {0.002, 1.4, 0.45};
    case Instrument::Pluck:
      return {0.002, 3.0, 0.08};
    case Instrument::Pad:
      return {0.45, 0.15, 0.5};
    case Instrument::Bass:
      return {0.012, 0.9, 0.12};
    case Instrument::Sparkle:
      return {0.001, 9.0, 0.05};
  }
  return {0.01, 1.0, 0.1};
}

// Raw waveform at t seconds into the note, before envelope and velocity. It may pass 1.0: Bass can
// reach almost 1.25.
double sampleOf(Instrument instrument, double frequency, double t) {
  const double phase = kTwoPi * frequency * t;
  switch (instrument) {
    case Instrument::ElectricPiano: {
      // Frequency modulation whose depth falls from 1.75 towards 0.15, so the strike is bright and
      // the held tone nearly a pure sine.
      const double index = 1.6 * std::exp(-5.0 * t) + 0.15;
      const double tine = 0.08 * std::sin(14.0 * phase) * std::exp(-30.0 * t);
      return std::sin(phase + index * std::sin(phase)) + tine;
    }
    case Instrument::Bell: {
      const double index = 2.2 * std::exp(-3.5 * t) + 0.2;
      // The modulator's ratio of 3.5 is not a whole number, so the partials miss the harmonic
      // series and ring like metal.
      return std::sin(phase + index * std::sin(3.5 * phase));
    }
    case Instrument::Pluck: {
      double sum = 0.0;
      for (int harmonic = 1; harmonic <= 8 && harmonic * frequency < kNyquist; ++harmonic) {
        // Higher harmonics die sooner: the first decays at 8 per second, the eighth at 50, so the
        // tone mellows as it rings.
        sum += std::sin(harmonic * phase) / harmonic * std::exp(-t * (2.0 + 6.0 * harmonic));
      }
      return sum;
    }
    case Instrument::Pad: {
      // Three voices detuned by a few cents; harmonics rolled off above 3 kHz.
      static constexpr double kDetune[] = {1.0, 1.0035, 0.9965};
      double sum = 0.0;
      for (double detune : kDetune) {
        const double voiceFrequency = frequency * detune;
        // At 440 Hz this keeps six harmonics, as the seventh would be at 3080 Hz. A voice at 3000
        // Hz or above adds nothing.
        for (int harmonic = 1; harmonic <= 10 && harmonic * voiceFrequency < 3000.0; ++harmonic) {
          // The extra phase of `harmonic` radians starts the partials at different points of their
          // cycles, and the square in the divisor keeps the upper ones soft.
          sum +=
              std::sin(kTwoPi * voiceFrequency * harmonic * t + harmonic) / (harmonic * harmonic);
        }
      }
      return sum / 3.0;
    }
    case Instrument::Bass:
      return std::sin(phase) + 0.25 * std::sin(2.0 * phase) * std::exp(-4.0 * t);
    case Instrument::Sparkle:
      return std::sin(phase + 0.6 * std::sin(2.0 * phase));
  }
  return 0.0;
}

// xorshift32: a fixed noise source so that regenerating gives the same files.
uint32_t nextNoise(uint32_t& state) {
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return state;
}

void panGains(double pan, double& left, double& right) {
  // Maps pan -1..1 to 0..pi/2, so the squares of the gains add up to 1 and loudness holds as a
  // sound moves. Centre gives about 0.707 on both sides; -1 gives left alone.
  const double angle = (std::clamp(pan, -1.0, 1.0) + 1.0) * std::numbers::pi / 4.0;
  left = std::cos(angle);
  right = std::sin(angle);
}

// A delay line that feeds its output back into itself, giving a train of fading echoes `length`
// samples apart. The length must be above zero, because the position wraps by modulo.
class Comb {
 public:
  Comb(int length, double feedback, double damping)
      : line_(length, 0.0f), feedback_(feedback), damping_(damping) {}

  float process(float input) {
    const float output = line_[position_];
    // A one-pole low-pass inside the loop, so echoes lose treble with each pass, as in a real
    // room.
    filterState_ = output * (1.0 - damping_) + filterState_ * damping_;
    line_[position_] = static_cast<float>(input + filterState_ * feedback_);
    position_ = (position_ + 1) % line_.size();
    return output;
  }

 private:
  std::vector<float> line_;
  size_t position_ = 0;
  double feedback_;
  double damping_;
  double filterState_ = 0.0;
};

// Thickens the echoes from the combs. A single 1 comes out as -1 at once, then as 1, 0.5, 0.25 and
// so on, one delay length apart.
class Allpass {
 public:
  explicit Allpass(int length) : line_(length, 0.0f) {}

  float process(float input) {
    const float delayed = line_[position_];
    const float output = delayed - input;
    line_[position_] = static_cast<float>(input + delayed * 0.5);
    position_ = (position_ + 1) % line_.size();
    return output;
  }

 private:
  std::vector<float> line_;
  size_t position_ = 0;
};

// Replaces the samples in place with a mix of dry sound and room. The combs run side by side on
// the same input and their sum passes through the allpasses in turn. The vector does not grow, so
// a tail running past its end is cut.
void reverbChannel(std::vector<float>& samples, double wet, double roomSize, int spread) {
  static constexpr int kCombLengths[] = {1116, 1188, 1277, 1356};
  static constexpr int kAllpassLengths[] = {556, 441};
  std::vector<Comb> combs;
  for (int length : kCombLengths) {
    // Feedback must stay below 1 or the echoes would grow. A room size of 0.8 gives 0.924; the
    // limit is reached near 1.07.
    combs.emplace_back(length + spread, 0.70 + 0.28 * roomSize, 0.35);
  }
  std::vector<Allpass> allpasses;
  for (int length : kAllpassLengths) {
    allpasses.emplace_back(length + spread);
  }
  for (float& sample : samples) {
    // Scaled down because four comb outputs are added together.
    const float input = sample * 0.25f;
    float room = 0.0f;
    for (Comb& comb : combs) {
      room += comb.process(input);
    }
    for (Allpass& allpass : allpasses) {
      room = allpass.process(room);
    }
    sample = static_cast<float>(sample * (1.0 - wet) + room * wet);
  }
}

}  // namespace

// `right` takes its length from `left`, so `left` must be declared first in the class: members are
// initialised in declaration order.
StereoBuffer::StereoBuffer(double seconds)
    : left(static_cast<size_t>(std::lround(seconds * kSampleRate)), 0.0f),
      right(left.size(), 0.0f) {}

// Equal temperament: 12 notes double the frequency, so 69 gives 440 Hz, 81 gives 880 and 57 gives
// 220.
double frequencyOfMidiNote(int midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0); }

void addNote(StereoBuffer& buffer, Instrument instrument, const Note& note) {
  const Envelope envelope = envelopeOf(instrument);
  const double frequency = frequencyOfMidiNote(note.midiNote);
  double leftGain = 0.0;
  double rightGain = 0.0;
  panGains(note.pan, leftGain, rightGain);

  const long first = std::lround(note.startSeconds * kSampleRate);
  // Includes the release, so a note sounds past its held time and can overlap the next.
  const long count = std::lround(envelope.lengthSeconds(note.heldSeconds) * kSampleRate);
  for (long i = 0; i < count; ++i) {
    const long frame = first + i;
    // Frames before the buffer are skipped while i keeps counting, so a note with a negative start
    // enters partway through rather than late.
    if (frame < 0) {
      continue;
    }
    if (frame >= buffer.frames()) {
      break;
    }
    const double t = static_cast<double>(i) / kSampleRate;
    const double value =
        note.velocity * envelope.at(t, note.heldSeconds) * sampleOf(instrument, frequency, t);
    // Adds to what is there, which is how chords and overlapping notes mix.
    buffer.left[frame] += static_cast<float>(value * leftGain);
    buffer.right[frame] += static_cast<float>(value * rightGain);
  }
}

void addNoiseTick(StereoBuffer& buffer, double startSeconds, double velocity, double pan,
                  double decaySeconds, uint32_t seed) {
  double leftGain = 0.0;
  double rightGain = 0.0;
  panGains(pan, leftGain, rightGain);
  // The generator would stay at zero for ever if seeded with zero. Setting the lowest bit prevents
  // that, and makes an even seed equal to the next odd one.
  uint32_t state = seed | 1u;
  double previous = 0.0;
  const long first = std::lround(startSeconds * kSampleRate);
  // Eight time constants, where exp(-8) is about 0.0003. The start must not be negative, as first
  // + i is used directly as an index.
  const long count = std::lround(decaySeconds * 8.0 * kSampleRate);
  for (long i = 0; i < count && first + i < buffer.frames(); ++i) {
    const double white = static_cast<double>(nextNoise(state)) / 4294967295.0 * 2.0 - 1.0;
    const double bright = white - previous;  // first difference: a gentle high-pass
    previous = white;
    const double t = static_cast<double>(i) / kSampleRate;
    const double value = velocity * bright * std::exp(-t / decaySeconds);
    buffer.left[first + i] += static_cast<float>(value * leftGain);
    buffer.right[first + i] += static_cast<float>(value * rightGain);
  }
}

void addReverb(StereoBuffer& buffer, double wet, double roomSize) {
  reverbChannel(buffer.left, wet, roomSize, 0);
  // Delays 23 samples longer than on the left make the two tails differ, which widens the room.
  reverbChannel(buffer.right, wet, roomSize, 23);
}

void fadeOut(StereoBuffer& buffer, double seconds) {
  // Limited to the buffer's length, so a longer fade covers the whole sound. With a count of zero
  // the loop, and its division by count, never runs.
  const int count = std::min(buffer.frames(), static_cast<int>(std::lround(seconds * kSampleRate)));
  const int first = buffer.frames() - count;
  for (int i = 0; i < count; ++i) {
    // Raised-cosine fade: no click at the end.
    const float gain = static_cast<float>(0.5 * (1.0 + std::cos(std::numbers::pi * i / count)));
    buffer.left[first + i] *= gain;
    buffer.right[first + i] *= gain;
  }
}

void normalise(std::vector<float>& samples, double peak) {
  float largest = 0.0f;
  for (float sample : samples) {
    largest = std::max(largest, std::fabs(sample));
  }
  // Silence is left as it is, since there is no peak to divide by.
  if (largest <= 0.0f) {
    return;
  }
  const float scale = static_cast<float>(peak / largest);
  for (float& sample : samples) {
    sample *= scale;
  }
}

void normalise(StereoBuffer& buffer, double peak) {
  float largest = 0.0f;
  for (int i = 0; i < buffer.frames(); ++i) {
    largest = std::max({largest, std::fabs(buffer.left[i]), std::fabs(buffer.right[i])});
  }
  if (largest <= 0.0f) {
    return;
  }
  // One factor for both channels keeps the stereo balance: a largest sample of 1.58 and a peak of
  // 0.79 halve everything.
  const float scale = static_cast<float>(peak / largest);
  for (int i = 0; i < buffer.frames(); ++i) {
    buffer.left[i] *= scale;
    buffer.right[i] *= scale;
  }
}

namespace {

// Writes interleaved frames to a new sound file; `configure` sets the encoder
// up before the first frame.
bool writeSoundFile(const std::string& path, int channels, int format, const float* frames,
                    sf_count_t frameCount, void (*configure)(SNDFILE*) = nullptr) {
  SF_INFO info{};
  info.samplerate = kSampleRate;
  info.channels = channels;
  info.format = format;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (file == nullptr) {
    // With no handle to ask, a null argument fetches the error of the failed open.
    std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), sf_strerror(nullptr));
    return false;
  }
  if (configure != nullptr) configure(file);
  const sf_count_t written = sf_writef_float(file, frames, frameCount);
  // Closes even after a short write, and checks the result because the last data may be written
  // out here.
  const int closeResult = sf_close(file);
  if (written != frameCount || closeResult != 0) {
    std::fprintf(stderr, "writing %s failed\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace

bool writeMp3(const StereoBuffer& buffer, const std::string& path) {
  // The library expects the channels alternating, left then right, frame by frame.
  std::vector<float> interleaved(2 * static_cast<size_t>(buffer.frames()));
  for (int i = 0; i < buffer.frames(); ++i) {
    interleaved[2 * i] = buffer.left[i];
    interleaved[2 * i + 1] = buffer.right[i];
  }
  return writeSoundFile(path, 2, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, interleaved.data(),
                        buffer.frames(), [](SNDFILE* file) {
                          int bitrateMode = SF_BITRATE_MODE_CONSTANT;
                          sf_command(file, SFC_SET_BITRATE_MODE, &bitrateMode, sizeof bitrateMode);
                          double compressionLevel = 0.5;  // 0 best quality .. 1 smallest file
                          sf_command(file, SFC_SET_COMPRESSION_LEVEL, &compressionLevel,
                                     sizeof compressionLevel);
                        });
}

bool writeCaf(const std::vector<float>& monoSamples, const std::string& path) {
  // One channel needs no interleaving. Samples should already lie within -1..1, the range that
  // maps to 16-bit full scale.
  return writeSoundFile(path, 1, SF_FORMAT_CAF | SF_FORMAT_PCM_16, monoSamples.data(),
                        static_cast<sf_count_t>(monoSamples.size()));
}

}  // namespace resources
