// Dates shown to the user: the Unicode pattern letters, quoted text, locale
// names and refused patterns, in a fixed time zone.
#include <gtest/gtest.h>

#include <QLocale>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "platform/foundation/DateText.h"

namespace {

using platform::DateFormatter;

// Runs each test in UTC and puts the previous zone back afterwards.
class DateFormatterTest : public ::testing::Test {
 protected:
  // The old value is copied because setenv may invalidate the pointer that getenv returned. tzset
  // then makes the C library take up the new zone.
  void SetUp() override {
    if (const char* zone = std::getenv("TZ")) previousZone_ = zone;
    ::setenv("TZ", "UTC", 1);
    ::tzset();
  }
  void TearDown() override {
    if (previousZone_.empty()) {
      ::unsetenv("TZ");
    } else {
      ::setenv("TZ", previousZone_.c_str(), 1);
    }
    ::tzset();
  }

  // On unreadable text it records a failure and returns the epoch, so the test goes on instead of
  // reading an empty optional.
  static std::chrono::system_clock::time_point at(const char* dateText) {
    auto parsed = platform::parseDateText(dateText);
    EXPECT_TRUE(parsed.has_value()) << dateText;
    return parsed.value_or(std::chrono::system_clock::time_point{});
  }

 private:
  std::string previousZone_;
};

// The quotes make Date: literal text. Without them its letters would be read as pattern letters,
// while the colons, the comma and the spaces need no quoting.
constexpr const char* kLibraryPattern = "'Date:' HH:mm ccc MMM dd, y";

TEST_F(DateFormatterTest, theLibraryPatternInEnglish) {
  const DateFormatter formatter(kLibraryPattern, "en_US");
  ASSERT_TRUE(formatter.isValid());
  EXPECT_EQ(formatter.stringFromDate(at("2024-03-05 14:07:09 +0000")),
            "Date: 14:07 Tue Mar 05, 2024");
  // The stored offset is honoured: 23:30 at -0200 is 01:30 UTC the next day.
  EXPECT_EQ(formatter.stringFromDate(at("2009-12-31 23:30:00 -0200")),
            "Date: 01:30 Fri Jan 01, 2010");
  EXPECT_EQ(formatter.stringFromDate(at("1999-07-04 00:00:00 +0000")),
            "Date: 00:00 Sun Jul 04, 1999");
}

// The German names are asked of QLocale and not written out, because abbreviations and their full
// stops can differ between versions of the locale data.
TEST_F(DateFormatterTest, namesComeFromTheLocale) {
  const auto date = at("2024-03-05 14:07:09 +0000");
  const QLocale german("de_DE");
  const std::string germanLine = DateFormatter(kLibraryPattern, "de_DE").stringFromDate(date);
  // Qt counts weekdays from Monday as 1 and months from January as 1, so 2 is Tuesday and 3 is
  // March.
  EXPECT_EQ(germanLine, "Date: 14:07 " +
                            german.standaloneDayName(2, QLocale::ShortFormat).toStdString() + " " +
                            german.monthName(3, QLocale::ShortFormat).toStdString() + " 05, 2024");
  // Guards against a formatter that ignores its locale and writes English names.
  EXPECT_NE(germanLine, DateFormatter(kLibraryPattern, "en_US").stringFromDate(date));
  EXPECT_EQ(DateFormatter("EEEE d MMMM", "fr_FR").stringFromDate(date), "mardi 5 mars");
  // Without a name, the device's locale.
  EXPECT_EQ(DateFormatter("MMMM").stringFromDate(date),
            QLocale::system().monthName(3, QLocale::LongFormat).toStdString());
}

TEST_F(DateFormatterTest, everyLetterAndItsWidths) {
  // Month, day, hour, minute and second are all below ten, so each case shows whether its width
  // pads with a zero.
  const auto date = at("2007-08-09 03:04:05 +0000");  // a Thursday
  struct Case {
    const char* pattern;
    const char* text;
  };
  // A doubled apostrophe stands for one apostrophe both outside quoted text, as in the case giving
  // '07', and inside it, as in It's 3. An empty pattern is valid and gives empty text.
  const std::vector<Case> cases = {
      {"y", "2007"},
      {"yy", "07"},
      {"yyyy", "2007"},
      {"M", "8"},
      {"MM", "08"},
      {"MMM", "Aug"},
      {"MMMM", "August"},
      {"MMMMM", "A"},
      {"LLLL", "August"},
      {"d", "9"},
      {"dd", "09"},
      {"E", "Thu"},
      {"EEEE", "Thursday"},
      {"ccc", "Thu"},
      {"cccc", "Thursday"},
      {"H:m:s", "3:4:5"},
      {"HH:mm:ss", "03:04:05"},
      {"hh a", "03 AM"},
      {"''yy''", "'07'"},
      {"'It''s' h", "It's 3"},
      {"d/M - ", "9/8 - "},
      {"", ""},
  };
  for (const Case& c : cases) {
    const DateFormatter formatter(c.pattern, "en_US");
    EXPECT_TRUE(formatter.isValid()) << c.pattern;
    EXPECT_EQ(formatter.stringFromDate(date), c.text) << c.pattern;
  }
  // The 12-hour clock has no hour 0: noon and ten past midnight both read 12 and differ in AM and
  // PM alone.
  EXPECT_EQ(DateFormatter("h a", "en_US").stringFromDate(at("2007-08-09 12:00:00 +0000")), "12 PM");
  EXPECT_EQ(DateFormatter("h a", "en_US").stringFromDate(at("2007-08-09 00:10:00 +0000")), "12 AM");
}

TEST_F(DateFormatterTest, unknownLettersAndOpenQuotesMakeThePatternInvalid) {
  // Covers a quote left open, letters that aren't supported, and known letters at a wrong width:
  // five y, three d, three H, and a single c although ccc and cccc are accepted. The readable part
  // of such a pattern isn't written either: the whole text is empty.
  for (const char* pattern : {"'Date: HH:mm", "HH:mm Q", "yyyyy", "ddd", "c", "HHH", "zzz"}) {
    const DateFormatter formatter(pattern, "en_US");
    EXPECT_FALSE(formatter.isValid()) << pattern;
    EXPECT_EQ(formatter.stringFromDate(at("2007-08-09 03:04:05 +0000")), "") << pattern;
  }
}

}  // namespace
