/*
 * Gives tests a real SQLite puzzle database in a temporary folder. SetUp reads the schema, builds
 * the template from it and checks that PuzzleDatabase resolves both paths into that folder; a test
 * that wants a working file built straight from the schema calls useFreshWorkingFile. The SQL
 * helpers open the working file on their own connection for each call, so a test can look at it
 * independently of PuzzleDatabase. LogCapture replaces the log sink for as long as it lives.
 */
#pragma once
// A temporary documents folder holding a fresh working database built from
// the project's schema, and the template beside it.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "TestFolders.h"
#include "app/PuzzleDatabase.h"
#include "platform/foundation/Log.h"

// Collects the log lines written while it lives.
class LogCapture {
 public:
  LogCapture()
      : previous_(
            platform::setLogSink([this](const std::string& text) { lines.push_back(text); })) {}
  ~LogCapture() { platform::setLogSink(previous_); }
  // The installed sink holds this object's address, so a copy would collect nothing and would
  // restore the old sink a second time.
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // The lines that contain `text`.
  size_t countContaining(const std::string& text) const {
    return static_cast<size_t>(std::count_if(
        lines.begin(), lines.end(),
        [&](const std::string& line) { return line.find(text) != std::string::npos; }));
  }

  // Declared before previous_, whose initialiser installs the sink, so the vector exists before
  // the first line can arrive.
  std::vector<std::string> lines;

 private:
  platform::LogSink previous_;
};

class DatabaseFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string schemaPath = std::string(VELMORA_SOURCE_DIR) + "/resources/schema.sql";
    std::ifstream schemaFile(schemaPath);
    if (!schemaFile) GTEST_SKIP() << "no database schema at " << schemaPath;
    std::stringstream schemaText;
    schemaText << schemaFile.rdbuf();
    schema = schemaText.str();

    folders = std::make_unique<TestFolders>();
    folder = folders->root;
    templatePath = (folder / "resources" / PuzzleDatabase::fileName).string();
    workingPath = (folder / "documents" / PuzzleDatabase::fileName).string();
    ASSERT_TRUE(buildDatabase(templatePath));
    // Stops the test before it can touch a database outside the temporary folder.
    ASSERT_EQ(PuzzleDatabase::templateFilePath(), templatePath);
    ASSERT_EQ(PuzzleDatabase::workingFilePath(), workingPath);
  }

  void TearDown() override { folders.reset(); }

  bool buildDatabase(const std::string& path) {
    sqlite3* database = nullptr;
    bool built = sqlite3_open(path.c_str(), &database) == SQLITE_OK &&
                 sqlite3_exec(database, schema.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    // Runs after a failure too, since sqlite3_open usually hands back a handle even when it fails,
    // and closing null does nothing.
    sqlite3_close(database);
    return built;
  }

  void useFreshWorkingFile() {
    // Opening an existing file would keep its tables and rows; opening a missing one creates it.
    std::filesystem::remove(workingPath);
    ASSERT_TRUE(buildDatabase(workingPath));
  }

  // Runs SQL directly on the working file; answers SQLite's result code.
  int runSql(const std::string& sql) {
    sqlite3* database = nullptr;
    sqlite3_open(workingPath.c_str(), &database);
    const int result = sqlite3_exec(database, sql.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(database);
    return result;
  }

  std::vector<std::string> querySql(const std::string& sql) {
    std::vector<std::string> rows;
    sqlite3* database = nullptr;
    sqlite3_open(workingPath.c_str(), &database);
    // The result code is not passed on, so a statement that fails before its first row gives an
    // empty list, like one that matches nothing.
    sqlite3_exec(database, sql.c_str(), PuzzleDatabase::readRowsCallback, &rows, nullptr);
    sqlite3_close(database);
    return rows;
  }

  // Files of the documents folder, by name.
  std::vector<std::string> documentNames() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder / "documents"))
      names.push_back(entry.path().filename().string());
    // The directory iterator promises no order, so the names are sorted to make them comparable.
    std::sort(names.begin(), names.end());
    return names;
  }

  std::unique_ptr<TestFolders> folders;
  std::string schema;
  std::filesystem::path folder;
  std::string templatePath;
  std::string workingPath;
};
