#pragma once
// The process's audio session: it is initialised once and has a category,
// a four-character code. Only recorded: the desktop mixes every sound.
#include <cstdint>

namespace platform {

constexpr uint32_t fourCharCode(const char (&code)[5]) {
  return (static_cast<uint32_t>(static_cast<unsigned char>(code[0])) << 24) |
         (static_cast<uint32_t>(static_cast<unsigned char>(code[1])) << 16) |
         (static_cast<uint32_t>(static_cast<unsigned char>(code[2])) << 8) |
         static_cast<uint32_t>(static_cast<unsigned char>(code[3]));
}

namespace AudioSession {

constexpr uint32_t categoryProperty = fourCharCode("acat");
constexpr uint32_t categoryAmbientSound = fourCharCode("ambi");
constexpr uint32_t categoryUserInterfaceSoundEffects = fourCharCode("uifx");

// Initialises the session; a second call answers false and changes nothing.
bool initialize();
bool isInitialized();

// Sets a session property (only the category is known); false for others.
bool setProperty(uint32_t property, uint32_t value);
uint32_t category();
// How many times a category has been applied (for tests).
int categoryApplications();

// Back to the state before initialisation (for tests).
void resetForTesting();

}  // namespace AudioSession
}  // namespace platform
