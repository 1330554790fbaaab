// Writes the app's two click effects (linear PCM CAF) and its three tunes (MP3)
// into the folder given as the only argument.

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <numbers>
#include <vector>

#include "tools/resources/Synthesiser.h"

namespace {

using resources::Instrument;
using resources::Note;
using resources::StereoBuffer;

// Notes of a score in beats; converted to seconds with the tune's tempo.
struct ScoreNote {
  double beat;
  double beats;
  int midiNote;
  double velocity;
};

class Score {
 public:
  Score(StereoBuffer& buffer, double beatsPerMinute)
      : buffer_(buffer), secondsPerBeat_(60.0 / beatsPerMinute) {}

  void play(Instrument instrument, std::initializer_list<ScoreNote> notes, double pan = 0.0) {
    for (const ScoreNote& note : notes) {
      play(instrument, note, pan);
    }
  }

  void play(Instrument instrument, const ScoreNote& note, double pan = 0.0) {
    resources::addNote(buffer_, instrument,
                       Note{note.beat * secondsPerBeat_, note.beats * secondsPerBeat_,
                            note.midiNote, note.velocity, pan});
  }

  // A chord held for the given beats, its voices spread across the stereo field.
  void chord(Instrument instrument, double beat, double beats, const std::vector<int>& midiNotes,
             double velocity) {
    const double count = static_cast<double>(midiNotes.size());
    double index = 0.0;
    for (int midiNote : midiNotes) {
      const double pan = count > 1 ? -0.5 + index / (count - 1) : 0.0;
      play(instrument, ScoreNote{beat, beats, midiNote, velocity}, pan);
      index += 1.0;
    }
  }

  double seconds(double beat) const { return beat * secondsPerBeat_; }

