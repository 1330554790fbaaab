/*
 * Checks a key-value settings store against its file on disk: registered fallbacks stay in memory,
 * sets and removals reach the file while the writer is still alive, and the shared instance
 * follows an environment variable. Where a value must have come from the file, the tests read it
 * back through another instance or as raw text. The fixture supplies a path inside a temporary
 * folder, new for each test. The last test also swaps the log sink to see what is reported about a
 * file that cannot be read or written.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"

namespace {

class UserDefaultsTest : public ::testing::Test {
 protected:
  std::string path() const { return folder.filePath("settings.ini").toStdString(); }
  std::string fileText() const {
    QFile file(QString::fromStdString(path()));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll().toStdString();
  }
  QTemporaryDir folder;
};

TEST_F(UserDefaultsTest, theRegistrationDomainGivesWayToStoredValuesAndIsNeverWritten) {
  {
    platform::UserDefaults defaults(path());
    defaults.registerDefaults({{"soundsEnabled", true}, {"highlightErrors", false}});
    EXPECT_TRUE(defaults.boolForKey("soundsEnabled"));
    EXPECT_FALSE(defaults.boolForKey("highlightErrors"));
    EXPECT_FALSE(defaults.boolForKey("neverRegistered"));
    EXPECT_FALSE(defaults.objectForKey("neverRegistered").has_value());

    defaults.setBool(false, "soundsEnabled");
    // Registering again (every launch does) leaves the user's choice alone.
    defaults.registerDefaults({{"soundsEnabled", true}, {"highlightErrors", false}});
    EXPECT_FALSE(defaults.boolForKey("soundsEnabled"));
  }
  std::string text = fileText();
  // Finding this key also proves that the file was read: fileText() gives an empty string when the
  // file cannot be opened, and the absence check below would pass on that too.
  EXPECT_NE(text.find("soundsEnabled=0"), std::string::npos) << text;
  EXPECT_EQ(text.find("highlightErrors"), std::string::npos) << "registered values stay in memory";
}

TEST_F(UserDefaultsTest, everySetIsInTheFileAtOnce) {
  // The writer stays alive to the end of the test, so what the readers see cannot come from a
  // flush in its destructor.
  platform::UserDefaults writer(path());
  writer.setBool(true, "resumeInPuzzleScreen");
  writer.setInteger(42, "count");
  writer.setString("a b", "name");
  // A second reader of the same file, as after a crash right after the set.
  platform::UserDefaults reader(path());
  EXPECT_TRUE(reader.boolForKey("resumeInPuzzleScreen"));
  EXPECT_EQ(reader.integerForKey("count"), 42);
  EXPECT_EQ(reader.stringForKey("name"), "a b");
  writer.removeObjectForKey("count");
  platform::UserDefaults thirdReader(path());
  EXPECT_FALSE(thirdReader.objectForKey("count").has_value());
}

TEST_F(UserDefaultsTest, theStandardDefaultsUseTheFileNamedByTheEnvironment) {
  setenv("VELMORA_SETTINGS", path().c_str(), 1);
  // The variable is set before the reset, so the next standard() call starts from the new path and
  // not from an instance made earlier.
  platform::UserDefaults::resetStandard();
  platform::UserDefaults::standard()->setBool(true, "musicEnabled");
  EXPECT_EQ(platform::UserDefaults::standard()->filePath(), path());
  // Drops the instance that holds the value in memory, so the read below has to get it from the
  // file.
  platform::UserDefaults::resetStandard();
  EXPECT_TRUE(platform::UserDefaults::standard()->boolForKey("musicEnabled"));
  platform::UserDefaults::resetStandard();
  unsetenv("VELMORA_SETTINGS");
}

TEST_F(UserDefaultsTest, theLogSaysWhatBecameOfAFileThatCouldNotBeRead) {
  struct Case {
    const char* what;
    bool fileIsAFolder;  // else a file with a line QSettings cannot parse
    const char* expected;
    bool rewritten;
  };
  const Case cases[] = {
      {"malformed file", false, "could not be read in full: rewrote it", true},
      {"a folder in the way", true, "cannot write the settings file", false},
  };
  for (const Case& c : cases) {
    // Clears what the previous case left, be it a file or a folder. The first case leaves a file,
    // and mkpath() in the second would fail on it.
    QFile::remove(QString::fromStdString(path()));
    QDir(QString::fromStdString(path())).removeRecursively();
    if (c.fileIsAFolder) {
      ASSERT_TRUE(QDir().mkpath(QString::fromStdString(path())));
    } else {
      QFile file(QString::fromStdString(path()));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write("[General]\nsoundsEnabled=0\n=\n[unterminated section\nx=1\n");
    }
    std::vector<std::string> lines;
    // The sink holds a reference to this iteration's lines, so the previous sink must be back
    // before lines goes out of scope. That is why the ASSERT, which leaves the test on failure,
    // comes after the restore.
    platform::LogSink previous =
        platform::setLogSink([&lines](const std::string& text) { lines.push_back(text); });
    {
      platform::UserDefaults defaults(path());
      defaults.setBool(true, "musicEnabled");
      defaults.setBool(false, "timerEnabled");
      EXPECT_TRUE(defaults.boolForKey("musicEnabled")) << c.what;
      EXPECT_EQ(defaults.synchronize(), c.rewritten) << c.what;
    }
    platform::setLogSink(previous);

    ASSERT_FALSE(lines.empty()) << c.what;
    EXPECT_NE(lines[0].find(c.expected), std::string::npos) << c.what << ": " << lines[0];
    if (c.rewritten) {
      EXPECT_EQ(lines.size(), 1u) << c.what << ": the file reads cleanly after its rewrite";
      EXPECT_EQ(lines[0].find("cannot write"), std::string::npos) << lines[0];
      platform::UserDefaults reader(path());
      EXPECT_FALSE(reader.boolForKey("soundsEnabled")) << "the readable value is kept";
      EXPECT_TRUE(reader.boolForKey("musicEnabled"));
      // timerEnabled was set to false, and boolForKey() gives false for an absent key as well, so
      // presence is what has to be checked.
      EXPECT_TRUE(reader.objectForKey("timerEnabled").has_value());
    }
  }
}

}  // namespace
