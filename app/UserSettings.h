/*
 * Pairs each key with the value that Utils::initUserDefaults registers for it at launch.
 */
#pragma once
// The eight boolean user settings, by key, with their defaults. Registered by
// Utils::initUserDefaults; read through platform::UserDefaults.
#include <array>

namespace settings {

inline constexpr const char* highlightErrors = "highlightErrors";
inline constexpr const char* showHintsButton = "showHintsButton";
inline constexpr const char* soundsEnabled = "soundsEnabled";
inline constexpr const char* musicEnabled = "musicEnabled";
inline constexpr const char* timerEnabled = "timerEnabled";
inline constexpr const char* disableAutoLock = "disableAutoLock";
inline constexpr const char* solveConfirmation = "solveConfirmation";
// Written by the app delegate: set when the app terminates after resigning with a game in play,
// and cleared at each launch.
inline constexpr const char* resumeInPuzzleScreen = "resumeInPuzzleScreen";

struct Default {
  const char* key;
  bool value;
};

// A new key needs a pair here and a larger size; a size above the number of pairs would leave a
// null key.
inline constexpr std::array<Default, 8> defaults = {{
    {highlightErrors, false},
    {showHintsButton, true},
    {soundsEnabled, true},
    {musicEnabled, true},
    {timerEnabled, true},
    {disableAutoLock, false},
    {solveConfirmation, true},
    {resumeInPuzzleScreen, false},
}};

}  // namespace settings
