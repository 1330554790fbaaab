/*
 * Keeps a stack of ready puzzles for each difficulty, mirrored in the PuzzleCache table so that
 * the stock outlives the process. The constructor fills the stacks from the table; generator
 * threads then run run(), which makes puzzles and hands them to AddPuzzle, while GetPuzzle takes
 * them out and waits when its stack is empty. The stacks, their counts, the status and the thread
 * list are shared under lock_, which is also the condition both sides wait on. A change that could
 * end a wait is broadcast while the lock is held.
 */
#include "app/SudokuPuzzleCache.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <chrono>
#include <mutex>

#include "app/PuzzleDatabase.h"
#include "app/Utils.h"
#include "engine/SudokuPuzzle.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Thread.h"

namespace {

// The longest AddPuzzle sleeps before it looks at the stacks and its cancellation again; the
// destructor also waits for threads in steps of this length.
constexpr double addWaitSeconds = 1.0;

// The whole text as a signed 32-bit decimal integer.
bool parseInteger(const std::string& text, int32_t& value) {
  const char* end = text.data() + text.size();
  // The text must be used up: "12x" stops at the x and is refused, as are a leading space or plus
  // sign. "-5" is accepted, and a number beyond 32 bits gives an error.
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  return error == std::errc() && stop == end && !text.empty();
}

// No digit twice in a row, column or box: the engine's solver is only given
// puzzles without such a conflict.
bool givensAreConsistent(const std::string& fixedCells) {
  bool seenInRow[9][9] = {};     // [row][digit - 1]
  bool seenInColumn[9][9] = {};  // [column][digit - 1]
  bool seenInBox[9][9] = {};     // [box][digit - 1]
  for (int cell = 0; cell < 81; ++cell) {
    const int digit = fixedCells[cell] - '0';
    if (digit == 0) continue;
    const int row = cell / 9;
    const int column = cell % 9;
    // Boxes count 0 to 8 from the top left: cell 33 is row 3, column 6, so its box is 3 + 2 = 5.
    const int box = (row / 3) * 3 + column / 3;
    bool& inRow = seenInRow[row][digit - 1];
    bool& inColumn = seenInColumn[column][digit - 1];
    bool& inBox = seenInBox[box][digit - 1];
    if (inRow || inColumn || inBox) return false;
    inRow = inColumn = inBox = true;
  }
  return true;
}

std::unique_ptr<SudokuPuzzle> copyOf(const SudokuPuzzle& puzzle) {
  auto copy = std::make_unique<SudokuPuzzle>();
  copy->initFromPuzzle(puzzle);
  return copy;
}

bool isValidDifficulty(int difficulty) {
  return difficulty >= 0 && difficulty < SudokuPuzzleCache::difficultyCount;
}

}  // namespace

SudokuPuzzleCache::SudokuPuzzleCache() : SudokuPuzzleCache(PuzzleDatabase::workingFilePath()) {}

SudokuPuzzleCache::SudokuPuzzleCache(std::string databasePath)
    : databasePath_(std::move(databasePath)) {
  fillFromDB();
}

SudokuPuzzleCache::~SudokuPuzzleCache() {
  std::vector<std::shared_ptr<platform::Thread>> started;
  {
    // Cancelling and waking under the lock: a thread that has just tested
    // for cancellation is then already waiting and gets the broadcast.
    std::lock_guard<platform::Condition> hold(lock_);
    // Taken out under the lock but waited for after it is released: a thread inside AddPuzzle or
    // GetPuzzle needs the lock to wake up and leave, so waiting with it held would deadlock.
    started.swap(threads_);
    for (const auto& thread : started) thread->cancel();
    lock_.broadcast();
  }
  const std::shared_ptr<platform::Thread> current = platform::Thread::current();
  for (const auto& thread : started) {
    assert(thread != current && "a cache thread must not destroy its cache");
    if (thread == current) continue;
    // A generator pass ends within one generation; no deadline is safe to give up at.
    while (!thread->waitUntilFinished(addWaitSeconds)) {
    }
  }
}

