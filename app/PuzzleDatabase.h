#pragma once
// The puzzle database "StoredPuzzles.db" in the documents folder: the library
// (StoredPuzzles), the game in progress (CurrentPuzzle) and the puzzle cache's
// stock (PuzzleCache). Every operation opens its own connection, runs its
// statements and closes it again; a failed open skips the statements, and a
// failed statement is ignored.
//
// Queries deliver their rows as one flat list of strings, column after column
// and row after row, a NULL column as "". Rows whose cell texts are not 81
// (or, for pencil marks, 729) characters of "0".."9" are left out.
#include <string>
#include <vector>

struct sqlite3;

class PuzzleDatabase {
 public:
  PuzzleDatabase() = delete;

  static constexpr const char* fileName = "StoredPuzzles.db";
  // Strings per row of the queries below.
  static constexpr int resumeRowFields = 8;
  static constexpr int libraryRowFields = 9;
  static constexpr int cacheRowFields = 3;

  // The working file in the documents folder, and the template in the
  // resource folder ("" when the resource folder lacks it).
  static std::string workingFilePath();
  static std::string templateFilePath();

  // Copies the template to the working path unless a file is there. The copy
  // goes to a temporary name first and is renamed, so a failed copy leaves no
  // file behind. A failure is logged and otherwise ignored.
  static void copyTemplateIfMissing(const std::string& templatePath,
                                    const std::string& workingPath);

  // The row callback of every query: appends each column of the row to the
  // std::vector<std::string> behind `context`.
  static int readRowsCallback(void* context, int columnCount, char** values, char** columnNames);

  // The saved game joined to its library row, eight strings per row:
  // storedPuzzleId, currentCells, pencilMarks, fixedCells, timePlayedSoFar,
  // hintsUsed, score, bestTime. Readers use the first row. Both resume roads
  // (launch and new-game screen) run this same query.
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

  // The library rows of one difficulty, newest first, nine strings per row:
  // uniqueId, tag, fixedCells, dateAdded, score, difficulty, bestTime,
  // numTimesSolved, capturedFromPhoto.
  static std::vector<std::string> readLibrary(int difficulty);
  static void deleteFromLibrary(int uniqueId);

  // The cache's stock, three strings per row: uniqueId, fixedCells, score.
  static std::vector<std::string> readCache();
  // Returns the new row's uniqueId, or -1 when the open or the insert failed.
  static int insertIntoCache(const std::string& fixedCells, int score, int difficulty);
  static void deleteFromCache(int uniqueId);

  // Whether `text` is `length` characters of "0".."9".
  static bool isCellText(const std::string& text, size_t length);
};
