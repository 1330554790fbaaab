#pragma once
// The date text "YYYY-MM-DD HH:MM:SS +HHMM": local time with its offset from UTC.
#include <chrono>
#include <optional>
#include <string>

namespace platform {

std::string dateText(std::chrono::system_clock::time_point time);
std::string currentDateText();

// Reads a date text back; nothing when the text is not in that form or names
// no real date (month 13, 31 February, 25 o'clock, offset beyond 14 hours).
std::optional<std::chrono::system_clock::time_point> parseDateText(const std::string& text);

}  // namespace platform