void SudokuPuzzleCache::fillFromDB() {
  std::lock_guard<platform::Condition> hold(lock_);
  puzzleFields_.clear();
  puzzleFields_ = PuzzleDatabase::readAllCacheRows(databasePath_);
  const size_t rowSize = CacheRow::count;
  for (size_t start = 0; start + rowSize <= puzzleFields_.size(); start += rowSize) {
    const std::string& idText = puzzleFields_[start + CacheRow::uniqueId];
    const std::string& fixedCells = puzzleFields_[start + CacheRow::fixedCells];
    int32_t uniqueId = -1;
    int32_t score = 0;
    const bool idSound = parseInteger(idText, uniqueId);
    // The order matters: givensAreConsistent reads 81 characters and uses each digit as an index,
    // so isCellText has to pass first.
    if (!idSound || !PuzzleDatabase::isCellText(fixedCells, 81) ||
        !givensAreConsistent(fixedCells) ||
        !parseInteger(puzzleFields_[start + CacheRow::score], score)) {
      platform::logLine("deleting the damaged cached puzzle %s", idText.c_str());
      // Without a readable id there is no row to name in the delete, so such a row stays and is
      // logged again at the next load.
      if (idSound) PuzzleDatabase::deleteFromCache(databasePath_, uniqueId);
      continue;
    }
    const int difficulty = Utils::getDifficultyIndexFromScore(score);
    if (indexes_[difficulty] >= stackLimit) continue;  // the row stays in the table
    auto puzzle = std::make_unique<SudokuPuzzle>();
    for (int cell = 0; cell < 81; ++cell) {
      if (fixedCells[cell] != '0') puzzle->setGiven(cell / 9, cell % 9, fixedCells[cell] - '0');
    }
    filePuzzle(difficulty, std::move(puzzle), score, uniqueId);
  }
  // Decided after the loop, because filePuzzle sets the status to roomLeft each time, even when it
  // fills the last slot.
  if (!anyStackHasRoom()) availPuzzlesStatus_ = Status::allFull;
  platform::logLine("Puzzles in DB:\n");
  logCounts();
}

void SudokuPuzzleCache::run() {
  platform::Thread::setPriority(generatorPriority);
  do {
    std::unique_ptr<SudokuPuzzle> generated = SudokuPuzzle::generatePuzzle4();
    // In a do-while loop, continue goes to the condition, so cancellation is tested after a failed
    // generation too.
    if (!generated) continue;
    std::unique_ptr<SudokuPuzzle> copy = copyOf(*generated);
    if (Utils::hasUniqueSolution(*copy)) AddPuzzle(std::move(copy));
  } while (!platform::Thread::currentIsCancelled());
}

void SudokuPuzzleCache::AddPuzzle(std::unique_ptr<SudokuPuzzle> puzzle) {
  assert(puzzle);
  std::lock_guard<platform::Condition> hold(lock_);
  // Blocks the generator while the stock is full. The wait releases lock_ so that GetPuzzle can
  // take a puzzle, and a cancelled thread drops the one it holds.
  while (availPuzzlesStatus_ == Status::allFull) {
    if (platform::Thread::currentIsCancelled()) return;
    lock_.waitFor(addWaitSeconds);
    if (platform::Thread::currentIsCancelled()) return;
  }
  // Scored on a throwaway copy, so nothing that scoring does to the board reaches the puzzle being
  // filed.
  const int score = copyOf(*puzzle)->scorePuzzle();
  const int difficulty = Utils::getDifficultyIndexFromScore(score);
  if (indexes_[difficulty] < stackLimit) {
    platform::logLine("Added %s (score: %d) puzzle to puzzles[%d][%d].",
                      Utils::getDifficultyNameFromDifficultyIndex(difficulty).c_str(), score,
                      difficulty, indexes_[difficulty]);
    // Written with the lock held, so no GetPuzzle can take the puzzle before its row id is known.
    // If the insert fails the id is -1, and the puzzle is still filed in memory.
    const int uniqueId = writeToDBPuzzleCache(*puzzle, score);
    filePuzzle(difficulty, std::move(puzzle), score, uniqueId);
    lock_.broadcast();
  } else if (!anyStackHasRoom()) {
    availPuzzlesStatus_ = Status::allFull;
  }
}

std::unique_ptr<SudokuPuzzle> SudokuPuzzleCache::GetPuzzle(int difficulty) {
  if (!isValidDifficulty(difficulty)) {
    platform::logLine("no puzzles of difficulty %d", difficulty);
    return nullptr;
  }
  std::unique_ptr<SudokuPuzzle> taken;
  int32_t uniqueId = -1;
  {
    std::lock_guard<platform::Condition> hold(lock_);
    // Tested again after each wake, since a broadcast may announce another difficulty or another
    // thread may have taken the puzzle. This wait has no time limit, so a waiting thread has to be
    // cancelled through cancelThread, which also wakes it.
    while (availPuzzlesStatus_ == Status::nothingFiled || indexes_[difficulty] == 0) {
      if (platform::Thread::currentIsCancelled()) return nullptr;
      platform::logLine("Waiting for puzzles...");
      lock_.wait();
    }
    // The newest puzzle goes first: with a count of 3, slot 2 is taken and the count becomes 2.
    const int slot = --indexes_[difficulty];
    uniqueId = uniqueDBIds_[difficulty][slot];
    taken = std::move(puzzles_[difficulty][slot]);
    availPuzzlesStatus_ = anyStackHasRoom() ? Status::roomLeft : Status::allFull;
    if (availPuzzlesStatus_ != Status::allFull) lock_.broadcast();
  }
  // Outside the lock, so that file access does not hold up other threads; the puzzle has already
  // left its stack, so no other caller can get it.
  removeFromDBPuzzleCache(uniqueId);
  return taken;
}

