// Image and table file readers of the recognition's Utils.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <opencv2/imgcodecs.hpp>
#include <sstream>
#include <string>

#include "platform/foundation/Log.h"
#include "recognition/Utils.h"

namespace {

using recognition::Utils;

// Gives each test a folder of its own and silences the log while it runs. The process id and the
// test's name are both part of the folder name, so test processes running side by side do not
// share files.
class UtilsFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("velmora-utils-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
    // Setting a sink returns the one it replaces, which is kept so that TearDown can put it back.
    previous_ = platform::setLogSink([](const std::string&) {});
  }
  // Runs even when a fatal assertion ends the test body early, so the sink is restored and the
  // folder removed in that case too.
  void TearDown() override {
    platform::setLogSink(previous_);
    std::filesystem::remove_all(folder_);
  }
  std::string write(const std::string& name, const std::string& contents) {
    const std::string path = (folder_ / name).string();
    // Binary mode keeps the line ends as given. The temporary stream closes at the end of this
    // statement, so the file is complete before its path is returned.
    std::ofstream(path, std::ios::binary) << contents;
    return path;
  }
  std::string read(const std::string& path) {
    std::stringstream contents;
    contents << std::ifstream(path, std::ios::binary).rdbuf();
    return contents.str();
  }
  std::filesystem::path folder_;
  platform::LogSink previous_;
};

TEST_F(UtilsFiles, OneDimensionalTablesByLineOrByField) {
  struct Case {
    const char* name;
    const char* contents;
    int d0;
    Utils::Array1 expected;
  };
  // The values may share a line or have one each, and d0 fixes the length of the result. Extra
  // fields are dropped, missing ones stay 0, and text that is no number takes up a slot as 0. The
  // expected values are exact in single precision, so plain equality works.
  const Case cases[] = {
      {"one line", "1,2,3\n", 3, {1, 2, 3}},
      {"one per line", "1\n2\n3\n", 3, {1, 2, 3}},
      {"empty lines skipped", "1\n\n2\n3", 3, {1, 2, 3}},
      {"more fields than asked", "4, 5, 6, 7", 2, {4, 5}},
      {"fewer values than asked", "0.25\n-1.5e1\n", 4, {0.25f, -15.0f, 0, 0}},
      {"no number", "x\n7\n", 2, {0, 7}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utils::CSVRead(write("table.csv", c.contents), c.d0), c.expected) << c.name;
  }
}

TEST_F(UtilsFiles, TwoAndThreeDimensionalTables) {
  // The comma after the 6 adds no value to its row.
  const std::string path = write("table.csv", "1,2,3\n4,5,6,\n7\n8,9\n");
  // The line without a comma ends the table; the row after it is not read.
  EXPECT_EQ(Utils::CSVRead(path, 4, 3),
            (Utils::Array2{{1, 2, 3}, {4, 5, 6}, {0, 0, 0}, {0, 0, 0}}));
  // Asking for less than the file holds cuts both rows and columns.
  EXPECT_EQ(Utils::CSVRead(path, 1, 2), (Utils::Array2{{1, 2}}));
  // Value k * d1 + j of a line goes to [row][j][k].
  const Utils::Array3 cube = Utils::CSVRead(write("cube.csv", "1,2,3,4,5,6\n"), 1, 3, 2);
  // With d1 = 3 the value 4 has index 3 = 1 * 3 + 0, so it goes to row 0, j = 0, k = 1.
  EXPECT_EQ(cube, (Utils::Array3{{{1, 4}, {2, 5}, {3, 6}}}));
  // Short lines fill what they hold and leave the rest at 0.
  EXPECT_EQ(Utils::CSVRead(write("short.csv", "1,2\n3,\n"), 2, 4),
            (Utils::Array2{{1, 2, 0, 0}, {3, 0, 0, 0}}));
  // Only indices 0 and 1 are present, and both belong to k = 0, so each k = 1 entry stays 0.
  EXPECT_EQ(Utils::CSVRead(write("short3.csv", "1,2\n"), 1, 2, 2),
            (Utils::Array3{{{1, 0}, {2, 0}}}));
  // The first line has no comma and ends the table at once, so the good row after it is not read.
  // The result still has its full size, unlike that of a missing file.
  EXPECT_EQ(Utils::CSVRead(write("nocomma.csv", "5\n1,2\n"), 2, 2),
            (Utils::Array2{{0, 0}, {0, 0}}));
}

