#pragma once

// A small additive and FM synthesiser for the app's sound effects and tunes.
// Everything is deterministic: the same score always gives the same samples.

#include <cstdint>
#include <string>
#include <vector>

namespace resources {

constexpr int kSampleRate = 44100;

struct StereoBuffer {
  std::vector<float> left;
  std::vector<float> right;

  explicit StereoBuffer(double seconds);
  int frames() const { return static_cast<int>(left.size()); }
};

enum class Instrument {
  ElectricPiano,  // FM, ratio 1: a soft keyboard
  Bell,           // FM, inharmonic ratio: glassy top line
  Pluck,          // additive, fast-decaying harmonics
  Pad,            // detuned additive chorus with slow attack
  Bass,           // round sine with a little second harmonic
  Sparkle,        // very short high sine ping
};

struct Note {
  double startSeconds;
  double heldSeconds;  // how long the key is held; each instrument adds its own release
  int midiNote;
  double velocity;  // 0..1
  double pan;       // -1 left .. 1 right
};

double frequencyOfMidiNote(int midiNote);

void addNote(StereoBuffer& buffer, Instrument instrument, const Note& note);

// A short burst of filtered noise, like a closed hi-hat or the body of a click.
void addNoiseTick(StereoBuffer& buffer, double startSeconds, double velocity, double pan,
                  double decaySeconds, uint32_t seed);

// A plain comb-and-allpass room on both channels, mixed in with the given wet level.
void addReverb(StereoBuffer& buffer, double wet, double roomSize);

void fadeOut(StereoBuffer& buffer, double seconds);

// Scales the buffer so that its largest sample has the given magnitude.
void normalise(StereoBuffer& buffer, double peak);
void normalise(std::vector<float>& samples, double peak);

// Both return false (after printing the reason) when the file cannot be written.
bool writeMp3(const StereoBuffer& buffer, const std::string& path);
bool writeCaf(const std::vector<float>& monoSamples, const std::string& path);

}  // namespace resources
