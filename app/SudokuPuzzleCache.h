#pragma once
// A stock of generated puzzles with a unique solution, filed by difficulty
// (0 "Easy" to 3 "Extreme!") on four last-in, first-out stacks of at most 24
// puzzles each. The stock mirrors the PuzzleCache table: a puzzle the cache
// accepts gets a row, a puzzle a request takes loses its row, and a new cache
// loads the table.
//
// Threads: the owner's thread (the main thread) creates and loads the cache;
// a generator thread runs run() and files puzzles with AddPuzzle; request
// threads take puzzles with GetPuzzle. One condition with its lock guards the
// status, the counts and the three slot arrays.
//
// Every thread the cache starts (startGeneratorThread, startRequestThread) is
// cancelled and waited for when the cache is destroyed, so none outlives it;
// a request waiting for a puzzle then returns none. The database file is
// resolved once, when the cache is made: its threads never write to another
// folder's database.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Condition.h"

class SudokuPuzzle;

namespace platform {
class Thread;
}

class SudokuPuzzleCache {
 public:
  static constexpr int difficultyCount = 4;
  static constexpr int slotsPerDifficulty = 25;
  // A stack accepts a puzzle while it holds fewer than this.
  static constexpr int stackLimit = 24;
  static constexpr double generatorPriority = 0.01;

  enum class Status : int32_t {
    nothingFiled = 0,  // nothing filed since the cache was made
    roomLeft = 1,      // puzzles present and at least one stack with room
    allFull = 2,       // all four stacks full, as last established
  };

  // Loads the stock from the database file at `databasePath` (the working
  // file by default) on the calling thread.
  SudokuPuzzleCache();
  explicit SudokuPuzzleCache(std::string databasePath);
  // Cancels the threads the cache started, wakes them and waits for them.
  ~SudokuPuzzleCache();
  SudokuPuzzleCache(const SudokuPuzzleCache&) = delete;
  SudokuPuzzleCache& operator=(const SudokuPuzzleCache&) = delete;

  // Loads the stock from the table. Rows past a full stack stay in the table;
  // a damaged row (cell text not 81 digits, a digit twice in a row, column or
  // box, or a score that is no number) is deleted and never reaches the
  // engine.
  void fillFromDB();
  // Generator thread body: at the lowest priority, generates puzzles and
  // files those with a unique solution until the thread is cancelled (tested
  // after each pass).
  void run();
  // Files a puzzle (generator thread): waits in one-second slices while all
  // stacks are full, and returns without filing when its thread is cancelled
  // meanwhile. A puzzle that meets a full stack is dropped.
  void AddPuzzle(std::unique_ptr<SudokuPuzzle> puzzle);
  // Takes the newest puzzle of `difficulty` (request thread), waiting until
  // one exists; none when the waiting thread is cancelled.
  std::unique_ptr<SudokuPuzzle> GetPuzzle(int difficulty);
  // The cache insert with the puzzle's givens; the new row id, or -1 when the
  // database cannot be opened.
  int writeToDBPuzzleCache(const SudokuPuzzle& puzzle, int score);
  void removeFromDBPuzzleCache(int uniqueId);
  // Logs "<difficulty>: <count>" for each difficulty.
  void printStats();

  // Starts a thread running run(). The caller cancels it (cancelThread) when
  // it no longer needs puzzles; destruction does so for any still running.
  std::shared_ptr<platform::Thread> startGeneratorThread();
  // Starts a short-lived thread running `body` (which calls GetPuzzle). The
  // body must not wait for the main thread: the destructor waits for it there.
  std::shared_ptr<platform::Thread> startRequestThread(std::function<void()> body);
  // Cancels a thread and wakes the cache's waiters, so that a cancelled
  // thread waiting in AddPuzzle or GetPuzzle returns at once.
  void cancelThread(const std::shared_ptr<platform::Thread>& thread);

  const std::string& databasePath() const { return databasePath_; }
  Status availPuzzlesStatus();
  int puzzleCount(int difficulty);

 private:
  std::shared_ptr<platform::Thread> startThread(std::function<void()> body);
  // Under the lock.
  bool anyStackHasRoom() const;
  void filePuzzle(int difficulty, std::unique_ptr<SudokuPuzzle> puzzle, int score, int uniqueId);
  void logCounts() const;

  const std::string databasePath_;
  platform::Condition lock_;
  Status availPuzzlesStatus_ = Status::nothingFiled;
  // [difficulty][slot]: slots 0..indexes_[difficulty]-1 are live.
  std::array<std::array<std::unique_ptr<SudokuPuzzle>, slotsPerDifficulty>, difficultyCount>
      puzzles_;
  std::array<std::array<int32_t, slotsPerDifficulty>, difficultyCount> puzzleScores_{};
  std::array<std::array<int32_t, slotsPerDifficulty>, difficultyCount> uniqueDBIds_{};
  // [difficulty]: live slots of the stack.
  std::array<int32_t, difficultyCount> indexes_{};
  // The cache load query's rows (loading only).
  std::vector<std::string> puzzleFields_;
  // Threads started here, guarded by lock_.
  std::vector<std::shared_ptr<platform::Thread>> threads_;
};