TEST_F(UtilsFiles, MissingFilesGiveEmptyResults) {
  const std::string missing = (folder_ / "missing.csv").string();
  EXPECT_TRUE(Utils::CSVRead(missing, 3).empty());
  EXPECT_TRUE(Utils::CSVRead(missing, 2, 2).empty());
  EXPECT_TRUE(Utils::CSVRead(missing, 2, 2, 2).empty());
  EXPECT_TRUE(Utils::ImageRead(missing, 25).empty());
  // This file exists but cannot be decoded, and it gives the same empty result as a missing one.
  EXPECT_TRUE(Utils::ImageRead(write("not.png", "not an image"), 25).empty());
}

TEST_F(UtilsFiles, WritesFifteenDecimalsAndReadsThemBack) {
  const std::string one = (folder_ / "one.csv").string();
  ASSERT_TRUE(Utils::CSVWrite({{0.5f}}, 1, 1, one));
  EXPECT_EQ(read(one), "0.500000000000000\n");

  const Utils::Array2 table = {{1.25f, -2.0f, 0.1f}, {3.0f, 4.5f, 6.0f}};
  const std::string path = (folder_ / "table.csv").string();
  ASSERT_TRUE(Utils::CSVWrite(table, 2, 3, path));
  // The first 55 characters are the whole first line with its line end. The float nearest to 0.1
  // is slightly larger, which shows from the ninth decimal on.
  EXPECT_EQ(read(path).substr(0, 55), "1.250000000000000,-2.000000000000000,0.100000001490116\n");
  // Fifteen decimals are enough to recover each of these floats exactly, so the tables can be
  // compared without a tolerance.
  EXPECT_EQ(Utils::CSVRead(path, 2, 3), table);

  // Rows without values are empty lines; a table smaller than asked writes nothing.
  const std::string empty = (folder_ / "empty.csv").string();
  ASSERT_TRUE(Utils::CSVWrite({{}, {}}, 2, 0, empty));
  EXPECT_EQ(read(empty), "\n\n");
  const std::string tooSmall = (folder_ / "small.csv").string();
  // One row where two are asked for, then one value where two are asked for. Both must be refused
  // without leaving a file behind.
  EXPECT_FALSE(Utils::CSVWrite({{1.0f}}, 2, 1, tooSmall));
  EXPECT_FALSE(Utils::CSVWrite({{1.0f}}, 1, 2, tooSmall));
  EXPECT_FALSE(std::filesystem::exists(tooSmall));
  // A missing parent folder makes the write fail.
  EXPECT_FALSE(Utils::CSVWrite({{1.0f}}, 1, 1, (folder_ / "no-folder" / "x.csv").string()));
}

TEST_F(UtilsFiles, ImagesAreReadAsRedGreenBlueAndStretched) {
  cv::Mat picture(10, 20, CV_8UC3, cv::Scalar(255, 0, 51));  // blue 255, red 51
  const std::string path = (folder_ / "picture.png").string();
  // PNG is lossless, so the value 51 comes back exactly.
  ASSERT_TRUE(cv::imwrite(path, picture));
  const Utils::Array3 image = Utils::ImageRead(path, 25);
  ASSERT_EQ(image.size(), 25u);
  ASSERT_EQ(image[0].size(), 25u);
  // Indices are row, column, channel, and bytes are scaled to 0 to 1: red 51 / 255 = 0.2, blue 255
  // / 255 = 1. The picture has a single colour, so stretching 20 x 10 to 25 x 25 leaves the values
  // unchanged.
  EXPECT_FLOAT_EQ(image[12][3][0], 0.2f);
  EXPECT_FLOAT_EQ(image[12][3][1], 0.0f);
  EXPECT_FLOAT_EQ(image[12][3][2], 1.0f);

  const Utils::Array2 gray = Utils::RGB2Gray(image, 25, 25);
  ASSERT_EQ(gray.size(), 25u);
  // Green is 0 here, so only the red and blue weights contribute: 0.06 + 0.11 = 0.17.
  EXPECT_FLOAT_EQ(gray[24][24], static_cast<float>(0.3 * 0.2f + 0.11 * 1.0f));

  // A transparent pixel is drawn into a zeroed bitmap: black.
  cv::Mat clear(4, 4, CV_8UC4, cv::Scalar(200, 200, 200, 0));
  const std::string clearPath = (folder_ / "clear.png").string();
  ASSERT_TRUE(cv::imwrite(clearPath, clear));
  const Utils::Array3 transparent = Utils::ImageRead(clearPath, 4);
  // The file stores 200 in each colour channel, but with alpha 0 none of it reaches the result.
  EXPECT_EQ(transparent[1][1], (Utils::Array1{0, 0, 0}));
}

}  // namespace
