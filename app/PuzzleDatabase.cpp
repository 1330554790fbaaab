#include "app/PuzzleDatabase.h"

#include <sqlite3.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <system_error>

#include "app/Utils.h"
#include "platform/foundation/FileSync.h"
#include "platform/foundation/Folders.h"
#include "platform/foundation/Log.h"

namespace {

// The column order has to match ResumeRow, which indexes the result. The inner join yields nothing
// for a saved game whose library row is gone, so such a game cannot be resumed.
constexpr const char* resumeQuery =
    "SELECT cp.storedPuzzleId, cp.currentCells, cp.pencilMarks, sp.fixedCells, "
    "cp.timePlayedSoFar, cp.hintsUsed, sp.score, sp.bestTime FROM CurrentPuzzle cp "
    "INNER JOIN StoredPuzzles sp ON cp.storedPuzzleId=sp.uniqueId;";

constexpr const char* gameClear = "DELETE FROM CurrentPuzzle;";

// Used by both saveCurrentPuzzle and replaceCurrentPuzzle, which must pass their values in this
// order: sqlite3_mprintf takes them as untyped variable arguments.
constexpr const char* gameSave =
    "INSERT INTO CurrentPuzzle (storedPuzzleId, currentCells, pencilMarks, lastPlayed, "
    "timePlayedSoFar, hintsUsed) VALUES (%d,'%q','%q','%q',%d,%d);";

constexpr const char* libraryInsert =
    "INSERT INTO StoredPuzzles (fixedCells, dateAdded, score, difficulty, bestTime, "
    "capturedFromPhoto) VALUES ('%q','%q',%d,%d,%d,%d);";

constexpr const char* tagUpdate = "UPDATE StoredPuzzles SET tag=? WHERE uniqueId=?;";

constexpr const char* bestTimeUpdate = "UPDATE StoredPuzzles SET bestTime=? WHERE uniqueId=?;";

constexpr const char* libraryQuery =
    "SELECT uniqueId, tag, fixedCells, dateAdded, score, difficulty, bestTime, numTimesSolved, "
    "capturedFromPhoto FROM StoredPuzzles WHERE difficulty=%d ORDER BY uniqueId DESC;";

constexpr const char* libraryDelete = "DELETE FROM StoredPuzzles WHERE uniqueId=%d;";

// Columns in CacheRow order. The stored difficulty is not read, since the cache derives it again
// from the score.
constexpr const char* cacheLoadQuery = "SELECT uniqueId, fixedCells, score FROM PuzzleCache";

constexpr const char* cacheInsert =
    "INSERT INTO PuzzleCache (fixedCells, score, difficulty) VALUES ('%q', %d, %d);";

constexpr const char* cacheDelete = "DELETE FROM PuzzleCache WHERE uniqueId=%d;";

// The files SQLite keeps beside a database while it writes, named by suffix.
constexpr const char* journalSuffixes[] = {"-journal", "-wal", "-shm"};

// A cell text column of a query: its index within the row, its length, and
// whether any character other than "0".."9" makes the row unsound (a saved
// game's entries and marks read such a character as empty or off).
struct CellColumn {
  int index;
  size_t length;
  bool digitsOnly = true;
};

void logFailure(const char* operation, const char* message) {
  platform::logLine("the %s failed: %s", operation, message);
}

std::recursive_mutex& connectionTurns() {
  static std::recursive_mutex turns;
  return turns;
}

// One connection for one operation: opened with Utils::openDB (which logs a
// failed open) in its turn, closed when it goes out of scope, whether or not
// the open succeeded. Every statement that fails is logged with SQLite's
// message under the name of its operation.
class Connection {
 public:
  Connection() : opened_(Utils::openDB(&handle_) == SQLITE_OK) {}
  explicit Connection(const std::string& databasePath)
      : opened_(Utils::openDBAtPath(databasePath, &handle_) == SQLITE_OK) {}
  ~Connection() {
    // SQLite wants a handle closed even after a failed open, and closing a null one does nothing.
    // The close is refused while a prepared statement is unfinalized, which is why runPrepared
    // finalizes on each path.
    if (sqlite3_close(handle_) != SQLITE_OK) logFailure("database close", sqlite3_errmsg(handle_));
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  bool opened() const { return opened_; }
  sqlite3* handle() const { return handle_; }

  // Runs a statement (a null one is a text that could not be built).
  bool execute(const char* operation, const char* statement,
               std::vector<std::string>* rows = nullptr) {
    if (statement == nullptr) {
      logFailure(operation, "out of memory for the statement text");
      return false;
    }
    char* message = nullptr;
    const int result = sqlite3_exec(
        handle_, statement, rows ? PuzzleDatabase::readRowsCallback : nullptr, rows, &message);
    // SQLite may leave the message null, for instance when memory runs out; the generic text for
    // the result code stands in then.
    if (result != SQLITE_OK) logFailure(operation, message ? message : sqlite3_errstr(result));
    sqlite3_free(message);
    return result == SQLITE_OK;
  }

  // Prepares a statement, binds its parameters with `bind` (which answers
  // the first failed bind's result code, or SQLITE_OK) and steps it once.
  bool runPrepared(const char* operation, const char* statement,
                   const std::function<int(sqlite3_stmt*)>& bind) {
    // Stays null when the prepare fails, and finalizing null does nothing, so one exit serves
    // success and failure.
    sqlite3_stmt* prepared = nullptr;
    int result = sqlite3_prepare_v2(handle_, statement, -1, &prepared, nullptr);
    if (result == SQLITE_OK) result = bind(prepared);
    if (result == SQLITE_OK) result = sqlite3_step(prepared);
    // A step that delivers a row answers SQLITE_ROW and counts as a failure here, so this suits
    // statements without results, such as UPDATE. The error text is read before the finalize,
    // while it still belongs to the failed call.
    if (result != SQLITE_DONE) logFailure(operation, sqlite3_errmsg(handle_));
    sqlite3_finalize(prepared);
    return result == SQLITE_DONE;
  }

  // Runs `steps` inside one transaction: all of them take effect, or none.
  bool inTransaction(const char* operation, const std::function<bool()>& steps) {
    // IMMEDIATE takes the write lock at once, so another writer makes the BEGIN fail before any
    // step has run, rather than a later statement.
    if (!execute(operation, "BEGIN IMMEDIATE;")) return false;
    // A COMMIT can fail and leave the transaction open, for example while another connection is
    // reading, so that case goes on to the rollback too.
    if (steps() && execute(operation, "COMMIT;")) return true;
    // A failed statement may have ended the transaction itself.
    if (sqlite3_get_autocommit(handle_) == 0) execute(operation, "ROLLBACK;");
    return false;
  }

 private:
  PuzzleDatabase::ConnectionTurn turn_;  // first: taken before the open, given back after the close
  // Must stay declared before opened_: members are initialized in this order, and the null set
  // here would otherwise overwrite the handle that openDB stores while opened_ is being
  // initialized.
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

// Every statement the program runs, with placeholder values.
std::vector<std::string> everyStatement() {
  std::vector<std::string> statements = {resumeQuery, gameClear, tagUpdate, bestTimeUpdate,
                                         cacheLoadQuery};
  for (const Statement& statement :
       {Statement(gameSave, 0, "", "", "", 0, 0), Statement(libraryInsert, "", "", 0, 0, 0, 0),
        Statement(libraryQuery, 0), Statement(libraryDelete, 0), Statement(cacheInsert, "", 0, 0),
        Statement(cacheDelete, 0)}) {
    if (statement.text() != nullptr) statements.emplace_back(statement.text());
  }
  return statements;
}

std::vector<std::string> readAllRows(Connection& connection, const char* operation,
                                     const char* query) {
  // Empty when the open failed. When a query fails part of the way, the rows delivered before the
  // failure are still returned.
  std::vector<std::string> rows;
  if (connection.opened()) connection.execute(operation, query, &rows);
  return rows;
}

// Runs a query and keeps only the rows whose cell texts are sound.
std::vector<std::string> readRows(const char* operation, const char* query, int fieldsPerRow,
                                  std::initializer_list<CellColumn> cellColumns) {
  std::vector<std::string> rows;
  {
    Connection connection;
    rows = readAllRows(connection, operation, query);
  }
  std::vector<std::string> soundRows;
  const size_t rowSize = static_cast<size_t>(fieldsPerRow);
  for (size_t start = 0; start + rowSize <= rows.size(); start += rowSize) {
    bool sound = true;
    for (const CellColumn& column : cellColumns) {
      const std::string& text = rows[start + column.index];
      if (column.digitsOnly ? !PuzzleDatabase::isCellText(text, column.length)
                            : text.size() != column.length)
        sound = false;
    }
    if (!sound) {
      platform::logLine("skipping a damaged row of %d fields", fieldsPerRow);
      continue;
    }
    soundRows.insert(soundRows.end(), rows.begin() + start, rows.begin() + start + rowSize);
  }
  return soundRows;
}

// SQLite keeps the last row id per connection, so this has to be asked on the connection that ran
// the insert, before it closes.
int lastRowIdAsInt(sqlite3* handle) { return static_cast<int>(sqlite3_last_insert_rowid(handle)); }

// Removes the temporary copies that a run killed while copying the template
// left beside the working file.
void removeStaleTemporaryCopies(const std::filesystem::path& workingPath) {
  // Ends before the process id, so copies left by any earlier process match.
  const std::string prefix = workingPath.filename().string() + ".copying-";
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(workingPath.parent_path(), error)) {
    // Searching backwards from position 0 can match just at the start of the name, which makes
    // this a prefix test.
    if (entry.path().filename().string().rfind(prefix, 0) != 0) continue;
    std::error_code removeError;
    // A false answer without an error means that the file was already gone, and nothing is logged.
    if (std::filesystem::remove(entry.path(), removeError)) {
      platform::logLine("removed the stale temporary copy %s", entry.path().c_str());
    } else if (removeError) {
      platform::logLine("cannot remove the stale temporary copy %s: %s", entry.path().c_str(),
                        removeError.message().c_str());
    }
  }
}

// "<working path>.damaged-YYYYMMDD-HHMMSS", with "-2", "-3", ... when a file of
// that name (or its journal) is there already.
std::string asideName(const std::string& workingPath) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string base = workingPath + ".damaged-" + stamp;
  // The journal names count as well, because setAsideIfDamaged renames journals to this name plus
  // their suffix, and a rename replaces a file that is already there.
  auto taken = [](const std::string& name) {
    std::error_code error;
    if (std::filesystem::exists(name, error)) return true;
    for (const char* suffix : journalSuffixes) {
      if (std::filesystem::exists(name + suffix, error)) return true;
    }
    return false;
  };
  std::string name = base;
  // A second file set aside within the same second gets "-2", a third "-3".
  for (int number = 2; taken(name); ++number) name = base + "-" + std::to_string(number);
  return name;
}

// Whether a result code says the file is damaged rather than out of reach.
bool isDamage(int result) {
  const int primaryResult = result & 0xFF;
  return primaryResult == SQLITE_NOTADB || primaryResult == SQLITE_CORRUPT;
}

// What keeps one of the program's statements from being prepared on the open
// file (a missing table or column), "" when every one prepares. `checked` is
// false when the file could not be read.
std::string unfitStatement(sqlite3* handle, bool* checked) {
  for (const std::string& statement : everyStatement()) {
    sqlite3_stmt* prepared = nullptr;
    const int result = sqlite3_prepare_v2(handle, statement.c_str(), -1, &prepared, nullptr);
    sqlite3_finalize(prepared);
    if (result == SQLITE_OK) continue;
    *checked = (result & 0xFF) == SQLITE_ERROR || isDamage(result);
    return sqlite3_errmsg(handle);
  }
  return "";
}

// SQLite's check of the file, and whether every statement of the program fits
// its tables: "" when it is sound, else what is wrong. `checked` is false when
// the file could not be checked at all.
std::string damageOf(const std::string& workingPath, bool* checked) {
  sqlite3* handle = nullptr;
  // Read-write, so that a journal left by a killed writer is rolled back
  // rather than taken for damage.
  int result = sqlite3_open_v2(workingPath.c_str(), &handle, SQLITE_OPEN_READWRITE, nullptr);
  std::vector<std::string> answer;
  std::string message;
  if (result == SQLITE_OK) {
    char* error = nullptr;
    result = sqlite3_exec(handle, "PRAGMA quick_check;", PuzzleDatabase::readRowsCallback, &answer,
                          &error);
    if (error != nullptr) message = error;
    sqlite3_free(error);
  }
  if (message.empty()) message = handle ? sqlite3_errmsg(handle) : sqlite3_errstr(result);
  *checked = true;
  if (result == SQLITE_OK && answer.size() == 1 && answer[0] == "ok") {
    // A sound file may still lack the tables: an empty file is a database
    // without any.
    message = unfitStatement(handle, checked);
  } else if (result == SQLITE_OK) {
    message = answer.empty() ? "the check gave no answer" : answer[0];
  } else if (!isDamage(result)) {
    *checked = false;
  }
  sqlite3_close(handle);
  return message;
}

}  // namespace

