#pragma once
// A temporary documents folder holding a fresh working database built from
// the project's schema, and the template beside it.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "TestFolders.h"
#include "app/PuzzleDatabase.h"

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
    ASSERT_EQ(PuzzleDatabase::templateFilePath(), templatePath);
    ASSERT_EQ(PuzzleDatabase::workingFilePath(), workingPath);
  }

  void TearDown() override { folders.reset(); }

  bool buildDatabase(const std::string& path) {
    sqlite3* database = nullptr;
    bool built = sqlite3_open(path.c_str(), &database) == SQLITE_OK &&
                 sqlite3_exec(database, schema.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(database);
    return built;
  }

  void useFreshWorkingFile() {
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
    sqlite3_exec(database, sql.c_str(), PuzzleDatabase::readRowsCallback, &rows, nullptr);
    sqlite3_close(database);
    return rows;
  }

  std::unique_ptr<TestFolders> folders;
  std::string schema;
  std::filesystem::path folder;
  std::string templatePath;
  std::string workingPath;
};