int SudokuPuzzleCache::writeToDBPuzzleCache(const SudokuPuzzle& puzzle, int score) {
  std::string fixedCells(81, '0');
  for (int cell = 0; cell < 81; ++cell) {
    // The board counts digits from 0, so 8 becomes '9', and -1 for an empty cell becomes '0', the
    // form fillFromDB reads back.
    fixedCells[cell] = static_cast<char>('0' + puzzle.getCellFromRow(cell / 9, cell % 9) + 1);
  }
  return PuzzleDatabase::insertIntoCache(databasePath_, fixedCells, score,
                                         Utils::getDifficultyIndexFromScore(score));
}

void SudokuPuzzleCache::removeFromDBPuzzleCache(int uniqueId) {
  PuzzleDatabase::deleteFromCache(databasePath_, uniqueId);
}

void SudokuPuzzleCache::printStats() {
  std::lock_guard<platform::Condition> hold(lock_);
  logCounts();
}

std::shared_ptr<platform::Thread> SudokuPuzzleCache::startGeneratorThread() {
  // Capturing this is sound because the destructor waits for the thread to finish.
  return startThread([this] { run(); });
}

std::shared_ptr<platform::Thread> SudokuPuzzleCache::startRequestThread(
    std::function<void()> body) {
  return startThread(std::move(body));
}

void SudokuPuzzleCache::cancelThread(const std::shared_ptr<platform::Thread>& thread) {
  if (!thread) return;
  // Waiting threads test for cancellation with this lock held, so the flag and the broadcast
  // cannot fall between their test and their wait.
  std::lock_guard<platform::Condition> hold(lock_);
  thread->cancel();
  lock_.broadcast();
}

SudokuPuzzleCache::Status SudokuPuzzleCache::availPuzzlesStatus() {
  std::lock_guard<platform::Condition> hold(lock_);
  return availPuzzlesStatus_;
}

int SudokuPuzzleCache::puzzleCount(int difficulty) {
  if (!isValidDifficulty(difficulty)) return 0;
  std::lock_guard<platform::Condition> hold(lock_);
  return indexes_[difficulty];
}

std::shared_ptr<platform::Thread> SudokuPuzzleCache::startThread(std::function<void()> body) {
  std::shared_ptr<platform::Thread> thread = platform::Thread::create(std::move(body));
  {
    std::lock_guard<platform::Condition> hold(lock_);
    // Drops finished threads, so the list does not grow with each request.
    std::erase_if(threads_, [](const auto& started) { return started->isFinished(); });
    threads_.push_back(thread);
  }
  // Started after it is listed, so the destructor finds each thread that may be using the cache.
  thread->start();
  return thread;
}

bool SudokuPuzzleCache::anyStackHasRoom() const {
  return std::any_of(indexes_.begin(), indexes_.end(),
                     [](int32_t count) { return count < stackLimit; });
}

// The caller holds lock_ and has checked that the stack has room. The slots below the count are
// the filed ones, so the entry is written before the count goes up.
void SudokuPuzzleCache::filePuzzle(int difficulty, std::unique_ptr<SudokuPuzzle> puzzle, int score,
                                   int uniqueId) {
  const int slot = indexes_[difficulty];
  assert(slot < stackLimit);
  uniqueDBIds_[difficulty][slot] = uniqueId;
  puzzles_[difficulty][slot] = std::move(puzzle);
  puzzleScores_[difficulty][slot] = score;
  indexes_[difficulty] = slot + 1;
  availPuzzlesStatus_ = Status::roomLeft;
}

// Reads the counts without locking, so the caller must hold lock_.
void SudokuPuzzleCache::logCounts() const {
  for (int difficulty = 0; difficulty < difficultyCount; ++difficulty)
    platform::logLine("%d: %d", difficulty, indexes_[difficulty]);
}