std::string PuzzleDatabase::workingFilePath() { return platform::documentsPath(fileName); }

std::string PuzzleDatabase::templateFilePath() {
  return platform::resourcePath("StoredPuzzles", "db");
}

void PuzzleDatabase::copyTemplateIfMissing(const std::string& templatePath,
                                           const std::string& workingPath) {
  removeStaleTemporaryCopies(workingPath);
  std::error_code error;
  if (std::filesystem::exists(workingPath, error)) return;
  if (templatePath.empty()) {
    platform::logLine("no database template to copy to %s", workingPath.c_str());
    return;
  }
  const std::string temporaryPath = workingPath + ".copying-" + std::to_string(::getpid());
  // The copy reaches the disk before its rename, so that a power loss cannot
  // leave a working file without its contents.
  std::string failure;
  std::filesystem::copy_file(templatePath, temporaryPath,
                             std::filesystem::copy_options::overwrite_existing, error);
  if (error) failure = error.message();
  if (failure.empty()) platform::syncToDisk(temporaryPath, &failure);
  if (failure.empty()) {
    std::filesystem::rename(temporaryPath, workingPath, error);
    if (error) failure = error.message();
  }
  if (!failure.empty()) {
    platform::logLine("could not copy the database template %s: %s", templatePath.c_str(),
                      failure.c_str());
    std::error_code ignored;
    std::filesystem::remove(temporaryPath, ignored);
    return;
  }
  const std::string folder = std::filesystem::path(workingPath).parent_path().string();
  if (!platform::syncToDisk(folder.empty() ? "." : folder, &failure)) {
    platform::logLine("the copy of the database template in %s may not be on disk yet: %s",
                      folder.c_str(), failure.c_str());
  }
}

