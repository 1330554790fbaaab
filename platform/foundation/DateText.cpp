/*
 * Turns time points into text and back. dateText() and parseDateText() share one fixed
 * 25-character form, with the UTC offset making the text independent of the reader's time zone.
 * DateFormatter works in two stages: its constructor splits the pattern into fields once, and
 * stringFromDate() walks those fields for each date, taking names from the locale. A pattern error
 * clears valid_, which stringFromDate() tests before using the fields.
 */
#include "platform/foundation/DateText.h"

#include <QLocale>
#include <QString>
#include <cassert>
#include <cstdio>
#include <ctime>

namespace platform {
namespace {
bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month must be 1 to 12, since it indexes the table directly.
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
  // time_t holds whole seconds, so a fraction of a second does not survive a round trip through
  // the text.
  size_t length = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S %z", &local);
  return std::string(text, length);
}

std::string currentDateText() { return dateText(std::chrono::system_clock::now()); }

std::optional<std::chrono::system_clock::time_point> parseDateText(const std::string& text) {
  // "YYYY-MM-DD HH:MM:SS +HHMM": 25 characters.
  if (text.size() != 25) return std::nullopt;
  int year, month, day, hour, minute, second, offsetHours, offsetMinutes;
  // The length test above makes the fixed positions valid. Each number must fill its full width,
  // so "2024-3-05" style dates fail on a separator or digit check.
  if (!readDigits(text, 0, 4, year) || text[4] != '-' || !readDigits(text, 5, 2, month) ||
      text[7] != '-' || !readDigits(text, 8, 2, day) || text[10] != ' ' ||
      !readDigits(text, 11, 2, hour) || text[13] != ':' || !readDigits(text, 14, 2, minute) ||
      text[16] != ':' || !readDigits(text, 17, 2, second) || text[19] != ' ' ||
      (text[20] != '+' && text[20] != '-') || !readDigits(text, 21, 2, offsetHours) ||
      !readDigits(text, 23, 2, offsetMinutes)) {
    return std::nullopt;
  }
  // The month is tested before the day because daysInMonth() needs a valid one. Second 60 is
  // accepted for leap seconds; timegm() carries it into the next minute.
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
  // The fields are read as if they were UTC and the offset is then taken away: 12:00:00 +0200 has
  // an offset of 7200 seconds and gives 10:00:00 UTC. With -0200 the offset is negative, and the
  // result is 14:00:00 UTC.
  std::time_t seconds = timegm(&utc) - offsetSeconds;
  return std::chrono::system_clock::from_time_t(seconds);
}

namespace {

bool isPatternLetter(char character) {
  return (character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z');
}

// The widest run of each letter that the formatter knows.
int maximumWidth(char letter) {
  // Zero for an unknown letter makes even a single occurrence too wide, which is how the
  // constructor rejects it.
  switch (letter) {
    case 'y':
      return 4;
    case 'M':
    case 'L':
    case 'E':
    case 'c':
      return 5;
    case 'd':
    case 'H':
    case 'h':
    case 'm':
    case 's':
      return 2;
    case 'a':
      return 1;
    default:
      return 0;
  }
}

std::string padded(int value, int width) {
  std::string digits = std::to_string(value);
  // Pads but never cuts: 7 at width 2 gives "07", while 2024 at width 1 stays "2024".
  if (static_cast<int>(digits.size()) < width)
    digits.insert(0, static_cast<size_t>(width) - digits.size(), '0');
  return digits;
}

// Widths 1 to 3 share the short form; months reach this only from width 3, as narrower ones are
// shown as numbers.
QLocale::FormatType nameFormat(int width) {
  if (width >= 5) return QLocale::NarrowFormat;
  if (width == 4) return QLocale::LongFormat;
  return QLocale::ShortFormat;
}

}  // namespace

DateFormatter::DateFormatter(const std::string& pattern) : DateFormatter(pattern, "") {}

DateFormatter::DateFormatter(const std::string& pattern, const std::string& localeName)
    : localeName_(localeName) {
  size_t at = 0;
  while (at < pattern.size()) {
    const char character = pattern[at];
    if (character == '\'') {
      // Two quotes outside a quoted run stand for one quote and must be caught before the first is
      // taken as an opening quote.
      if (at + 1 < pattern.size() && pattern[at + 1] == '\'') {
        fields_.push_back({0, 0, "'"});
        at += 2;
        continue;
      }
      std::string literal;
      size_t next = at + 1;
      bool closed = false;
      // Collects text up to the closing quote, with a doubled quote inside adding one: 'o''clock'
      // becomes o'clock. Reaching the end of the pattern first leaves closed false.
      while (next < pattern.size()) {
        if (pattern[next] == '\'') {
          if (next + 1 < pattern.size() && pattern[next + 1] == '\'') {
            literal += '\'';
            next += 2;
            continue;
          }
          closed = true;
          break;
        }
        literal += pattern[next++];
      }
      if (!closed) {
        valid_ = false;
        return;
      }
      fields_.push_back({0, 0, literal});
      at = next + 1;
    } else if (isPatternLetter(character)) {
      // A run of the same letter forms one field, so "MMdd" becomes M with width 2 and d with
      // width 2.
      size_t end = at;
      while (end < pattern.size() && pattern[end] == character) ++end;
      const int width = static_cast<int>(end - at);
      // "c" and "cc" are the weekday's number, which nothing here shows.
      if (width > maximumWidth(character) || (character == 'c' && width < 3)) {
        valid_ = false;
        return;
      }
      fields_.push_back({character, width, {}});
      at = end;
    } else {
      // Stored byte by byte; a multi-byte UTF-8 character comes out whole because the fields are
      // joined again in order.
      fields_.push_back({0, 0, std::string(1, character)});
      ++at;
    }
  }
}

std::string DateFormatter::stringFromDate(std::chrono::system_clock::time_point time) const {
  if (!valid_) return "";
  const QLocale locale =
      localeName_.empty() ? QLocale::system() : QLocale(QString::fromStdString(localeName_));
  std::time_t seconds = std::chrono::system_clock::to_time_t(time);
  std::tm local{};
  localtime_r(&seconds, &local);
  const int year = local.tm_year + 1900;
  const int month = local.tm_mon + 1;
  const int weekday = local.tm_wday == 0 ? 7 : local.tm_wday;  // Qt: 1 Monday .. 7 Sunday
  std::string text;
  for (const Field& field : fields_) {
    const int width = field.width;
    switch (field.letter) {
      case 0:
        text += field.literal;
        break;
      case 'y':
        // Only width 2 shortens the year: 2005 gives "05" for yy but "2005" for y and yyyy.
        text += width == 2 ? padded(year % 100, 2) : padded(year, width);
        break;
      case 'M':
      case 'L':
        if (width <= 2) {
          text += padded(month, width);
        } else {
          const QString name = field.letter == 'M'
                                   ? locale.monthName(month, nameFormat(width))
                                   : locale.standaloneMonthName(month, nameFormat(width));
          text += name.toStdString();
        }
        break;
      case 'E':
        text += locale.dayName(weekday, nameFormat(width)).toStdString();
        break;
      case 'c':
        text += locale.standaloneDayName(weekday, nameFormat(width)).toStdString();
        break;
      case 'd':
        text += padded(local.tm_mday, width);
        break;
      case 'H':
        text += padded(local.tm_hour, width);
        break;
      case 'h':
        // Midnight and noon both leave remainder 0 and are shown as 12; hour 13 becomes 1.
        text += padded(local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12, width);
        break;
      case 'm':
        text += padded(local.tm_min, width);
        break;
      case 's':
        text += padded(local.tm_sec, width);
        break;
      case 'a':
        text += (local.tm_hour < 12 ? locale.amText() : locale.pmText()).toStdString();
        break;
      default:
        assert(false && "the constructor keeps only known letters");
    }
  }
  return text;
}

}  // namespace platform
