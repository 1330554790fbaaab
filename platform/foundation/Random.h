#pragma once
// The process-wide random source. Production draws from arc4random; tests may
// inject a seeded source.
#include <cstdint>
#include <functional>

namespace platform {

// Like arc4random(): 32 uniformly distributed bits.
uint32_t random32();

// Replaces the source (an empty function restores arc4random). Returns the
// previous injected source, empty if it was arc4random.
using RandomSource = std::function<uint32_t()>;
RandomSource setRandomSource(RandomSource source);

}  // namespace platform
