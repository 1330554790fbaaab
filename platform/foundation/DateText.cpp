#include "platform/foundation/DateText.h"

#include <cstdio>
#include <ctime>

namespace platform {
namespace {
bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

// Reads exactly `count` decimal digits at text[at].
bool readDigits(const std::string& text, size_t at, size_t count, int& value) {
  if (at + count > text.size()) return false;
  value = 0;
  for (size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  return true;
}
}  // namespace

std::string dateText(std::chrono::system_clock::time_point time) {
  std::time_t seconds = std::chrono::system_clock::to_time_t(time);
  std::tm local{};
  localtime_r(&seconds, &local);
  char text[64];
  size_t length = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S %z", &local);
  return std::string(text, length);
}

std::string currentDateText() { return dateText(std::chrono::system_clock::now()); }

std::optional<std::chrono::system_clock::time_point> parseDateText(const std::string& text) {
  // "YYYY-MM-DD HH:MM:SS +HHMM": 25 characters.
  if (text.size() != 25) return std::nullopt;
  int year, month, day, hour, minute, second, offsetHours, offsetMinutes;
  if (!readDigits(text, 0, 4, year) || text[4] != '-' || !readDigits(text, 5, 2, month) ||
      text[7] != '-' || !readDigits(text, 8, 2, day) || text[10] != ' ' ||
      !readDigits(text, 11, 2, hour) || text[13] != ':' || !readDigits(text, 14, 2, minute) ||
      text[16] != ':' || !readDigits(text, 17, 2, second) || text[19] != ' ' ||
      (text[20] != '+' && text[20] != '-') || !readDigits(text, 21, 2, offsetHours) ||
      !readDigits(text, 23, 2, offsetMinutes)) {
    return std::nullopt;
  }
  if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) || hour > 23 ||
      minute > 59 || second > 60 || offsetHours > 14 || offsetMinutes > 59) {
    return std::nullopt;
  }
  std::tm utc{};
  utc.tm_year = year - 1900;
  utc.tm_mon = month - 1;
  utc.tm_mday = day;
  utc.tm_hour = hour;
  utc.tm_min = minute;
  utc.tm_sec = second;
  long offsetSeconds = (offsetHours * 60L + offsetMinutes) * 60L;
  if (text[20] == '-') offsetSeconds = -offsetSeconds;
  std::time_t seconds = timegm(&utc) - offsetSeconds;
  return std::chrono::system_clock::from_time_t(seconds);
}

}  // namespace platform
