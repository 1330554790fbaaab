/*
 * Runs the puzzle database's static calls against real SQLite files and checks what they return,
 * log and leave on disk. The fixture supplies a template file, the path of a working file and raw
 * SQL access, so a test can prepare or inspect tables without going through the code under test.
 * Most tests start from a fresh working file, write through the insert and save calls and read the
 * rows back as one flat list of texts, indexed by the row enums. The later ones break something
 * first, such as a table, a page, a lock or the file itself, and check that earlier data survives
 * and that the failure is reported.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "DatabaseFixture.h"
#include "app/PuzzleDatabase.h"

namespace {

const std::string givens =
    "530070000600195000098000060800060003400803001700020006060000280000419005000080079";
// The texts the tables store for a game: 81 cells in row order with '0' for empty, and 81 * 9 =
// 729 marks, nine for each cell, with '0' for off.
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
  // The template is changed through a connection of its own. The Marker table then tells a second
  // copy of the template from the user's file, which never had it.
  ASSERT_EQ(sqlite3_open(templatePath.c_str(), &changed), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(changed, "CREATE TABLE Marker (x);", nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(changed);
  PuzzleDatabase::copyTemplateIfMissing(templatePath, workingPath);
  // The row inserted before the second call is still there. A copy over the working file would
  // have brought an empty library along with the Marker table.
  EXPECT_EQ(PuzzleDatabase::readLibrary(1).size(), size_t{LibraryRow::count});
  EXPECT_TRUE(querySql("SELECT name FROM sqlite_master WHERE name='Marker';").empty());
}

TEST_F(PuzzleDatabaseTest, FailedTemplateCopyLeavesNoFileBehind) {
  const std::string missingTemplate = (folder / "resources" / "Missing.db").string();
  // Two ways to fail: a path with no file behind it, and no path at all.
  PuzzleDatabase::copyTemplateIfMissing(missingTemplate, workingPath);
  PuzzleDatabase::copyTemplateIfMissing("", workingPath);
  EXPECT_FALSE(std::filesystem::exists(workingPath));
  // The whole folder is checked and not just the working path, so a temporary file left by the
  // failed copy would be noticed too.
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

  // Two rows of difficulty 2 and, last, one of difficulty 0. The query for 2 must leave the last
  // one out although it is the newest.
  const int first = PuzzleDatabase::insertIntoLibrary(givens, date, 3800, 2, -1, false, "");
  const int second =
      PuzzleDatabase::insertIntoLibrary(givens, date, 4000, 2, 95, true, "Zeitung Café Müller – ½");
  PuzzleDatabase::insertIntoLibrary(givens, date, 1000, 0, -1, false, "easy one");
  ASSERT_GT(first, 0);
  ASSERT_GT(second, first);

  const Rows rows = PuzzleDatabase::readLibrary(2);
  // Both rows in one list, nine texts each: the newer row takes indices 0 to 8 and the older one 9
  // to 17.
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
  ASSERT_EQ(afterwards.size(), size_t{LibraryRow::count});
  EXPECT_EQ(afterwards[LibraryRow::uniqueId], std::to_string(first));
  EXPECT_EQ(afterwards[LibraryRow::bestTime], "123");
}

TEST_F(PuzzleDatabaseTest, TagWithQuotesTravelsAsAParameter) {
  useFreshWorkingFile();
  // Pasted into the SQL text, the quote would end the string and the rest would run as a statement
  // that drops the table. Bound as a parameter, it comes back character for character.
  const std::string tag = "it's'); DROP TABLE StoredPuzzles; --";
  const int id = PuzzleDatabase::insertIntoLibrary(givens, date, 100, 0, -1, false, tag);
  const Rows rows = PuzzleDatabase::readLibrary(0);
  ASSERT_EQ(rows.size(), size_t{LibraryRow::count});
  EXPECT_EQ(rows[LibraryRow::uniqueId], std::to_string(id));
  EXPECT_EQ(rows[LibraryRow::tag], tag);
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
  // A folder with something in it stands where the file should be, so SQLite cannot open the path.
  std::filesystem::create_directories(std::filesystem::path(workingPath) / "in-the-way");
  EXPECT_EQ(PuzzleDatabase::insertIntoLibrary(givens, date, 100, 0, -1, false, ""), -1);
  EXPECT_EQ(PuzzleDatabase::insertIntoCache(givens, 100, 0), -1);
  // These two calls return nothing, so the check is that they come back normally when the file
  // cannot be opened.
  PuzzleDatabase::saveCurrentPuzzle(1, entries, noMarks, date, 5, 0);
  PuzzleDatabase::clearCurrentPuzzle();
  EXPECT_TRUE(PuzzleDatabase::readResumeRows().empty());
}

TEST_F(PuzzleDatabaseTest, ResumeRowJoinsTheLatestSaveToItsLibraryRow) {
  useFreshWorkingFile();
  EXPECT_TRUE(PuzzleDatabase::readResumeRows().empty());
  const int id = PuzzleDatabase::insertIntoLibrary(givens, date, 3300, 1, 210, false, "");
  std::string marks = noMarks;
  // Nine marks for each cell, digit d at offset d - 1. Row 4, column 7 is cell 4 * 9 + 7 = 43, and
  // digit 3 lies at 43 * 9 + 2 = 389.
  marks[(4 * 9 + 7) * 9 + 2] = '1';  // digit 3 in row 4, column 7
  std::string cells = entries;
  cells[2] = '4';
  // Saving adds a row and does not replace the one before, so the reader has to pick the latest:
  // 42 seconds and 2 hints, not 10 and 0.
  PuzzleDatabase::saveCurrentPuzzle(id, entries, noMarks, date, 10, 0);
  PuzzleDatabase::saveCurrentPuzzle(id, cells, marks, date, 42, 2);

  // The first three texts and the time and hints come from the save. The givens, score and best
  // time come from the library row that the id points to.
  const Rows expected = {std::to_string(id), cells, marks, givens, "42", "2", "3300", "210"};
  EXPECT_EQ(PuzzleDatabase::readResumeRows(), expected);

  PuzzleDatabase::clearCurrentPuzzle();
  EXPECT_TRUE(PuzzleDatabase::readResumeRows().empty());

  // A saved game whose library row was deleted, or never made, is not resumed.
  PuzzleDatabase::saveCurrentPuzzle(id, cells, marks, date, 42, 2);
  PuzzleDatabase::deleteFromLibrary(id);
  EXPECT_TRUE(PuzzleDatabase::readResumeRows().empty());
  // The id -1 is what a failed library insert returns. No library row can match it, so the join
  // finds nothing.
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
  // Each case damages one text and keeps the others sound. Dropping the first character leaves 80
  // givens, dropping nine leaves 720 marks, and one character more makes 82 entries or 730 marks.
  const Case cases[] = {
      {"short givens", givens.substr(1), entries, noMarks},
      {"letter in givens", "x" + givens.substr(1), entries, noMarks},
      {"long entries", givens, entries + "0", noMarks},
      {"empty entries", givens, "", noMarks},
      {"short marks", givens, entries, noMarks.substr(9)},
      {"long marks", givens, entries, noMarks + "1"},
  };
  for (const Case& c : cases) {
    // The cases share one working file, so rows from the case before have to go or they would be
    // counted here.
    ASSERT_EQ(
        runSql("DELETE FROM StoredPuzzles; DELETE FROM CurrentPuzzle; DELETE FROM PuzzleCache;"),
        SQLITE_OK);
    const int id = PuzzleDatabase::insertIntoLibrary(c.fixedCells, date, 4000, 2, -1, false, "");
    PuzzleDatabase::saveCurrentPuzzle(id, c.currentCells, c.pencilMarks, date, 1, 0);
    PuzzleDatabase::insertIntoCache(c.fixedCells, 4000, 2);
    EXPECT_TRUE(PuzzleDatabase::readResumeRows().empty()) << c.what;
    // The library and the cache read only the givens. Damaged entries or marks make the saved game
    // unreadable but must leave one library row and one cache row.
    const size_t expectedRows = c.fixedCells == givens ? 1 : 0;
    EXPECT_EQ(PuzzleDatabase::readLibrary(2).size(), expectedRows * LibraryRow::count) << c.what;
    EXPECT_EQ(PuzzleDatabase::readCache().size(), expectedRows * CacheRow::count) << c.what;
  }

  // A damaged row does not hide the sound rows around it.
  ASSERT_EQ(runSql("INSERT INTO PuzzleCache (fixedCells, score, difficulty) VALUES (NULL, 1, 0);"),
            SQLITE_OK);
  const int sound = PuzzleDatabase::insertIntoCache(givens, 1500, 0);
  // The last case had sound givens, so its cache row is still there. With the NULL row skipped,
  // two rows of three texts remain, and the id of the row just inserted is at index 3 + 0.
  const Rows cache = PuzzleDatabase::readCache();
  ASSERT_EQ(cache.size(), 2u * CacheRow::count);
  EXPECT_EQ(cache[CacheRow::count + CacheRow::uniqueId], std::to_string(sound));
}

TEST_F(PuzzleDatabaseTest, StrayCharactersInASavedGameKeepItsRow) {
  useFreshWorkingFile();
  const int id = PuzzleDatabase::insertIntoLibrary(givens, date, 3300, 1, -1, false, "");
  std::string cells = entries;
  // One character is replaced and the length kept. For a saved game only the length decides
  // whether the row counts, while a letter in the givens rejects it.
  cells[2] = 'x';
  std::string marks = noMarks;
  marks[5] = ' ';
  PuzzleDatabase::saveCurrentPuzzle(id, cells, marks, date, 42, 2);
  // The game screen reads them as an empty cell and a mark that is off.
  const Rows expected = {std::to_string(id), cells, marks, givens, "42", "2", "3300", "-1"};
  EXPECT_EQ(PuzzleDatabase::readResumeRows(), expected);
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
  // The difficulty is not among the three texts readCache returns for a row, so it is checked by a
  // query of its own.
  EXPECT_EQ(querySql("SELECT difficulty FROM PuzzleCache;"), (Rows{"3"}));
}

TEST_F(PuzzleDatabaseTest, NullColumnsReadAsEmptyText) {
  useFreshWorkingFile();
  // The difficulty is left out and so is NULL as well. SQLite hands a NULL column over as a null
  // pointer, from which a std::string must not be built, so the reader has to turn it into empty
  // text.
  ASSERT_EQ(runSql("INSERT INTO PuzzleCache (fixedCells, score) VALUES (NULL, NULL);"), SQLITE_OK);
  EXPECT_EQ(querySql("SELECT fixedCells, score, difficulty FROM PuzzleCache;"), (Rows{"", "", ""}));
}

// The bytes of a file, and a file of given bytes.
std::string fileBytes(const std::string& path) {
  // Binary mode keeps each byte as it is on disk, which the comparisons of whole database files
  // need.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const std::string& path, const std::string& bytes) {
  // The temporary stream is closed at the end of this statement, so the bytes have been handed to
  // the file before the next line opens it.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

TEST_F(PuzzleDatabaseTest, FailedStatementsLeaveOneLogLineWithSQLitesMessage) {
  struct Case {
    const char* what;
    const char* setup;  // SQL run on a fresh working file; nullptr: no working file at all
    std::function<void()> operation;
    const char* expected;
  };
  // The file still opens, but a statement naming one of these tables fails as soon as SQLite
  // compiles it.
  const char* noTables =
      "DROP TABLE StoredPuzzles; DROP TABLE CurrentPuzzle; DROP TABLE PuzzleCache;";
  // With the table present the update compiles, and the trigger stops it only when it runs. That
  // reaches the failure of the step, which a missing table cannot.
  const char* refuseUpdates =
      "CREATE TRIGGER refuse BEFORE UPDATE ON StoredPuzzles BEGIN SELECT RAISE(ABORT, 'refused'); "
      "END;";
  const Case cases[] = {
      {"open", nullptr, [] { PuzzleDatabase::saveCurrentPuzzle(1, entries, noMarks, date, 5, 0); },
       "cannot open the database"},
      {"exec of the game save", noTables,
       [] { PuzzleDatabase::saveCurrentPuzzle(1, entries, noMarks, date, 5, 0); },
       "the game save failed: no such table: CurrentPuzzle"},
      {"exec of the game clear", noTables, [] { PuzzleDatabase::clearCurrentPuzzle(); },
       "the game clear failed: no such table: CurrentPuzzle"},
      {"exec of a query", noTables, [] { PuzzleDatabase::readLibrary(0); },
       "the library query failed: no such table: StoredPuzzles"},
      {"exec of the cache delete", noTables, [] { PuzzleDatabase::deleteFromCache(1); },
       "the cache delete failed: no such table: PuzzleCache"},
      {"prepare", noTables, [] { PuzzleDatabase::updateBestTime(1, 50); },
       "the best-time update failed: no such table: StoredPuzzles"},
      {"step", refuseUpdates,
       [] {
         const int id = PuzzleDatabase::insertIntoLibrary(givens, date, 100, 0, -1, false, "");
         PuzzleDatabase::updateBestTime(id, 50);
       },
       "the best-time update failed: refused"},
      {"step of the tag update", refuseUpdates,
       [] {
         // The tag is stored by an update after the insert. The refused update loses the tag but
         // not the row, so the call still gives a valid id.
         EXPECT_GT(PuzzleDatabase::insertIntoLibrary(givens, date, 100, 0, -1, false, "t"), 0);
       },
       "the tag update failed: refused"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(workingPath);
    if (c.setup != nullptr) {
      useFreshWorkingFile();
      ASSERT_EQ(runSql(c.setup), SQLITE_OK) << c.what;
    }
    // Starts after the setup, so only lines of the operation itself are counted, and ends with
    // each turn of the loop.
    LogCapture log;
    c.operation();
    // Exactly one line: a failure must be neither silent nor reported a second time by a caller
    // further up.
    EXPECT_EQ(log.lines.size(), 1u) << c.what << ": " << ::testing::PrintToString(log.lines);
    EXPECT_EQ(log.countContaining(c.expected), 1u)
        << c.what << ": " << ::testing::PrintToString(log.lines);
  }

  // Statements that succeed say nothing.
  useFreshWorkingFile();
  LogCapture log;
  const int id = PuzzleDatabase::insertIntoLibrary(givens, date, 100, 0, -1, false, "tag");
  PuzzleDatabase::updateBestTime(id, 20);
  EXPECT_TRUE(PuzzleDatabase::replaceCurrentPuzzle(id, entries, noMarks, date, 5, 0));
  PuzzleDatabase::readResumeRows();
  EXPECT_TRUE(PuzzleDatabase::deleteFromLibrary(id));
  EXPECT_TRUE(log.lines.empty()) << ::testing::PrintToString(log.lines);
}

TEST_F(PuzzleDatabaseTest, ReplaceCurrentPuzzleStoresOnlyTheNewGame) {
  useFreshWorkingFile();
  const int earlier = PuzzleDatabase::insertIntoLibrary(givens, date, 3300, 1, -1, false, "");
  const int later = PuzzleDatabase::insertIntoLibrary(givens, date, 4000, 2, 300, false, "");
  PuzzleDatabase::saveCurrentPuzzle(earlier, entries, noMarks, date, 10, 0);

  std::string cells = entries;
  cells[ResumeRow::count] = '7';
  ASSERT_TRUE(PuzzleDatabase::replaceCurrentPuzzle(later, cells, noMarks, date, 99, 3));
  const Rows expected = {std::to_string(later), cells, noMarks, givens, "99", "3", "4000", "300"};
  EXPECT_EQ(PuzzleDatabase::readResumeRows(), expected);
  // Counted in the table itself, because the reader returns only the latest save and would hide an
  // older row left behind.
  EXPECT_EQ(querySql("SELECT count(*) FROM CurrentPuzzle;"), (Rows{"1"}));
}

TEST_F(PuzzleDatabaseTest, FailedReplaceKeepsThePreviousSavedGame) {
  enum class Failure { insertRefused, lockedByAnotherConnection, noWorkingFile };
  struct Case {
    const char* what;
    Failure failure;
    const char* expected;
  };
  // The failures come at different depths: in the middle of the replacement, at its start, and
  // before there is any connection.
  const Case cases[] = {
      // The clear has run when the save fails: only the transaction keeps the old row.
      {"the save is refused", Failure::insertRefused, "the game save failed: refused"},
      {"another connection holds the file", Failure::lockedByAnotherConnection,
       "the game replace failed: database is locked"},
      {"no working file", Failure::noWorkingFile, "cannot open the database"},
  };
  for (const Case& c : cases) {
    // A new file for each case also removes the trigger that an earlier case left in the tables.
    useFreshWorkingFile();
    const int id = PuzzleDatabase::insertIntoLibrary(givens, date, 3300, 1, -1, false, "");
    PuzzleDatabase::saveCurrentPuzzle(id, entries, noMarks, date, 10, 0);
    const Rows saved = PuzzleDatabase::readResumeRows();
    ASSERT_EQ(saved.size(), size_t{ResumeRow::count}) << c.what;

    sqlite3* holder = nullptr;
    const std::string movedPath = workingPath + ".moved";
    switch (c.failure) {
      case Failure::insertRefused:
        // The trigger guards inserts only. The delete that empties the table goes through and the
        // insert after it is aborted, so the old row comes back only if both are rolled back
        // together.
        ASSERT_EQ(runSql("CREATE TRIGGER refuse BEFORE INSERT ON CurrentPuzzle BEGIN "
                         "SELECT RAISE(ABORT, 'refused'); END;"),
                  SQLITE_OK);
        break;
      case Failure::lockedByAnotherConnection:
        ASSERT_EQ(sqlite3_open(workingPath.c_str(), &holder), SQLITE_OK);
        // An exclusive transaction on a second connection keeps the replacement from getting its
        // lock, so it gives up before it has changed anything.
        ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK);
        break;
      case Failure::noWorkingFile:
        // Moved away and not deleted, so it can be put back below and read to show that the saved
        // game is still in it.
        std::filesystem::rename(workingPath, movedPath);
        break;
    }
    LogCapture log;
    EXPECT_FALSE(
        PuzzleDatabase::replaceCurrentPuzzle(id, "1" + entries.substr(1), noMarks, date, 20, 1))
        << c.what;
    EXPECT_EQ(log.countContaining(c.expected), 1u)
        << c.what << ": " << ::testing::PrintToString(log.lines);
    // The lock has to go before the rows are read, or the reader would be held up by it as well.
    if (holder != nullptr) {
      sqlite3_exec(holder, "ROLLBACK;", nullptr, nullptr, nullptr);
      sqlite3_close(holder);
    }
    if (c.failure == Failure::noWorkingFile) std::filesystem::rename(movedPath, workingPath);
    EXPECT_EQ(PuzzleDatabase::readResumeRows(), saved) << c.what;
  }
}

// The answer tells whether the delete ran without an error, not whether it removed a row. Deleting
// a row that is gone already therefore counts as a success, and only a missing table or file gives
// false.
TEST_F(PuzzleDatabaseTest, LibraryDeleteAnswersWhetherItReachedTheDatabase) {
  struct Case {
    const char* what;
    const char* setup;  // nullptr: no working file
    bool rowThere;
    bool reached;
  };
  const Case cases[] = {
      {"the row is there", "", true, true},
      {"the row is gone already", "", false, true},
      {"the table is missing", "DROP TABLE StoredPuzzles;", false, false},
      {"no working file", nullptr, false, false},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(workingPath);
    // An id that no row of a fresh file has; it stays in use in the cases that insert nothing.
    int id = 12345;
    if (c.setup != nullptr) {
      useFreshWorkingFile();
      if (c.rowThere) id = PuzzleDatabase::insertIntoLibrary(givens, date, 100, 0, -1, false, "");
      ASSERT_EQ(runSql(c.setup), SQLITE_OK) << c.what;
    }
    EXPECT_EQ(PuzzleDatabase::deleteFromLibrary(id), c.reached) << c.what;
    if (c.reached) {
      EXPECT_TRUE(PuzzleDatabase::readLibrary(0).empty()) << c.what;
    }
  }
}

TEST_F(PuzzleDatabaseTest, StaleTemporaryCopiesGoBeforeTheCopy) {
  struct Case {
    const char* what;
    bool workingFileThere;
  };
  for (const Case& c : {Case{"first launch after the killed copy", false},
                        Case{"working file already there", true}}) {
    std::filesystem::remove(workingPath);
    if (c.workingFileThere) useFreshWorkingFile();
    // The kind of name an interrupted copy leaves: the working file's own name, ".copying-" and a
    // number.
    const std::string stale = workingPath + ".copying-4242";
    writeBytes(stale, "half a template");
    writeBytes(workingPath + ".copying-1", "");
    // The same ending after another file's name. The clean-up must match the whole beginning of
    // the name, so this one has to stay.
    const std::string unrelated = (folder / "documents" / "Notes.db.copying-1").string();
    writeBytes(unrelated, "not ours");

    PuzzleDatabase::copyTemplateIfMissing(templatePath, workingPath);
    EXPECT_EQ(documentNames(), (Rows{"Notes.db.copying-1", PuzzleDatabase::fileName})) << c.what;
    // A usable table shows that the working file is a complete one and not the half-written copy
    // under a new name.
    EXPECT_GT(PuzzleDatabase::insertIntoCache(givens, 100, 0), 0) << c.what;
    std::filesystem::remove(unrelated);
  }
}

TEST_F(PuzzleDatabaseTest, DamagedWorkingFileIsSetAsideAndReplacedByTheTemplate) {
  // A sound file with a library row; its second page is the first table's root.
  useFreshWorkingFile();
  ASSERT_GT(PuzzleDatabase::insertIntoLibrary(givens, date, 100, 0, -1, false, "mine"), 0);
  const std::string sound = fileBytes(workingPath);
  const size_t pageSize = 4096;
  ASSERT_GE(sound.size(), 2 * pageSize);
  std::string brokenPage = sound;
  // Overwrites the second page only, bytes 4096 to 8191. The first page with the file header stays
  // whole, so the file still looks like a database and the fault shows only when the tables are
  // read.
  std::fill(brokenPage.begin() + pageSize, brokenPage.begin() + 2 * pageSize, '\xA5');
  // A sound database changed by `sql`.
  auto changed = [&](const std::string& sql) {
    writeBytes(workingPath, sound);
    EXPECT_EQ(runSql(sql), SQLITE_OK) << sql;
    return fileBytes(workingPath);
  };
  const std::string noTables = changed(
      "DROP TABLE StoredPuzzles; DROP TABLE CurrentPuzzle; DROP TABLE PuzzleCache; VACUUM;");
  const std::string withoutCurrentPuzzle = changed("DROP TABLE CurrentPuzzle;");
  const std::string withoutAColumn = changed("ALTER TABLE PuzzleCache DROP COLUMN score;");
  const std::string withMore =
      changed("CREATE TABLE Notes (text); ALTER TABLE StoredPuzzles ADD COLUMN rating INTEGER;");

  struct Case {
    const char* what;
    std::string bytes;
    bool damaged;
    const char* reason = "";
  };
  // What counts is whether the tables and columns the code reads can be read. Anything missing
  // makes a file damaged, while extra tables and columns do not.
  const Case cases[] = {
      {"not a database", std::string(8192, 'x'), true},
      {"a malformed page", brokenPage, true},
      {"an empty file", "", true, "no such table"},
      {"a database without tables", noTables, true, "no such table"},
      {"a database without CurrentPuzzle", withoutCurrentPuzzle, true,
       "no such table: CurrentPuzzle"},
      {"a table without a column the cache reads", withoutAColumn, true, "no such column: score"},
      {"a sound file", sound, false},
      {"a sound file with more tables and columns", withMore, false},
  };
  for (const Case& c : cases) {
    // Clears the whole folder, since the files set aside by the case before would be counted in
    // this one.
    for (const auto& entry : std::filesystem::directory_iterator(folder / "documents"))
      std::filesystem::remove(entry.path());
    writeBytes(workingPath, c.bytes);
    writeBytes(workingPath + "-journal", "a journal of the damaged file");

    LogCapture log;
    EXPECT_EQ(PuzzleDatabase::setAsideIfDamaged(workingPath), c.damaged) << c.what;
    if (!c.damaged) {
      // The check may open and read a sound file but must not change a byte of it, and it logs
      // nothing.
      EXPECT_EQ(fileBytes(workingPath), c.bytes) << c.what;
      EXPECT_TRUE(log.lines.empty()) << c.what << ": " << ::testing::PrintToString(log.lines);
      continue;
    }
    EXPECT_EQ(log.lines.size(), 1u) << c.what << ": " << ::testing::PrintToString(log.lines);
    EXPECT_EQ(log.countContaining("is damaged"), 1u)
        << c.what << ": " << ::testing::PrintToString(log.lines);
    EXPECT_EQ(log.countContaining(c.reason), 1u)
        << c.what << ": " << ::testing::PrintToString(log.lines);
    // Set aside under a dated name, never deleted, and no journal stays
    // behind for the template copy to take as its own (SQLite itself may
    // have dropped a journal it could not use).
    const Rows names = documentNames();
    ASSERT_FALSE(names.empty()) << c.what;
    const std::string aside = (folder / "documents" / names[0]).string();
    // Finding the text with rfind at position 0 tests for a prefix. The date begins with the year,
    // so "20" fits whatever day the test runs on.
    EXPECT_EQ(names[0].rfind(std::string(PuzzleDatabase::fileName) + ".damaged-20", 0), 0u)
        << names[0];
    // Every other file must carry the set-aside name in front. A journal may have moved along with
    // its database, but one still named after the working file fails here.
    for (const std::string& name : names) EXPECT_EQ(name.rfind(names[0], 0), 0u) << name;
    EXPECT_EQ(fileBytes(aside), c.bytes) << c.what;

    // The template takes its place, and saves work again.
    PuzzleDatabase::copyTemplateIfMissing(templatePath, workingPath);
    EXPECT_GT(PuzzleDatabase::insertIntoLibrary(givens, date, 100, 0, -1, false, ""), 0) << c.what;
    EXPECT_EQ(PuzzleDatabase::readLibrary(0).size(), size_t{LibraryRow::count}) << c.what;

    // A second damaged file within the same second keeps the first one.
    writeBytes(workingPath, c.bytes);
    // The first set-aside file still has the name for this second, so another name must be found.
    // The old bytes are compared again to show that they were not overwritten.
    EXPECT_TRUE(PuzzleDatabase::setAsideIfDamaged(workingPath)) << c.what;
    EXPECT_EQ(fileBytes(aside), c.bytes) << c.what;
    EXPECT_FALSE(std::filesystem::exists(workingPath)) << c.what;
    size_t asideFiles = 0;
    for (const std::string& name : documentNames()) {
      // Journals that moved along carry ".damaged-" in their names too, so they are left out and
      // only the two database files are counted.
      if (name.find(".damaged-") != std::string::npos && name.find("-journal") == std::string::npos)
        ++asideFiles;
    }
    EXPECT_EQ(asideFiles, 2u) << c.what;
  }
}

TEST_F(PuzzleDatabaseTest, WriterWaitsForAnotherConnectionsLock) {
  useFreshWorkingFile();
  const int id = PuzzleDatabase::insertIntoLibrary(givens, date, 3000, 1, -1, false, "");

  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(workingPath.c_str(), &holder), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK);
  // The save starts while the lock is held and can finish only after the COMMIT below. The
  // references it captures stay valid because the thread is joined before the function ends.
  std::thread saver([&] { PuzzleDatabase::saveCurrentPuzzle(id, entries, noMarks, date, 7, 0); });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(sqlite3_exec(holder, "COMMIT;", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(holder);
  // Joined before the read, so the save has either been stored or failed by then.
  saver.join();

  const Rows row = PuzzleDatabase::readResumeRows();
  ASSERT_EQ(row.size(), size_t{ResumeRow::count});
  EXPECT_EQ(row[ResumeRow::timePlayedSoFar], "7");
}

// A thread of the app that holds the file for longer than SQLite's busy wait
// (as the lowest-priority generator can on a busy machine) makes a save wait
// for its turn, not fail.
TEST_F(PuzzleDatabaseTest, ASaveWaitsForAnotherThreadsTurnLongerThanTheBusyWait) {
  useFreshWorkingFile();
  std::promise<void> holding;
  std::thread holder([&] {
    // Taken before the connection is opened and held until the lambda returns, so it covers the
    // whole time the file is locked.
    PuzzleDatabase::ConnectionTurn turn;
    sqlite3* connection = nullptr;
    ASSERT_EQ(sqlite3_open(workingPath.c_str(), &connection), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(connection, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr), SQLITE_OK);
    // Sent only once the transaction has begun. The main thread waits for it, so its insert cannot
    // slip in ahead of the lock.
    holding.set_value();
    std::this_thread::sleep_for(std::chrono::milliseconds(5500));
    EXPECT_EQ(sqlite3_exec(connection, "COMMIT;", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(connection);
  });
  holding.get_future().wait();

  LogCapture log;
  // Waits for the other thread's turn before it touches the file, so SQLite's own time limit does
  // not start while the lock is held. The id must be valid, as the save after it is joined to that
  // row.
  const int id = PuzzleDatabase::insertIntoLibrary(givens, date, 3000, 1, -1, false, "");
  PuzzleDatabase::saveCurrentPuzzle(id, entries, noMarks, date, 7, 0);
  holder.join();

  EXPECT_GT(id, 0);
  // No call may have run into the lock and given up. The row read below then shows that the save
  // was really stored and not merely quiet.
  EXPECT_EQ(log.countContaining("failed"), 0u);
  const Rows row = PuzzleDatabase::readResumeRows();
  ASSERT_EQ(row.size(), size_t{ResumeRow::count});
  EXPECT_EQ(row[ResumeRow::timePlayedSoFar], "7");
}

}  // namespace
