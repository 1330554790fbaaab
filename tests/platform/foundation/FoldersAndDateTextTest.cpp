/*
 * Checks where the app keeps its files and how points in time are written to and read from text.
 * The folder test builds a temporary tree, points two environment variables at it and compares the
 * paths that come back. The date tests go both ways: the current time is written and read back,
 * and fixed texts must give known UTC seconds or be refused. The variables belong to the whole
 * process, so the folder test removes them at its end.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "platform/foundation/DateText.h"
#include "platform/foundation/Folders.h"

namespace {

TEST(FoldersTest, environmentVariablesNameTheFoldersAndMissingResourcesAreEmpty) {
  QTemporaryDir root;
  // This path isn't created here, and its parent is missing too, so documentsFolder() has to make
  // both levels.
  std::string documents = root.filePath("docs/nested").toStdString();
  std::string resources = root.filePath("res").toStdString();
  QDir().mkpath(QString::fromStdString(resources + "/sounds"));
  // An empty file will do, since the lookup is tested for the path it returns and not for content.
  QFile sound(QString::fromStdString(resources + "/sounds/sound55.caf"));
  ASSERT_TRUE(sound.open(QIODevice::WriteOnly));
  sound.close();
  setenv("VELMORA_DOCUMENTS", documents.c_str(), 1);
  setenv("VELMORA_RESOURCES", resources.c_str(), 1);

  EXPECT_EQ(platform::documentsFolder(), documents);
  EXPECT_TRUE(QDir(QString::fromStdString(documents)).exists()) << "created when missing";
  EXPECT_EQ(platform::documentsPath("StoredPuzzles.db"), documents + "/StoredPuzzles.db");
  EXPECT_EQ(platform::resourceFolder(), resources);
  EXPECT_EQ(platform::resourcePath("sound55", "caf", "sounds"), resources + "/sounds/sound55.caf");
  EXPECT_EQ(platform::resourcePath("sound57", "caf", "sounds"), "");
  // The sounds folder does exist under the resources, so the empty answer comes from its being a
  // folder and not from a missing name.
  EXPECT_EQ(platform::resourcePath("sounds", ""), "") << "a folder is not a resource file";

  unsetenv("VELMORA_DOCUMENTS");
  unsetenv("VELMORA_RESOURCES");
}

TEST(DateTextTest, theCurrentDateReadsBackToTheSameSecond) {
  std::string text = platform::currentDateText();
  EXPECT_THAT(text, ::testing::MatchesRegex(
                        "[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2} [+-][0-9]{4}"));
  auto now = std::chrono::system_clock::now();
  auto parsed = platform::parseDateText(platform::dateText(now));
  ASSERT_TRUE(parsed.has_value());
  // The text has no fractions of a second, so the two times are compared as whole seconds.
  EXPECT_EQ(std::chrono::system_clock::to_time_t(*parsed),
            std::chrono::system_clock::to_time_t(now));
}

TEST(DateTextTest, datesReadWithTheirOffsetAndNonDatesAreRefused) {
  struct Case {
    const char* text;
    long long utcSeconds;  // -1: not a date
  };
  // The offset is subtracted to get UTC: 01:31:30 +0200 and 18:01:30 -0530 are both 23:31:30 on 13
  // February. The refused texts include a leap day in a common year, month 13, hour 24, an offset
  // without its sign, one of 15 hours, and a trailing space.
  const std::vector<Case> cases = {
      {"1970-01-01 00:00:00 +0000", 0},
      {"2009-02-14 01:31:30 +0200", 1234567890LL},
      {"2009-02-13 18:01:30 -0530", 1234567890LL},
      {"2024-02-29 12:00:00 +0000", 1709208000LL},
      {"2023-02-29 12:00:00 +0000", -1},
      {"2024-13-01 12:00:00 +0000", -1},
      {"2024-01-01 24:00:00 +0000", -1},
      {"2024-01-01 12:00:00 0000", -1},
      {"2024-01-01 12:00:00 +1500", -1},
      {"2024-01-01T12:00:00 +0000", -1},
      {"2024-01-01 12:00:00 +0000 ", -1},
      {"", -1},
      {"not a date at all, really", -1},
  };
  for (const Case& c : cases) {
    auto parsed = platform::parseDateText(c.text);
    // Zero is a real result, the epoch itself, so only a negative value can mark a refusal.
    if (c.utcSeconds < 0) {
      EXPECT_FALSE(parsed.has_value()) << c.text;
    } else {
      ASSERT_TRUE(parsed.has_value()) << c.text;
      EXPECT_EQ(std::chrono::system_clock::to_time_t(*parsed), c.utcSeconds) << c.text;
    }
  }
}

}  // namespace
