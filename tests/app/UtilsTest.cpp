/*
 * Pins down the app's helper functions, mostly through tables of inputs and expected results.
 * Random draws are replaced by a scripted source where the exact permutation matters, and the
 * settings test works in temporary folders so that it neither reads nor changes real settings.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <numeric>
#include <vector>

#include "TestFolders.h"
#include "app/UserSettings.h"
#include "app/Utils.h"
#include "platform/foundation/Random.h"
#include "platform/foundation/UserDefaults.h"

namespace {

// Each limit belongs to the upper class: 2899 is Easy and 2900 Medium, 3700 starts Hard and 5800
// Extreme!. An index outside 0 to 3, such as -1 or 4, gets the last name.
TEST(UtilsTest, DifficultyScaleAndNames) {
  struct Case {
    int score;
    int index;
    const char* name;
  };
  const Case cases[] = {
      {-5000, 0, "Easy"},  {0, 0, "Easy"},        {2899, 0, "Easy"},
      {2900, 1, "Medium"}, {3699, 1, "Medium"},   {3700, 2, "Hard"},
      {5799, 2, "Hard"},   {5800, 3, "Extreme!"}, {100000, 3, "Extreme!"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utils::getDifficultyIndexFromScore(c.score), c.index) << c.score;
    EXPECT_EQ(Utils::getDifficultyNameFromScore(c.score), c.name) << c.score;
  }
  const std::pair<int, const char*> names[] = {{0, "Easy"},     {1, "Medium"},   {2, "Hard"},
                                               {3, "Extreme!"}, {4, "Extreme!"}, {-1, "Extreme!"}};
  for (const auto& [index, name] : names) {
    EXPECT_EQ(Utils::getDifficultyNameFromDifficultyIndex(index), name) << index;
  }
}

// Replays the given draws in a cycle and restores the previous source at the end. The list must
// not be empty, because the position is taken modulo its size.
class SeededRandom {
 public:
  explicit SeededRandom(std::vector<uint32_t> values) : values_(std::move(values)) {
    previous_ = platform::setRandomSource([this] { return values_[next_++ % values_.size()]; });
  }
  ~SeededRandom() { platform::setRandomSource(previous_); }

 private:
  std::vector<uint32_t> values_;
  size_t next_ = 0;
  platform::RandomSource previous_;
};

TEST(UtilsTest, PermutationFollowsTheDrawsExactly) {
  // Draws of 0 always take the first live element, which the last one replaces.
  {
    // Live elements: 0 1 2 3 gives 0 and leaves 3 1 2; that gives 3 and leaves 2 1; then come 2
    // and 1.
    SeededRandom random({0});
    int32_t out[4];
    Utils::fillArrayWithUniqueRand(out, 4);
    EXPECT_EQ(std::vector<int32_t>(out, out + 4), (std::vector<int32_t>{0, 3, 2, 1}));
  }
  // k = draw % m: 7 % 4 = 3, 4 % 3 = 1, 9 % 2 = 1.
  {
    // From 0 1 2 3, index 3 gives 3 and leaves 0 1 2. Index 1 gives 1, and 2 moves into its place,
    // leaving 0 2. Index 1 then gives 2, and 0 remains.
    SeededRandom random({7, 4, 9});
    int32_t out[4];
    Utils::fillArrayWithUniqueRand(out, 4);
    EXPECT_EQ(std::vector<int32_t>(out, out + 4), (std::vector<int32_t>{3, 1, 2, 0}));
  }
  {
    SeededRandom random({12345});
    // The preset -7 shows that a single element is written too; whatever the draw, 0 is the one
    // possible result.
    int32_t out[1] = {-7};
    Utils::fillArrayWithUniqueRand(out, 1);
    EXPECT_EQ(out[0], 0);
  }
}

TEST(UtilsTest, PermutationOf81HoldsEachCellOnce) {
  for (int round = 0; round < 20; ++round) {
    std::vector<int32_t> out(81, -1);
    Utils::fillArrayWithUniqueRand(out.data(), 81);
    // Sorting a valid result gives exactly 0 to 80, so a duplicate, a gap or an unwritten -1 is
    // caught.
    std::vector<int32_t> sorted = out;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int32_t> expected(81);
    std::iota(expected.begin(), expected.end(), 0);
    ASSERT_EQ(sorted, expected);
  }
}

// The model decides first: the simulator gives 4 and a name starting with iPod gives 0, even with
// machine iPhone1,1. Otherwise the machine counts, with 3 for anything but iPhone1,1 and
// iPhone1,2. Case matters, so "ipod touch" on iPhone1,2 gives 2.
TEST(UtilsTest, DeviceTypeFromModelAndMachine) {
  struct Case {
    const char* model;
    const char* machine;
    int type;
  };
  const Case cases[] = {
      {"iPhone Simulator", "iPhone1,1", 4}, {"iPod touch", "iPhone1,1", 0},
      {"iPod Touch", "iPod1,1", 0},         {"iPod", "x86_64", 0},
      {"iPhone", "iPhone1,1", 1},           {"iPhone", "iPhone1,2", 2},
      {"iPhone", "iPhone2,1", 3},           {"Desktop", "x86_64", 3},
      {"ipod touch", "iPhone1,2", 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utils::deviceTypeFor(c.model, c.machine), c.type) << c.model << " " << c.machine;
  }
  EXPECT_EQ(Utils::getDeviceType(), 3);  // a desktop is none of the phones
}

// An unescaped & in "Q&A" would end the subject and start a new field, and a bare % would be read
// as the start of an escape. Spaces become %20, while characters such as @, : and / stay as they
// are.
TEST(UtilsTest, MailURLEscapesEachPart) {
  struct Case {
    const char* recipient;
    const char* subject;
    const char* body;
    const char* url;
  };
  const Case cases[] = {
      {"", "", "", "mailto:?to=&subject=&body="},
      {"maker@example.org", "Sudoku Velmora feedback", "",
       "mailto:?to=maker@example.org&subject=Sudoku%20Velmora%20feedback&body="},
      {"a@b.c", "Hi", "Line one\nhttp://example.org/x_y-z.html~",
       "mailto:?to=a@b.c&subject=Hi&body=Line%20one%0Ahttp://example.org/x_y-z.html~"},
      // Delimiters of the URL itself must not end a part early.
      {"a@b.c", "Q&A = fun?", "#1 100% 1+1",
       "mailto:?to=a@b.c&subject=Q%26A%20%3D%20fun%3F&body=%231%20100%25%201%2B1"},
      {"x", "\"<tag>\" {a|b} [c] ^`\\", "tab\there",
       "mailto:?to=x&subject=%22%3Ctag%3E%22%20%7Ba%7Cb%7D%20%5Bc%5D%20%5E%60%5C&body=tab%09here"},
      {"x", "it's (fine), ok; $5! *", "",
       "mailto:?to=x&subject=it's%20(fine),%20ok;%20$5!%20*&body="},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utils::mailURL(c.recipient, c.subject, c.body), c.url) << c.subject;
  }
}

TEST(UtilsTest, RegisteredDefaultsYieldToStoredValuesAndAreNeverWritten) {
  // Has to come before the first use of the settings, so that they are read from and written to
  // the temporary file.
  TestFolders folders;
  const std::string iniPath = folders.settingsFile().string();

  Utils::initUserDefaults();
  auto defaults = platform::UserDefaults::standard();
  for (const settings::Default& setting : settings::defaults) {
    EXPECT_EQ(defaults->boolForKey(setting.key), setting.value) << setting.key;
  }
  // Forces pending values out, so a registered default that was wrongly treated as stored would
  // now show up in the file.
  defaults->synchronize();
  EXPECT_FALSE(std::filesystem::exists(iniPath) && std::filesystem::file_size(iniPath) > 0)
      << "registering wrote to the settings file";

  defaults->setBool(false, settings::soundsEnabled);
  // Registering again must not replace the stored false, and the key that was not stored still
  // answers with its registered value.
  Utils::initUserDefaults();
  EXPECT_FALSE(defaults->boolForKey(settings::soundsEnabled));
  EXPECT_TRUE(defaults->boolForKey(settings::musicEnabled));

  // A fresh start reads the stored value back over the registration.
  platform::UserDefaults::resetStandard();
  Utils::initUserDefaults();
  EXPECT_FALSE(platform::UserDefaults::standard()->boolForKey(settings::soundsEnabled));
}

}  // namespace