bool PuzzleDatabase::setAsideIfDamaged(const std::string& workingPath) {
  std::error_code error;
  if (!std::filesystem::exists(workingPath, error)) return false;
  bool checked = false;
  const std::string damage = damageOf(workingPath, &checked);
  // A file that could not be checked stays where it is, and the launch goes on with it.
  if (!checked) {
    platform::logLine("cannot check the database %s: %s", workingPath.c_str(), damage.c_str());
    return false;
  }
  if (damage.empty()) return false;

  // Chosen once, so the database and its journals get the same base name. SQLite finds a journal
  // by the database's name plus the suffix, so the files still belong together.
  const std::string aside = asideName(workingPath);
  // The journals go first: one left beside the template copy would be rolled
  // back into it.
  for (const char* suffix : journalSuffixes) {
    const std::string journal = workingPath + suffix;
    if (!std::filesystem::exists(journal, error)) continue;
    std::filesystem::rename(journal, aside + suffix, error);
    if (error) {
      platform::logLine("the database %s is damaged (%s) and cannot be set aside: %s",
                        workingPath.c_str(), damage.c_str(), error.message().c_str());
      return false;
    }
  }
  // The database moves last; until then the working path is occupied and no template can be copied
  // there.
  std::filesystem::rename(workingPath, aside, error);
  if (error) {
    platform::logLine("the database %s is damaged (%s) and cannot be set aside: %s",
                      workingPath.c_str(), damage.c_str(), error.message().c_str());
    return false;
  }
  platform::logLine("the database %s is damaged (%s): set aside as %s", workingPath.c_str(),
                    damage.c_str(), aside.c_str());
  return true;
}