 private:
  StereoBuffer& buffer_;
  double secondsPerBeat_;
};

// A dry, short click: a decaying sine pair over a brief noise transient.
std::vector<float> click(double toneFrequency, double overtoneFrequency, double decaySeconds,
                         double lengthSeconds, uint32_t seed) {
  StereoBuffer buffer(lengthSeconds);
  resources::addNoiseTick(buffer, 0.0, 0.35, 0.0, 0.0012, seed);
  std::vector<float> mono(buffer.frames());
  for (int i = 0; i < buffer.frames(); ++i) {
    const double t = static_cast<double>(i) / resources::kSampleRate;
    const double attack = std::min(1.0, t / 0.0008);
    const double tone =
        std::sin(2.0 * std::numbers::pi * toneFrequency * t) * std::exp(-t / decaySeconds);
    const double overtone = 0.4 * std::sin(2.0 * std::numbers::pi * overtoneFrequency * t) *
                            std::exp(-t / (0.5 * decaySeconds));
    mono[i] = static_cast<float>(attack * (tone + overtone) + buffer.left[i]);
  }
  resources::normalise(mono, 0.5);
  return mono;
}

// Main menu: an unhurried major-seventh progression with a bell melody. About 7 s.
StereoBuffer daydreaming() {
  StereoBuffer buffer(7.0);
  Score score(buffer, 90.0);
  struct Bar {
    int bass;
    std::vector<int> pad;
    int arpeggio[4];
  };
  const Bar bars[] = {
      {38, {50, 54, 57, 61}, {62, 66, 69, 73}},  // D major 7
      {35, {50, 54, 57, 59}, {59, 62, 66, 69}},  // B minor 7
      {31, {47, 50, 54, 55}, {55, 59, 62, 66}},  // G major 7
      {33, {49, 52, 55, 57}, {57, 61, 64, 67}},  // A 7
  };
  double beat = 0.0;
  for (const Bar& bar : bars) {
    score.play(Instrument::Bass, ScoreNote{beat, 1.9, bar.bass, 0.55});
    score.chord(Instrument::Pad, beat, 2.0, bar.pad, 0.07);
    for (int step = 0; step < 4; ++step) {
      score.play(Instrument::ElectricPiano,
                 ScoreNote{beat + 0.5 * step, 0.45, bar.arpeggio[step], 0.28},
                 step % 2 == 0 ? -0.35 : 0.35);
    }
    beat += 2.0;
  }
  // Resolution on D major 9, rolled upwards and left to ring.
  score.play(Instrument::Bass, ScoreNote{8.0, 2.2, 38, 0.55});
  score.chord(Instrument::Pad, 8.0, 2.0, {50, 57, 61, 64, 66}, 0.07);
  const int roll[] = {62, 66, 69, 73, 76};
  for (int step = 0; step < 5; ++step) {
    score.play(Instrument::ElectricPiano, ScoreNote{8.0 + 0.12 * step, 1.8, roll[step], 0.24},
               -0.4 + 0.2 * step);
  }
  score.play(Instrument::Bell,
             {{0.0, 1.4, 81, 0.16},
              {1.5, 0.45, 78, 0.13},
              {2.0, 1.4, 78, 0.15},
              {3.5, 0.45, 74, 0.13},
              {4.0, 0.9, 74, 0.15},
              {5.0, 0.9, 71, 0.14},
              {6.0, 1.4, 76, 0.15},
              {7.5, 0.45, 73, 0.13},
              {8.0, 2.0, 74, 0.16}},
             0.15);
  resources::addReverb(buffer, 0.28, 0.8);
  resources::fadeOut(buffer, 0.8);
  resources::normalise(buffer, 0.79);
  return buffer;
}

// Puzzle solved: a quick rising arpeggio, a bright chord and a shower of sparkles. About 4 s.
StereoBuffer freshSparks() {
  StereoBuffer buffer(4.0);
  Score score(buffer, 150.0);  // a sixteenth is 0.1 s
  const int rise[] = {72, 76, 79, 84, 88, 91};
  for (int step = 0; step < 6; ++step) {
    score.play(Instrument::Bell, ScoreNote{0.25 * step, 0.3, rise[step], 0.18 + 0.02 * step},
               -0.6 + 0.24 * step);
  }
  score.play(Instrument::Bass, ScoreNote{1.5, 4.0, 36, 0.5});
  score.chord(Instrument::ElectricPiano, 1.5, 5.5, {60, 64, 67, 71, 74}, 0.2);
  score.chord(Instrument::Pad, 1.5, 6.0, {48, 55, 64, 67}, 0.08);
  score.play(
      Instrument::Bell,
      {{1.5, 0.7, 79, 0.2}, {2.25, 0.7, 81, 0.2}, {3.0, 0.7, 83, 0.2}, {3.75, 4.0, 84, 0.24}}, 0.1);
  // Sparkles on the C major pentatonic, placed by a fixed pattern.
  const int pentatonic[] = {96, 98, 100, 103, 105, 108};
  uint32_t state = 0x5eed1234u;
  for (int i = 0; i < 22; ++i) {
    state = state * 1664525u + 1013904223u;
    const double beat = 3.75 + 0.2 * i + ((state >> 8) % 100) / 900.0;
    const int midiNote = pentatonic[(state >> 20) % 6];
    const double pan = (((state >> 12) % 200) / 100.0) - 1.0;
    score.play(Instrument::Sparkle, ScoreNote{beat, 0.05, midiNote, 0.09 * (1.0 - i / 26.0)}, pan);
  }
  resources::addReverb(buffer, 0.3, 0.75);
  resources::fadeOut(buffer, 0.7);
  resources::normalise(buffer, 0.79);
  return buffer;
}

// Recognition in progress: a steady plucked ostinato in A minor with bass pulse and soft ticks.
// About 11 s.
StereoBuffer solution() {
  StereoBuffer buffer(11.0);
  Score score(buffer, 120.0);  // an eighth is 0.25 s
  struct Bar {
    int bass;
    int tones[4];
  };
  const Bar bars[] = {
      {33, {57, 60, 64, 69}},  // A minor
      {29, {57, 60, 65, 69}},  // F major
      {36, {55, 60, 64, 67}},  // C major
      {31, {55, 59, 62, 67}},  // G major
      {33, {57, 60, 64, 69}},  // A minor
  };
  const int pattern[] = {0, 1, 2, 1, 3, 2, 1, 2};
  double beat = 0.0;
  uint32_t tickSeed = 77u;
  for (const Bar& bar : bars) {
    for (int step = 0; step < 8; ++step) {
      score.play(Instrument::Pluck,
                 ScoreNote{beat + 0.5 * step, 0.4, bar.tones[pattern[step]], 0.3},
                 step % 2 == 0 ? -0.3 : 0.3);
      if (step % 2 == 1) {
        resources::addNoiseTick(buffer, score.seconds(beat + 0.5 * step), 0.05, 0.45, 0.012,
                                tickSeed++);
      }
    }
    for (int pulse = 0; pulse < 4; ++pulse) {
      score.play(Instrument::Bass, ScoreNote{beat + pulse, 0.7, bar.bass, pulse == 0 ? 0.55 : 0.4});
    }
    beat += 4.0;
  }
  score.play(Instrument::Bell,
             {{0.0, 1.4, 76, 0.13},
              {1.5, 0.45, 74, 0.11},
              {2.0, 1.9, 72, 0.13},
              {4.0, 1.4, 77, 0.13},
              {5.5, 0.45, 76, 0.11},
              {6.0, 1.9, 72, 0.13},
              {8.0, 0.9, 76, 0.13},
              {9.0, 0.9, 79, 0.13},
              {10.0, 1.9, 76, 0.13},
              {12.0, 1.4, 74, 0.13},
              {13.5, 0.45, 72, 0.11},
              {14.0, 1.9, 71, 0.13},
              {16.0, 1.4, 72, 0.13},
              {17.5, 0.45, 71, 0.11},
              {18.0, 1.9, 69, 0.13}},
             0.2);
  // Final chord on the last downbeat, left to ring out.
  score.play(Instrument::Bass, ScoreNote{20.0, 1.8, 33, 0.55});
  score.chord(Instrument::ElectricPiano, 20.0, 1.8, {57, 64, 69, 72, 76}, 0.2);
  resources::addReverb(buffer, 0.22, 0.6);
  resources::fadeOut(buffer, 0.6);
  resources::normalise(buffer, 0.79);
  return buffer;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  bool ok = true;
  ok &= resources::writeCaf(click(1900.0, 4300.0, 0.006, 0.05, 55u), folder + "/sound55.caf");
  ok &= resources::writeCaf(click(820.0, 2100.0, 0.011, 0.08, 56u), folder + "/sound56.caf");
  ok &= resources::writeMp3(daydreaming(), folder + "/daydreaming7s.mp3");
  ok &= resources::writeMp3(freshSparks(), folder + "/fresh-sparks4s.mp3");
  ok &= resources::writeMp3(solution(), folder + "/solution11s.mp3");
  if (!ok) {
    return 1;
  }
  std::printf("wrote the sounds into %s\n", folder.c_str());
  return 0;
}
