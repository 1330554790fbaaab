/*
 * Builds a folder tree for the running test and points the environment at it, then resets the
 * standard settings object so that it is made anew for that place. The destructor undoes this, so
 * an instance has to outlive whatever uses its paths. Tone files can be written into the tree as
 * sound resources.
 */
#pragma once
// Temporary documents, resource and settings places for one test, named by
// the environment variables the app reads; removed again at the end.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/foundation/UserDefaults.h"

// The test process's one QApplication, made on first use.
inline void ensureQtApplication() {
  // Static because QApplication keeps referring to argc and argv for its whole life, and the
  // application made here is not deleted.
  static int argc = 1;
  static char name[] = "app_tests";
  static char* argv[] = {name, nullptr};
  if (QApplication::instance() == nullptr) new QApplication(argc, argv);
}

class TestFolders {
 public:
  TestFolders() {
    // Process id and test name keep parallel test processes apart. current_test_info() is null
    // outside a running test, so construct this inside one.
    root = std::filesystem::temp_directory_path() /
           ("velmora-app-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(documents());
    std::filesystem::create_directories(resources() / "sounds");
    ::setenv("VELMORA_DOCUMENTS", documents().c_str(), 1);
    ::setenv("VELMORA_RESOURCES", resources().c_str(), 1);
    ::setenv("VELMORA_SETTINGS", settingsFile().c_str(), 1);
    platform::UserDefaults::resetStandard();
  }
  ~TestFolders() {
    platform::UserDefaults::resetStandard();
    ::unsetenv("VELMORA_DOCUMENTS");
    ::unsetenv("VELMORA_RESOURCES");
    ::unsetenv("VELMORA_SETTINGS");
    // The overload with an error code reports failure without throwing; an exception leaving a
    // destructor would end the process.
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }
  // A copy's destructor would remove the folders while the original still uses them.
  TestFolders(const TestFolders&) = delete;
  TestFolders& operator=(const TestFolders&) = delete;

  std::filesystem::path documents() const { return root / "documents"; }
  std::filesystem::path resources() const { return root / "resources"; }
  std::filesystem::path settingsFile() const { return root / "settings.ini"; }

  // A mono 16-bit sine tone of `seconds` as resources/sounds/<fileName>.
  void writeTone(const std::string& fileName, double seconds) const {
    const int rate = 22050;
    const auto frames = static_cast<uint32_t>(seconds * rate);
    std::vector<int16_t> samples(frames);
    // A ramp from -10000 to 9600 that repeats every 50 frames, which is 22050 / 50 = 441 Hz.
    for (uint32_t i = 0; i < frames; ++i) samples[i] = static_cast<int16_t>((i % 50) * 400 - 10000);
    std::ofstream out(resources() / "sounds" / fileName, std::ios::binary);
    auto put32 = [&out](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto put16 = [&out](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte header: 36 bytes of format and chunk headers plus
    // the samples. One second gives 36 + 44100 = 44136.
    put32(36 + frames * 2);
    out.write("WAVEfmt ", 8);
    put32(16);
    put16(1);
    put16(1);
    put32(rate);
    put32(rate * 2);
    put16(2);
    put16(16);
    out.write("data", 4);
    put32(frames * 2);
    out.write(reinterpret_cast<const char*>(samples.data()), frames * 2);
  }

  std::filesystem::path root;
};