PuzzleDatabase::ConnectionTurn::ConnectionTurn() : lock_(connectionTurns()) {}

int PuzzleDatabase::readRowsCallback(void* context, int columnCount, char** values,
                                     char** /*columnNames*/) {
  auto* rows = static_cast<std::vector<std::string>*>(context);
  for (int column = 0; column < columnCount; ++column) {
    // A NULL still adds a string, so each row contributes exactly columnCount entries. Leaving it
    // out would shift the fields of the rows that follow.
    rows->emplace_back(values[column] != nullptr ? values[column] : "");
  }
  // Any other answer would make sqlite3_exec stop with SQLITE_ABORT.
  return 0;
}

std::vector<std::string> PuzzleDatabase::readResumeRows() {
  return readRows("resume query", resumeQuery, ResumeRow::count,
                  {{ResumeRow::currentCells, 81, /*digitsOnly=*/false},
                   {ResumeRow::pencilMarks, 729, /*digitsOnly=*/false},
                   {ResumeRow::fixedCells, 81}});
}

void PuzzleDatabase::clearCurrentPuzzle() {
  Connection connection;
  if (connection.opened()) connection.execute("game clear", gameClear);
}

int PuzzleDatabase::insertIntoLibrary(const std::string& fixedCells, const std::string& dateAdded,
                                      int score, int difficulty, int bestTime,
                                      bool capturedFromPhoto, const std::string& tag) {
  Connection connection;
  if (!connection.opened()) return -1;
  Statement insert(libraryInsert, fixedCells.c_str(), dateAdded.c_str(), score, difficulty,
                   bestTime, capturedFromPhoto ? 1 : 0);
  if (!connection.execute("library insert", insert.text())) return -1;
  const int uniqueId = lastRowIdAsInt(connection.handle());
  if (!tag.empty()) {
    connection.runPrepared("tag update", tagUpdate, [&](sqlite3_stmt* update) {
      const int result =
          sqlite3_bind_text(update, 1, tag.c_str(), static_cast<int>(tag.size()), SQLITE_TRANSIENT);
      return result != SQLITE_OK ? result : sqlite3_bind_int(update, 2, uniqueId);
    });
  }
  return uniqueId;
}

