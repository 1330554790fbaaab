#pragma once
// The date text "YYYY-MM-DD HH:MM:SS +HHMM": local time with its offset from UTC,
// and the formatter that shows dates to the user in their locale.
#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace platform {

std::string dateText(std::chrono::system_clock::time_point time);
std::string currentDateText();

// Reads a date text back; nothing when the text is not in that form or names
// no real date (month 13, 31 February, 25 o'clock, offset beyond 14 hours).
std::optional<std::chrono::system_clock::time_point> parseDateText(const std::string& text);

// Formats dates in local time with a Unicode date pattern such as
// "'Date:' HH:mm ccc MMM dd, y", using the day and month names of a locale:
// the device's (the desktop's LC_ALL, LC_TIME or LANG) unless one is named.
//
// Pattern letters: y (year; yy its last two digits), M and L (month: M 3,
// MM 03, MMM Mar, MMMM March, MMMMM M; L the stand-alone forms), d (day), E
// (weekday: E to EEE Tue, EEEE Tuesday, EEEEE T) and c (stand-alone weekday,
// ccc to ccccc), H (hour 0-23), h (hour 1-12), m, s (two digits when doubled)
// and a (AM/PM). Text in single quotes stands as it is ('' is one quote);
// other characters that are not letters stand as they are. Any other letter,
// or an unclosed quote, makes the pattern invalid.
class DateFormatter {
 public:
  explicit DateFormatter(const std::string& pattern);
  // `localeName` as "de_DE" or "en_US"; "" is the device's locale.
  DateFormatter(const std::string& pattern, const std::string& localeName);

  bool isValid() const { return valid_; }
  // The date in the pattern; "" when the pattern is invalid.
  std::string stringFromDate(std::chrono::system_clock::time_point time) const;

 private:
  struct Field {
    char letter = 0;  // 0 for literal text
    int width = 0;    // how often the letter repeats
    std::string literal;
  };

  std::vector<Field> fields_;
  bool valid_ = true;
  std::string localeName_;
};

}  // namespace platform
