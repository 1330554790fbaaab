#pragma once
// The puzzle database "StoredPuzzles.db" in the documents folder: the library
// (StoredPuzzles), the game in progress (CurrentPuzzle) and the puzzle cache's
// stock (PuzzleCache). Every operation opens its own connection, runs its
// statements and closes it again; a failed open skips the statements, and a
// failed statement is logged with SQLite's message and otherwise ignored.
//
// Queries deliver their rows as one flat list of strings, column after column
// and row after row, a NULL column as "": field f of row r of a query whose
// rows have the columns of Row stands at r * Row::count + f. Rows whose
// givens are not 81 characters of "0".."9" are left out, and so are saved
// games whose entries or pencil marks are not 81 or 729 characters long.
#include <mutex>
#include <string>
#include <vector>

struct sqlite3;

// The columns of a resume row (readResumeRows), in query order.
struct ResumeRow {
  enum Column : int {
    storedPuzzleId,
    currentCells,
    pencilMarks,
    fixedCells,
    timePlayedSoFar,
    hintsUsed,
    score,
    bestTime,
    count
  };
};

// The columns of a library row (readLibrary), in query order.
struct LibraryRow {
  enum Column : int {
    uniqueId,
    tag,
    fixedCells,
    dateAdded,
    score,
    difficulty,
    bestTime,
    numTimesSolved,
    capturedFromPhoto,
    count
  };
};

// The columns of a cache row (readCache), in query order.
struct CacheRow {
  enum Column : int { uniqueId, fixedCells, score, count };
};

class PuzzleDatabase {
 public:
  PuzzleDatabase() = delete;

  // The row shapes, also as PuzzleDatabase::ResumeRow and so on.
  using ResumeRow = ::ResumeRow;
  using LibraryRow = ::LibraryRow;
  using CacheRow = ::CacheRow;

  static constexpr const char* fileName = "StoredPuzzles.db";

  // The working file in the documents folder, and the template in the
  // resource folder ("" when the resource folder lacks it).
  static std::string workingFilePath();
  static std::string templateFilePath();

  // Copies the template to the working path unless a file is there. The copy
  // goes to a temporary name first, is flushed to the disk and is renamed (and
  // the folder flushed), so a failed copy or a power loss leaves no partial
  // file behind; temporary copies left by an earlier run that was killed
  // while copying are removed first. A failure is logged and otherwise
  // ignored.
  static void copyTemplateIfMissing(const std::string& templatePath,
                                    const std::string& workingPath);

  // Checks the working file (a launch does this before any other connection
  // exists). A file that SQLite reports as not a database or malformed, or
  // one on which a statement of this class cannot be prepared because a
  // table or column is missing (an empty file has no tables), is logged and
  // renamed to "<name>.damaged-YYYYMMDD-HHMMSS" with its journal files, never
  // deleted, so that the template copy can take its place. A file that cannot
  // be read (locked, say) is kept. Answers whether the file was set aside.
  static bool setAsideIfDamaged(const std::string& workingPath);

  // The app's own connections take turns: each holds a turn for its life, so
  // a thread waits in the process for another thread's statements to end.
  // SQLite's busy wait only polls, and on a busy machine a writer at the
  // lowest priority (the cache's generator), which keeps the file locked
  // while it waits for the processor, can win every poll until the wait
  // runs out and a save fails. Recursive: a thread may open a connection
  // inside its own turn.
  class ConnectionTurn {
   public:
    ConnectionTurn();
    ConnectionTurn(const ConnectionTurn&) = delete;
    ConnectionTurn& operator=(const ConnectionTurn&) = delete;

   private:
    std::unique_lock<std::recursive_mutex> lock_;
  };

  // The row callback of every query: appends each column of the row to the
  // std::vector<std::string> behind `context`.
  static int readRowsCallback(void* context, int columnCount, char** values, char** columnNames);

  // The saved game joined to its library row (ResumeRow columns). Readers use
  // the first row. Both resume roads (launch and new-game screen) run this
  // same query.
  static std::vector<std::string> readResumeRows();

  // Empties CurrentPuzzle.
  static void clearCurrentPuzzle();

  // Enters a puzzle into the library (and tags it when `tag` is not empty)
  // and returns its uniqueId, or -1 when the open or the insert failed.
  static int insertIntoLibrary(const std::string& fixedCells, const std::string& dateAdded,
                               int score, int difficulty, int bestTime, bool capturedFromPhoto,
                               const std::string& tag);
  static void updateBestTime(int uniqueId, int bestTime);

  // Stores the game in progress of the library puzzle `storedPuzzleId`.
  static void saveCurrentPuzzle(int storedPuzzleId, const std::string& currentCells,
                                const std::string& pencilMarks, const std::string& lastPlayed,
                                int timePlayedSoFar, int hintsUsed);

  // Empties CurrentPuzzle and stores the game in progress in one transaction
  // of one connection. False when it failed; the previous saved game is then
  // still there.
  static bool replaceCurrentPuzzle(int storedPuzzleId, const std::string& currentCells,
                                   const std::string& pencilMarks, const std::string& lastPlayed,
                                   int timePlayedSoFar, int hintsUsed);

  // The library rows of one difficulty, newest first (LibraryRow columns).
  static std::vector<std::string> readLibrary(int difficulty);
  // Answers whether the delete ran (whether or not the row was there).
  static bool deleteFromLibrary(int uniqueId);

  // The cache's stock (CacheRow columns).
  static std::vector<std::string> readCache();
  // Returns the new row's uniqueId, or -1 when the open or the insert failed.
  static int insertIntoCache(const std::string& fixedCells, int score, int difficulty);
  static void deleteFromCache(int uniqueId);
  // The same on the database file at `databasePath`; readAllCacheRows keeps
  // damaged rows, for the cache to remove.
  static std::vector<std::string> readAllCacheRows(const std::string& databasePath);
  static int insertIntoCache(const std::string& databasePath, const std::string& fixedCells,
                             int score, int difficulty);
  static void deleteFromCache(const std::string& databasePath, int uniqueId);

  // Whether `text` is `length` characters of "0".."9".
  static bool isCellText(const std::string& text, size_t length);
};
