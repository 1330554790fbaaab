/*
 * Checks that syncToDisk flushes a file and a folder alike, leaves the error text alone on
 * success, and gives the system's reason when the path does not exist.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/foundation/FileSync.h"

namespace {

TEST(FileSync, FlushesFilesAndFoldersAndSaysWhyAPathFails) {
  // The process id keeps test runs going on at the same time out of each other's folder.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("velmora-file-sync-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::filesystem::path file = folder / "written";
  std::ofstream(file) << "kept";
  // A file the program may only read is flushed all the same.
  std::filesystem::permissions(file, std::filesystem::perms::owner_read);

  std::string error = "untouched";
  EXPECT_TRUE(platform::syncToDisk(file.string(), &error));
  EXPECT_TRUE(platform::syncToDisk(folder.string(), &error));
  EXPECT_EQ(error, "untouched");

  EXPECT_FALSE(platform::syncToDisk((folder / "missing").string(), &error));
  EXPECT_EQ(error, "No such file or directory");
  // Without an error pointer the failure still comes back as false.
  EXPECT_FALSE(platform::syncToDisk((folder / "missing").string()));

  std::filesystem::remove_all(folder);
}

}  // namespace
