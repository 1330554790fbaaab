#pragma once
// Machine-independent random numbers: our own transforms over std::mt19937_64,
// whose output sequence the standard fixes (the standard distributions it does not).
#include <cmath>
#include <cstdint>
#include <random>

namespace training {

class TrainingRandom {
 public:
  explicit TrainingRandom(std::uint64_t seed) : engine(seed) {}

  // Uniform in [0, 1) with 53 random bits.
  double uniform() { return static_cast<double>(engine() >> 11) * 0x1.0p-53; }
  double uniform(double low, double high) { return low + (high - low) * uniform(); }
  // Uniform integer in [0, count).
  int below(int count) { return static_cast<int>(uniform() * count); }
  bool chance(double probability) { return uniform() < probability; }
  // Standard normal by Box-Muller (one value per call, no cached pair).
  double normal() {
    const double u1 = 1.0 - uniform();  // (0, 1]
    const double u2 = uniform();
    return std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * M_PI * u2);
  }
  double normal(double mean, double deviation) { return mean + deviation * normal(); }
  std::uint64_t next() { return engine(); }

 private:
  std::mt19937_64 engine;
};

// A seed for item `index` of stream `stream`, so that parallel work is reproducible.
inline std::uint64_t derivedSeed(std::uint64_t seed, std::uint64_t stream, std::uint64_t index) {
  std::uint64_t z = seed ^ (stream * 0x9e3779b97f4a7c15ull) ^ (index * 0xbf58476d1ce4e5b9ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

}  // namespace training
