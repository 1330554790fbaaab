#include "app/PuzzleDatabase.h"

#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <initializer_list>
#include <system_error>

#include "app/Utils.h"
#include "platform/foundation/Folders.h"
#include "platform/foundation/Log.h"

namespace {

constexpr const char* resumeQuery =
    "SELECT cp.storedPuzzleId, cp.currentCells, cp.pencilMarks, sp.fixedCells, "
    "cp.timePlayedSoFar, cp.hintsUsed, sp.score, sp.bestTime FROM CurrentPuzzle cp "
    "INNER JOIN StoredPuzzles sp ON cp.storedPuzzleId=sp.uniqueId;";

// A cell text column of a query: its index within the row and its length.
struct CellColumn {
  int index;
  size_t length;
};

// One connection for one operation: opened with Utils::openDB, closed when
// it goes out of scope, whether or not the open succeeded.
class Connection {
 public:
  Connection() : opened_(Utils::openDB(&handle_) == SQLITE_OK) {}
  ~Connection() { sqlite3_close(handle_); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  bool opened() const { return opened_; }
  sqlite3* handle() const { return handle_; }

  // Runs a statement; its error is not asked for. Answers whether it ran.
  bool execute(const char* statement, std::vector<std::string>* rows = nullptr) {
    if (statement == nullptr) return false;
    return sqlite3_exec(handle_, statement, rows ? PuzzleDatabase::readRowsCallback : nullptr, rows,
                        nullptr) == SQLITE_OK;
  }

  // Prepared statements with two bound parameters, stepped once.
  bool updateWithTextAndInteger(const char* statement, const std::string& text, int value) {
    sqlite3_stmt* prepared = nullptr;
    if (sqlite3_prepare_v2(handle_, statement, -1, &prepared, nullptr) != SQLITE_OK) return false;
    sqlite3_bind_text(prepared, 1, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(prepared, 2, value);
    const bool done = sqlite3_step(prepared) == SQLITE_DONE;
    sqlite3_finalize(prepared);
    return done;
  }

  bool updateWithIntegers(const char* statement, int first, int second) {
    sqlite3_stmt* prepared = nullptr;
    if (sqlite3_prepare_v2(handle_, statement, -1, &prepared, nullptr) != SQLITE_OK) return false;
    sqlite3_bind_int(prepared, 1, first);
    sqlite3_bind_int(prepared, 2, second);
    const bool done = sqlite3_step(prepared) == SQLITE_DONE;
    sqlite3_finalize(prepared);
    return done;
  }

 private:
  sqlite3* handle_ = nullptr;
  bool opened_;
};

// A statement text formatted by SQLite ("%q" doubles any quote in a text).
class Statement {
 public:
  template <typename... Values>
  explicit Statement(const char* format, Values... values)
      : text_(sqlite3_mprintf(format, values...)) {}
  ~Statement() { sqlite3_free(text_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  const char* text() const { return text_; }

 private:
  char* text_;
};

// Runs a query and keeps only the rows whose cell texts are sound.
std::vector<std::string> readRows(const char* query, int fieldsPerRow,
                                  std::initializer_list<CellColumn> cellColumns) {
  std::vector<std::string> rows;
  {
    Connection connection;
    if (connection.opened()) connection.execute(query, &rows);
  }
  std::vector<std::string> soundRows;
  const size_t rowSize = static_cast<size_t>(fieldsPerRow);
  for (size_t start = 0; start + rowSize <= rows.size(); start += rowSize) {
    bool sound = true;
    for (const CellColumn& column : cellColumns) {
      if (!PuzzleDatabase::isCellText(rows[start + column.index], column.length)) sound = false;
    }
    if (!sound) {
      platform::logLine("skipping a damaged row of %d fields", fieldsPerRow);
      continue;
    }
    soundRows.insert(soundRows.end(), rows.begin() + start, rows.begin() + start + rowSize);
  }
  return soundRows;
}

int lastRowIdAsInt(sqlite3* handle) { return static_cast<int>(sqlite3_last_insert_rowid(handle)); }

}  // namespace

std::string PuzzleDatabase::workingFilePath() { return platform::documentsPath(fileName); }

std::string PuzzleDatabase::templateFilePath() {
  return platform::resourcePath("StoredPuzzles", "db");
}

void PuzzleDatabase::copyTemplateIfMissing(const std::string& templatePath,
                                           const std::string& workingPath) {
  std::error_code error;
  if (std::filesystem::exists(workingPath, error)) return;
  if (templatePath.empty()) {
    platform::logLine("no database template to copy to %s", workingPath.c_str());
    return;
  }
  const std::string temporaryPath = workingPath + ".copying-" + std::to_string(::getpid());
  std::filesystem::copy_file(templatePath, temporaryPath,
                             std::filesystem::copy_options::overwrite_existing, error);
  if (!error) std::filesystem::rename(temporaryPath, workingPath, error);
  if (error) {
    platform::logLine("could not copy the database template %s: %s", templatePath.c_str(),
                      error.message().c_str());
    std::error_code ignored;
    std::filesystem::remove(temporaryPath, ignored);
  }
}

int PuzzleDatabase::readRowsCallback(void* context, int columnCount, char** values,
                                     char** /*columnNames*/) {
  auto* rows = static_cast<std::vector<std::string>*>(context);
  for (int column = 0; column < columnCount; ++column) {
    rows->emplace_back(values[column] != nullptr ? values[column] : "");
  }
  return 0;
}

std::vector<std::string> PuzzleDatabase::readResumeRows() {
  return readRows(resumeQuery, resumeRowFields, {{1, 81}, {2, 729}, {3, 81}});
}

void PuzzleDatabase::clearCurrentPuzzle() {
  Connection connection;
  if (connection.opened()) connection.execute("DELETE FROM CurrentPuzzle;");
}

int PuzzleDatabase::insertIntoLibrary(const std::string& fixedCells, const std::string& dateAdded,
                                      int score, int difficulty, int bestTime,
                                      bool capturedFromPhoto, const std::string& tag) {
  Connection connection;
  if (!connection.opened()) return -1;
  Statement insert(
      "INSERT INTO StoredPuzzles (fixedCells, dateAdded, score, difficulty, bestTime, "
      "capturedFromPhoto) VALUES ('%q','%q',%d,%d,%d,%d);",
      fixedCells.c_str(), dateAdded.c_str(), score, difficulty, bestTime,
      capturedFromPhoto ? 1 : 0);
  if (!connection.execute(insert.text())) return -1;
  const int uniqueId = lastRowIdAsInt(connection.handle());
  if (!tag.empty()) {
    connection.updateWithTextAndInteger("UPDATE StoredPuzzles SET tag=? WHERE uniqueId=?;", tag,
                                        uniqueId);
  }
  return uniqueId;
}

void PuzzleDatabase::updateBestTime(int uniqueId, int bestTime) {
  Connection connection;
  if (!connection.opened()) return;
  connection.updateWithIntegers("UPDATE StoredPuzzles SET bestTime=? WHERE uniqueId=?;", bestTime,
                                uniqueId);
}

void PuzzleDatabase::saveCurrentPuzzle(int storedPuzzleId, const std::string& currentCells,
                                       const std::string& pencilMarks,
                                       const std::string& lastPlayed, int timePlayedSoFar,
                                       int hintsUsed) {
  Connection connection;
  if (!connection.opened()) return;
  Statement save(
      "INSERT INTO CurrentPuzzle (storedPuzzleId, currentCells, pencilMarks, lastPlayed, "
      "timePlayedSoFar, hintsUsed) VALUES (%d,'%q','%q','%q',%d,%d);",
      storedPuzzleId, currentCells.c_str(), pencilMarks.c_str(), lastPlayed.c_str(),
      timePlayedSoFar, hintsUsed);
  connection.execute(save.text());
}

std::vector<std::string> PuzzleDatabase::readLibrary(int difficulty) {
  Statement query(
      "SELECT uniqueId, tag, fixedCells, dateAdded, score, difficulty, bestTime, numTimesSolved, "
      "capturedFromPhoto FROM StoredPuzzles WHERE difficulty=%d ORDER BY uniqueId DESC;",
      difficulty);
  return readRows(query.text(), libraryRowFields, {{2, 81}});
}

void PuzzleDatabase::deleteFromLibrary(int uniqueId) {
  Connection connection;
  if (!connection.opened()) return;
  Statement remove("DELETE FROM StoredPuzzles WHERE uniqueId=%d;", uniqueId);
  connection.execute(remove.text());
}

std::vector<std::string> PuzzleDatabase::readCache() {
  return readRows("SELECT uniqueId, fixedCells, score FROM PuzzleCache", cacheRowFields, {{1, 81}});
}

int PuzzleDatabase::insertIntoCache(const std::string& fixedCells, int score, int difficulty) {
  Connection connection;
  if (!connection.opened()) return -1;
  Statement insert("INSERT INTO PuzzleCache (fixedCells, score, difficulty) VALUES ('%q', %d, %d);",
                   fixedCells.c_str(), score, difficulty);
  if (!connection.execute(insert.text())) return -1;
  return lastRowIdAsInt(connection.handle());
}

void PuzzleDatabase::deleteFromCache(int uniqueId) {
  Connection connection;
  if (!connection.opened()) return;
  Statement remove("DELETE FROM PuzzleCache WHERE uniqueId=%d;", uniqueId);
  connection.execute(remove.text());
}

bool PuzzleDatabase::isCellText(const std::string& text, size_t length) {
  if (text.size() != length) return false;
  for (char character : text) {
    if (character < '0' || character > '9') return false;
  }
  return true;
}
