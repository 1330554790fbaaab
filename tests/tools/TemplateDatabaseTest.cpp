// The template "StoredPuzzles.db" of the build tree: its tables, and how the program's
// statements behave on it. Every test works on a fresh copy of the template.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// The build must define VELMORA_RESOURCE_BUILD_DIR as a string. The tests read this path only to
// copy from it, so their writes never reach the template itself.
const std::filesystem::path kTemplate =
    std::filesystem::path(VELMORA_RESOURCE_BUILD_DIR) / "StoredPuzzles.db";

// One character for each cell of a 9 by 9 grid. Tests that must tell two boards apart change the
// last character.
const std::string kFixedCells(81, '0');
// 729 is 81 times 9, nine marks for each cell.
const std::string kPencilMarks(729, '0');
const std::string kDate = "2026-12-18 20:05:00 +0000";

// The tests read the result by position: 0 storedPuzzleId, 1 currentCells, 2 pencilMarks, 4
// timePlayedSoFar, 6 score, 7 bestTime. The inner join gives no row when the saved game's puzzle
// is gone, which the tests use as "nothing to resume".
const char* kResumeQuery =
    "SELECT cp.storedPuzzleId, cp.currentCells, cp.pencilMarks, sp.fixedCells, cp.timePlayedSoFar, "
    "cp.hintsUsed, sp.score, sp.bestTime FROM CurrentPuzzle cp INNER JOIN StoredPuzzles sp ON "
    "cp.storedPuzzleId=sp.uniqueId;";

// The values are pasted into the SQL text, so fixedCells must not contain a single quote; the
// tests pass digits only. uniqueId, tag and numTimesSolved are left out so that the table fills
// them itself.
std::string libraryInsert(const std::string& fixedCells, int score, int difficulty) {
  return "INSERT INTO StoredPuzzles (fixedCells, dateAdded, score, difficulty, bestTime, "
         "capturedFromPhoto) "
         "VALUES ('" +
         fixedCells + "','" + kDate + "'," + std::to_string(score) + "," +
         std::to_string(difficulty) + ",-1,0);";
}

// A plain INSERT with no conflict clause: what happens to an earlier save is decided by the table,
// not by this statement. Here too currentCells must be free of quotes.
std::string gameSave(int storedPuzzleId, const std::string& currentCells, int seconds) {
  return "INSERT INTO CurrentPuzzle (storedPuzzleId, currentCells, pencilMarks, lastPlayed, "
         "timePlayedSoFar, "
         "hintsUsed) VALUES (" +
         std::to_string(storedPuzzleId) + ",'" + currentCells + "','" + kPencilMarks + "','" +
         kDate + "'," + std::to_string(seconds) + ",0);";
}

class TemplateDatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A failed ASSERT in SetUp keeps the test body from running, so a missing template is reported
    // once instead of as a series of SQL errors.
    ASSERT_TRUE(std::filesystem::exists(kTemplate)) << "the build has not made " << kTemplate;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The test name and the process id go into the file name, so tests running in parallel
    // processes do not write to one another's copy.
    copy_ =
        std::filesystem::temp_directory_path() / (std::string("velmora-template-") + info->name() +
                                                  "-" + std::to_string(::getpid()) + ".db");
    // Process ids come round again, so a copy left behind by a killed run may already have this
    // name; it is overwritten rather than treated as an error.
    std::filesystem::copy_file(kTemplate, copy_, std::filesystem::copy_options::overwrite_existing);
    // sqlite3_open would create a missing file as an empty database, so the copy has to be in
    // place first.
    ASSERT_EQ(sqlite3_open(copy_.c_str(), &database_), SQLITE_OK);
  }

  void TearDown() override {
    // Close before removing the file. sqlite3_close accepts null, so this also works when SetUp
    // stopped before opening. Statements must be finalized by then, or the connection stays open.
    sqlite3_close(database_);
    std::filesystem::remove(copy_);
  }

  // ASSERT leaves only this helper: the calling test goes on after a failed statement, though it
  // is marked as failed.
  void run(const std::string& sql) {
    char* error = nullptr;
    ASSERT_EQ(sqlite3_exec(database_, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << sql << ": " << (error != nullptr ? error : "");
  }

  // Rows as flat strings, NULL as "<null>" so that it can be told from "".
  std::vector<std::string> query(const std::string& sql) {
    std::vector<std::string> values;
    // sqlite3_exec takes a plain C function pointer, so the lambda captures nothing and reaches
    // the list through the context argument.
    auto collect = [](void* context, int count, char** columns, char**) {
      auto* list = static_cast<std::vector<std::string>*>(context);
      for (int i = 0; i < count; ++i) {
        list->push_back(columns[i] != nullptr ? columns[i] : "<null>");
      }
      // Any other value would make sqlite3_exec stop and report SQLITE_ABORT.
      return 0;
    };
    char* error = nullptr;
    // EXPECT, because ASSERT can only be used in a function returning void. After an error the
    // caller gets the rows collected up to then.
    EXPECT_EQ(sqlite3_exec(database_, sql.c_str(), collect, &values, &error), SQLITE_OK)
        << sql << ": " << (error != nullptr ? error : "");
    sqlite3_free(error);
    return values;
  }

  sqlite3* database_ = nullptr;
  std::filesystem::path copy_;
};

TEST_F(TemplateDatabaseTest, HoldsTheThreeTablesWithTheirColumnsAndNoRows) {
  struct Table {
    const char* name;
    std::vector<std::string> columns;
  };
  const Table tables[] = {
      {"StoredPuzzles",
       {"uniqueId", "tag", "fixedCells", "dateAdded", "score", "difficulty", "bestTime",
        "numTimesSolved", "capturedFromPhoto"}},
      {"CurrentPuzzle",
       {"storedPuzzleId", "currentCells", "pencilMarks", "lastPlayed", "timePlayedSoFar",
        "hintsUsed"}},
      {"PuzzleCache", {"uniqueId", "fixedCells", "score", "difficulty"}},
  };
  for (const Table& table : tables) {
    std::vector<std::string> columns;
    const std::vector<std::string> info =
        query(std::string("PRAGMA table_info(") + table.name + ");");
    // Each column takes six values in the flat list, so the names sit at 1, 7, 13 and so on:
    // PuzzleCache, with four columns, gives 24 values and names at 1, 7, 13 and 19.
    for (size_t i = 1; i < info.size(); i += 6) {  // cid, name, type, notnull, default, pk
      columns.push_back(info[i]);
    }
    // Comparing the vectors checks the order of the columns as well as their names.
    EXPECT_EQ(columns, table.columns) << table.name;
    EXPECT_EQ(query(std::string("SELECT count(*) FROM ") + table.name + ";"),
              std::vector<std::string>{"0"})
        << table.name;
  }
}

TEST_F(TemplateDatabaseTest, EveryStatementOfTheProgramPrepares) {
  // Preparing compiles a statement against the schema without running it, so the ids need not
  // exist and the parameters stay unbound. A renamed table or column makes it fail.
  const std::string statements[] = {
      kResumeQuery,
      "DELETE FROM CurrentPuzzle;",
      libraryInsert(kFixedCells, 3000, 1),
      "UPDATE StoredPuzzles SET tag=? WHERE uniqueId=?;",
      "UPDATE StoredPuzzles SET bestTime=? WHERE uniqueId=?;",
      gameSave(1, kFixedCells, 10),
      "SELECT uniqueId, tag, fixedCells, dateAdded, score, difficulty, bestTime, numTimesSolved, "
      "capturedFromPhoto "
      "FROM StoredPuzzles WHERE difficulty=2 ORDER BY uniqueId DESC;",
      "DELETE FROM StoredPuzzles WHERE uniqueId=1;",
      "SELECT uniqueId, fixedCells, score FROM PuzzleCache",
      "INSERT INTO PuzzleCache (fixedCells, score, difficulty) VALUES ('" + kFixedCells +
          "', 2500, 0);",
      "DELETE FROM PuzzleCache WHERE uniqueId=1;",
  };
  for (const std::string& sql : statements) {
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(database_, sql.c_str(), -1, &statement, nullptr), SQLITE_OK)
        << sql << ": " << sqlite3_errmsg(database_);
    // A failed prepare leaves the pointer null, which sqlite3_finalize ignores.
    sqlite3_finalize(statement);
  }
}

TEST_F(TemplateDatabaseTest, LibraryInsertTakesTheRowIdAndTheDefaults) {
  run(libraryInsert(kFixedCells, 3000, 1));
  run(libraryInsert(kFixedCells, 6000, 3));
  // Read straight after the second insert. With newest first, the query should give this id and
  // then the one before it, so the ids must be consecutive. The null tag and the zero count come
  // from the table, the -1 from the insert.
  const sqlite3_int64 lastId = sqlite3_last_insert_rowid(database_);
  EXPECT_EQ(query("SELECT uniqueId, tag, numTimesSolved, bestTime FROM StoredPuzzles ORDER BY "
                  "uniqueId DESC;"),
            (std::vector<std::string>{std::to_string(lastId), "<null>", "0", "-1",
                                      std::to_string(lastId - 1), "<null>", "0", "-1"}));

  run("INSERT INTO PuzzleCache (fixedCells, score, difficulty) VALUES ('" + kFixedCells +
      "', 2500, 0);");
  // The last row id belongs to the connection, not to a table, so it has to be read after the
  // PuzzleCache insert. It matches uniqueId only if that column is the table's row id.
  const sqlite3_int64 cacheId = sqlite3_last_insert_rowid(database_);
  EXPECT_EQ(query("SELECT uniqueId FROM PuzzleCache;"),
            std::vector<std::string>{std::to_string(cacheId)});
}

