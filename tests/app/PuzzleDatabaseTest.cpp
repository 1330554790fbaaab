#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "DatabaseFixture.h"
#include "app/PuzzleDatabase.h"

namespace {

const std::string givens =
    "530070000600195000098000060800060003400803001700020006060000280000419005000080079";
const std::string entries(81, '0');
const std::string noMarks(729, '0');
constexpr const char* date = "2026-12-18 20:15:00 +0100";

using Rows = std::vector<std::string>;

class PuzzleDatabaseTest : public DatabaseFixture {};

TEST_F(PuzzleDatabaseTest, TemplateIsCopiedOnlyWhenTheWorkingFileIsMissing) {
  ASSERT_FALSE(std::filesystem::exists(workingPath));
  PuzzleDatabase::copyTemplateIfMissing(templatePath, workingPath);
  const int id = PuzzleDatabase::insertIntoLibrary(givens, date, 3000, 1, -1, false, "");
  EXPECT_GT(id, 0);

  // A changed template never replaces the user's file.
  sqlite3* changed = nullptr;
  ASSERT_EQ(sqlite3_open(templatePath.c_str(), &changed), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(changed, "CREATE TABLE Marker (x);", nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(changed);
  PuzzleDatabase::copyTemplateIfMissing(templatePath, workingPath);
  EXPECT_EQ(PuzzleDatabase::readLibrary(1).size(), 9u);
  EXPECT_TRUE(querySql("SELECT name FROM sqlite_master WHERE name='Marker';").empty());
}

TEST_F(PuzzleDatabaseTest, FailedTemplateCopyLeavesNoFileBehind) {
  const std::string missingTemplate = (folder / "resources" / "Missing.db").string();
  PuzzleDatabase::copyTemplateIfMissing(missingTemplate, workingPath);
  PuzzleDatabase::copyTemplateIfMissing("", workingPath);
  EXPECT_FALSE(std::filesystem::exists(workingPath));
  EXPECT_TRUE(std::filesystem::is_empty(folder / "documents"));

  // Statements before any copy fail without creating an empty database.
  EXPECT_EQ(PuzzleDatabase::insertIntoLibrary(givens, date, 3000, 1, -1, false, ""), -1);
  EXPECT_FALSE(std::filesystem::exists(workingPath));

  // A later launch with the template in place still gets the copy.
  PuzzleDatabase::copyTemplateIfMissing(templatePath, workingPath);
  EXPECT_GT(PuzzleDatabase::insertIntoCache(givens, 2000, 0), 0);
}

TEST_F(PuzzleDatabaseTest, LibraryRowsComeNewestFirstPerDifficulty) {
  useFreshWorkingFile();
  EXPECT_TRUE(PuzzleDatabase::readLibrary(2).empty());

  const int first = PuzzleDatabase::insertIntoLibrary(givens, date, 3800, 2, -1, false, "");
  const int second =
      PuzzleDatabase::insertIntoLibrary(givens, date, 4000, 2, 95, true, "Zeitung Café Müller – ½");
  PuzzleDatabase::insertIntoLibrary(givens, date, 1000, 0, -1, false, "easy one");
  ASSERT_GT(first, 0);
  ASSERT_GT(second, first);

  const Rows rows = PuzzleDatabase::readLibrary(2);
  const Rows expected = {
      std::to_string(second),
      "Zeitung Café Müller – ½",
      givens,
      date,
      "4000",
      "2",
      "95",
      "0",
      "1",
      std::to_string(first),
      "",
      givens,
      date,
      "3800",
      "2",
      "-1",
      "0",
      "0",
  };
  EXPECT_EQ(rows, expected);

  PuzzleDatabase::updateBestTime(first, 123);
  PuzzleDatabase::deleteFromLibrary(second);
  const Rows afterwards = PuzzleDatabase::readLibrary(2);
  ASSERT_EQ(afterwards.size(), 9u);
  EXPECT_EQ(afterwards[0], std::to_string(first));
  EXPECT_EQ(afterwards[6], "123");
}

TEST_F(PuzzleDatabaseTest, TagWithQuotesTravelsAsAParameter) {
  useFreshWorkingFile();
  const std::string tag = "it's'); DROP TABLE StoredPuzzles; --";
  const int id = PuzzleDatabase::insertIntoLibrary(givens, date, 100, 0, -1, false, tag);
  const Rows rows = PuzzleDatabase::readLibrary(0);
  ASSERT_EQ(rows.size(), 9u);
  EXPECT_EQ(rows[0], std::to_string(id));
  EXPECT_EQ(rows[1], tag);
}

TEST_F(PuzzleDatabaseTest, FailedOpenOrInsertGivesNoRowId) {
  // No working file: the open fails and creates nothing.
  std::filesystem::remove(workingPath);
  EXPECT_EQ(PuzzleDatabase::insertIntoLibrary(givens, date, 100, 0, -1, false, ""), -1);
  EXPECT_EQ(PuzzleDatabase::insertIntoCache(givens, 100, 0), -1);
  EXPECT_FALSE(std::filesystem::exists(workingPath));

  // An empty database: the open succeeds and every statement fails, so the
  // connection's last row id (0) must not pass for a new row.
  std::ofstream(workingPath).close();
  ASSERT_TRUE(std::filesystem::exists(workingPath));
  EXPECT_EQ(PuzzleDatabase::insertIntoLibrary(givens, date, 100, 0, -1, false, "tag"), -1);
  EXPECT_EQ(PuzzleDatabase::insertIntoCache(givens, 100, 0), -1);
  EXPECT_TRUE(PuzzleDatabase::readResumeRows().empty());
  EXPECT_TRUE(PuzzleDatabase::readLibrary(0).empty());
  EXPECT_TRUE(PuzzleDatabase::readCache().empty());

  // A working path that cannot be opened at all.
  std::filesystem::remove(workingPath);
  std::filesystem::create_directories(std::filesystem::path(workingPath) / "in-the-way");
  EXPECT_EQ(PuzzleDatabase::insertIntoLibrary(givens, date, 100, 0, -1, false, ""), -1);
  EXPECT_EQ(PuzzleDatabase::insertIntoCache(givens, 100, 0), -1);
  PuzzleDatabase::saveCurrentPuzzle(1, entries, noMarks, date, 5, 0);
  PuzzleDatabase::clearCurrentPuzzle();
  EXPECT_TRUE(PuzzleDatabase::readResumeRows().empty());
}

TEST_F(PuzzleDatabaseTest, ResumeRowJoinsTheLatestSaveToItsLibraryRow) {
  useFreshWorkingFile();
  EXPECT_TRUE(PuzzleDatabase::readResumeRows().empty());
  const int id = PuzzleDatabase::insertIntoLibrary(givens, date, 3300, 1, 210, false, "");
  std::string marks = noMarks;
  marks[(4 * 9 + 7) * 9 + 2] = '1';  // digit 3 in row 4, column 7
  std::string cells = entries;
  cells[2] = '4';
  PuzzleDatabase::saveCurrentPuzzle(id, entries, noMarks, date, 10, 0);
  PuzzleDatabase::saveCurrentPuzzle(id, cells, marks, date, 42, 2);

  const Rows expected = {std::to_string(id), cells, marks, givens, "42", "2", "3300", "210"};
  EXPECT_EQ(PuzzleDatabase::readResumeRows(), expected);

  PuzzleDatabase::clearCurrentPuzzle();
  EXPECT_TRUE(PuzzleDatabase::readResumeRows().empty());

  // A saved game whose library row was deleted, or never made, is not resumed.
  PuzzleDatabase::saveCurrentPuzzle(id, cells, marks, date, 42, 2);
  PuzzleDatabase::deleteFromLibrary(id);
  EXPECT_TRUE(PuzzleDatabase::readResumeRows().empty());
  PuzzleDatabase::saveCurrentPuzzle(-1, cells, marks, date, 42, 2);
  EXPECT_TRUE(PuzzleDatabase::readResumeRows().empty());
}

TEST_F(PuzzleDatabaseTest, DamagedCellTextsCountAsNoRow) {
  useFreshWorkingFile();
  struct Case {
    const char* what;
    std::string fixedCells;
    std::string currentCells;
    std::string pencilMarks;
  };
  const Case cases[] = {
      {"short givens", givens.substr(1), entries, noMarks},
      {"letter in givens", "x" + givens.substr(1), entries, noMarks},
      {"long entries", givens, entries + "0", noMarks},
      {"empty entries", givens, "", noMarks},
      {"short marks", givens, entries, noMarks.substr(9)},
      {"blank in marks", givens, entries, " " + noMarks.substr(1)},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(
        runSql("DELETE FROM StoredPuzzles; DELETE FROM CurrentPuzzle; DELETE FROM PuzzleCache;"),
        SQLITE_OK);
    const int id = PuzzleDatabase::insertIntoLibrary(c.fixedCells, date, 4000, 2, -1, false, "");
    PuzzleDatabase::saveCurrentPuzzle(id, c.currentCells, c.pencilMarks, date, 1, 0);
    PuzzleDatabase::insertIntoCache(c.fixedCells, 4000, 2);
    EXPECT_TRUE(PuzzleDatabase::readResumeRows().empty()) << c.what;
    const size_t expectedRows = c.fixedCells == givens ? 9u : 0u;
    EXPECT_EQ(PuzzleDatabase::readLibrary(2).size(), expectedRows) << c.what;
    EXPECT_EQ(PuzzleDatabase::readCache().size(), expectedRows / 3) << c.what;
  }

  // A damaged row does not hide the sound rows around it.
  ASSERT_EQ(runSql("INSERT INTO PuzzleCache (fixedCells, score, difficulty) VALUES (NULL, 1, 0);"),
            SQLITE_OK);
  const int sound = PuzzleDatabase::insertIntoCache(givens, 1500, 0);
  const Rows cache = PuzzleDatabase::readCache();
  ASSERT_EQ(cache.size(), 6u);
  EXPECT_EQ(cache[3], std::to_string(sound));
}

TEST_F(PuzzleDatabaseTest, CacheRowsRoundTrip) {
  useFreshWorkingFile();
  const int a = PuzzleDatabase::insertIntoCache(givens, 2500, 0);
  const int b = PuzzleDatabase::insertIntoCache(givens, 6100, 3);
  ASSERT_GT(a, 0);
  ASSERT_GT(b, a);
  EXPECT_EQ(PuzzleDatabase::readCache(),
            (Rows{std::to_string(a), givens, "2500", std::to_string(b), givens, "6100"}));
  PuzzleDatabase::deleteFromCache(a);
  EXPECT_EQ(PuzzleDatabase::readCache(), (Rows{std::to_string(b), givens, "6100"}));
  EXPECT_EQ(querySql("SELECT difficulty FROM PuzzleCache;"), (Rows{"3"}));
}

TEST_F(PuzzleDatabaseTest, NullColumnsReadAsEmptyText) {
  useFreshWorkingFile();
  ASSERT_EQ(runSql("INSERT INTO PuzzleCache (fixedCells, score) VALUES (NULL, NULL);"), SQLITE_OK);
  EXPECT_EQ(querySql("SELECT fixedCells, score, difficulty FROM PuzzleCache;"), (Rows{"", "", ""}));
}

TEST_F(PuzzleDatabaseTest, WriterWaitsForAnotherConnectionsLock) {
  useFreshWorkingFile();
  const int id = PuzzleDatabase::insertIntoLibrary(givens, date, 3000, 1, -1, false, "");

  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(workingPath.c_str(), &holder), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK);
  std::thread saver([&] { PuzzleDatabase::saveCurrentPuzzle(id, entries, noMarks, date, 7, 0); });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(sqlite3_exec(holder, "COMMIT;", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(holder);
  saver.join();

  const Rows row = PuzzleDatabase::readResumeRows();
  ASSERT_EQ(row.size(), 8u);
  EXPECT_EQ(row[4], "7");
}

}  // namespace