void PuzzleDatabase::updateBestTime(int uniqueId, int bestTime) {
  Connection connection;
  if (!connection.opened()) return;
  connection.runPrepared("best-time update", bestTimeUpdate, [&](sqlite3_stmt* update) {
    const int result = sqlite3_bind_int(update, 1, bestTime);
    return result != SQLITE_OK ? result : sqlite3_bind_int(update, 2, uniqueId);
  });
}

// Inserts without removing an earlier saved game. A caller that wants to replace one uses
// replaceCurrentPuzzle, or calls clearCurrentPuzzle first.
void PuzzleDatabase::saveCurrentPuzzle(int storedPuzzleId, const std::string& currentCells,
                                       const std::string& pencilMarks,
                                       const std::string& lastPlayed, int timePlayedSoFar,
                                       int hintsUsed) {
  Connection connection;
  if (!connection.opened()) return;
  Statement save(gameSave, storedPuzzleId, currentCells.c_str(), pencilMarks.c_str(),
                 lastPlayed.c_str(), timePlayedSoFar, hintsUsed);
  connection.execute("game save", save.text());
}

bool PuzzleDatabase::replaceCurrentPuzzle(int storedPuzzleId, const std::string& currentCells,
                                          const std::string& pencilMarks,
                                          const std::string& lastPlayed, int timePlayedSoFar,
                                          int hintsUsed) {
  Connection connection;
  if (!connection.opened()) return false;
  Statement save(gameSave, storedPuzzleId, currentCells.c_str(), pencilMarks.c_str(),
                 lastPlayed.c_str(), timePlayedSoFar, hintsUsed);
  return connection.inTransaction("game replace", [&] {
    return connection.execute("game clear", gameClear) &&
           connection.execute("game save", save.text());
  });
}

std::vector<std::string> PuzzleDatabase::readLibrary(int difficulty) {
  Statement query(libraryQuery, difficulty);
  return readRows("library query", query.text(), LibraryRow::count, {{LibraryRow::fixedCells, 81}});
}

bool PuzzleDatabase::deleteFromLibrary(int uniqueId) {
  Connection connection;
  if (!connection.opened()) return false;
  Statement remove(libraryDelete, uniqueId);
  return connection.execute("library delete", remove.text());
}

// Leaves damaged rows out without deleting them; readAllCacheRows hands them over so that the
// cache can.
std::vector<std::string> PuzzleDatabase::readCache() {
  return readRows("cache load query", cacheLoadQuery, CacheRow::count,
                  {{CacheRow::fixedCells, 81}});
}

std::vector<std::string> PuzzleDatabase::readAllCacheRows(const std::string& databasePath) {
  Connection connection(databasePath);
  return readAllRows(connection, "cache load query", cacheLoadQuery);
}

int PuzzleDatabase::insertIntoCache(const std::string& fixedCells, int score, int difficulty) {
  return insertIntoCache(workingFilePath(), fixedCells, score, difficulty);
}

int PuzzleDatabase::insertIntoCache(const std::string& databasePath, const std::string& fixedCells,
                                    int score, int difficulty) {
  Connection connection(databasePath);
  if (!connection.opened()) return -1;
  Statement insert(cacheInsert, fixedCells.c_str(), score, difficulty);
  if (!connection.execute("cache insert", insert.text())) return -1;
  return lastRowIdAsInt(connection.handle());
}

void PuzzleDatabase::deleteFromCache(int uniqueId) { deleteFromCache(workingFilePath(), uniqueId); }

void PuzzleDatabase::deleteFromCache(const std::string& databasePath, int uniqueId) {
  Connection connection(databasePath);
  if (!connection.opened()) return;
  Statement remove(cacheDelete, uniqueId);
  connection.execute("cache delete", remove.text());
}

bool PuzzleDatabase::isCellText(const std::string& text, size_t length) {
  // A NULL column arrives as "" and fails here for the lengths 81 and 729, so a missing cell text
  // counts as damage.
  if (text.size() != length) return false;
  for (char character : text) {
    if (character < '0' || character > '9') return false;
  }
  return true;
}