TEST_F(TemplateDatabaseTest, TagTravelsWholeAsABoundParameter) {
  run(libraryInsert(kFixedCells, 3000, 1));
  const sqlite3_int64 id = sqlite3_last_insert_rowid(database_);
  // Both kinds of quote, a non-ASCII letter, a semicolon and a comment mark: pasted into the SQL
  // text, the single quote alone would end the string early.
  const std::string tag = "Zeitung Mär'z \"Rätsel\" ; DROP TABLE StoredPuzzles; --";
  sqlite3_stmt* statement = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(database_, "UPDATE StoredPuzzles SET tag=? WHERE uniqueId=?;", -1,
                               &statement, nullptr),
            SQLITE_OK);
  // Parameters count from 1, and the length is in bytes, not letters. SQLITE_TRANSIENT makes
  // SQLite take its own copy of the text.
  sqlite3_bind_text(statement, 1, tag.c_str(), static_cast<int>(tag.size()), SQLITE_TRANSIENT);
  sqlite3_bind_int(statement, 2, static_cast<int>(id));
  // SQLITE_DONE says only that the update ran, even if it matched no row; the query below shows
  // that the tag was stored.
  EXPECT_EQ(sqlite3_step(statement), SQLITE_DONE);
  sqlite3_finalize(statement);
  EXPECT_EQ(query("SELECT tag FROM StoredPuzzles;"), std::vector<std::string>{tag});
}

TEST_F(TemplateDatabaseTest, ALaterGameSaveReplacesTheEarlierOneOfTheSamePuzzle) {
  run(libraryInsert(kFixedCells, 3000, 1));
  const int id = static_cast<int>(sqlite3_last_insert_rowid(database_));
  const std::string firstCells = std::string(80, '0') + "1";
  const std::string laterCells = std::string(80, '0') + "2";

  run(gameSave(id, firstCells, 30));
  // The table has to resolve this second insert by dropping the first row; otherwise it would fail
  // or leave two rows.
  run(gameSave(id, laterCells, 45));  // saved again at closing, without a clear
  EXPECT_EQ(query("SELECT count(*) FROM CurrentPuzzle;"), std::vector<std::string>{"1"});
  const std::vector<std::string> resume = query(kResumeQuery);
  // One row of eight columns. ASSERT, because the indexing below would run past the end of a
  // shorter list.
  ASSERT_EQ(resume.size(), 8u);
  EXPECT_EQ(resume[0], std::to_string(id));
  EXPECT_EQ(resume[1], laterCells);
  EXPECT_EQ(resume[2], kPencilMarks);
  EXPECT_EQ(resume[4], "45");
  EXPECT_EQ(resume[6], "3000");
  EXPECT_EQ(resume[7], "-1");

  run("DELETE FROM CurrentPuzzle;");
  EXPECT_TRUE(query(kResumeQuery).empty());
}

TEST_F(TemplateDatabaseTest, ASavedGameOfADeletedPuzzleNeverJoinsALaterPuzzle) {
  run(libraryInsert(kFixedCells, 3000, 1));
  const int deletedId = static_cast<int>(sqlite3_last_insert_rowid(database_));
  run(gameSave(deletedId, kFixedCells, 30));
  // Only the puzzle is deleted here. The join comes back empty whether or not the saved game's row
  // is still there.
  run("DELETE FROM StoredPuzzles WHERE uniqueId=" + std::to_string(deletedId) + ";");
  EXPECT_TRUE(query(kResumeQuery).empty());

  run(libraryInsert(std::string(80, '0') + "9", 4000, 2));
  // An ordinary row id is the largest one in use plus one, so in the emptied table the new puzzle
  // would get the deleted id again and the old save would join it. The table must not reuse ids,
  // as AUTOINCREMENT ensures.
  EXPECT_NE(sqlite3_last_insert_rowid(database_), deletedId);
  EXPECT_TRUE(query(kResumeQuery).empty());
}

}  // namespace
