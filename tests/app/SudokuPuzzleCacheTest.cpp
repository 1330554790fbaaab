/*
 * Runs the puzzle cache against a real database file and checks that its stacks in memory, its
 * table rows and its status stay in step. Tests either insert rows first and then build a cache,
 * which loads them on construction, or file puzzles through AddPuzzle and take them with
 * GetPuzzle. Where a call may block, it runs on a thread started by the cache, and the log lines
 * collected under a mutex tell the main thread how far that thread has come. Results come back
 * through the main thread's event loop, so a test has to run the loop to see them. Counts of 24
 * and 96 recur: a stack holds 24 puzzles, and there are four stacks, one per difficulty.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "DatabaseFixture.h"
#include "app/PuzzleDatabase.h"
#include "app/SudokuPuzzleCache.h"
#include "app/Utils.h"
#include "engine/SudokuPuzzle.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/Random.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Thread.h"

namespace {

using Status = SudokuPuzzleCache::Status;
using Rows = std::vector<std::string>;

// Puzzles with a unique solution, one per difficulty, with their scores.
struct KnownPuzzle {
  // The 81 cells row by row, with '0' for an empty cell.
  const char* givens;
  // Decides the difficulty index that insertRows stores with the row, so it has to match the score
  // the cache works out for the same givens.
  int score;
};
const KnownPuzzle easy{
    "530070000600195000098000060800060003400803001700020006060000280000419005000080079", 2601};
const KnownPuzzle otherEasy{
    "309100042008400070000009100030000004091050760600000090003200000010008400970001203", 2652};
const KnownPuzzle medium{
    "030600501060091800000004029000000104900000006301000000790500000003760050502008060", 3657};
const KnownPuzzle hard{
    "000000010400000000020000000000050407008000300001090000300400200050100000000806000", 5386};
const KnownPuzzle extreme{
    "100000002090400050006000700050903000000070000000850040700000600030009080002000001", 8820};
// The position is the difficulty index, 0 for Easy to 3 for Extreme, so loops over d can use it
// for both the puzzle and its stack.
const KnownPuzzle byDifficulty[] = {easy, medium, hard, extreme};

// Bounds a wait on the cache's threads; only a hang fails the test. The
// generator runs at the lowest priority, so on a machine whose cores are all
// busy it gets a small share of one and a pass can take minutes (more under a
// sanitizer): the bound stays below ctest's timeout, far above any real run.
constexpr double hangGuardSeconds = 480.0;

// The text must have 81 digits. Cell 10, for example, goes to row 10 / 9 = 1 and column 10 % 9 =
// 1.
std::unique_ptr<SudokuPuzzle> puzzleOf(const std::string& givens) {
  auto puzzle = std::make_unique<SudokuPuzzle>();
  for (int cell = 0; cell < 81; ++cell) puzzle->setGiven(cell / 9, cell % 9, givens[cell] - '0');
  return puzzle;
}

// Inverse of puzzleOf. getCellFromRow answers one less than the digit, with -1 for an empty cell,
// hence the + 1: a 5 is read as 4 and written as '5', an empty cell becomes '0'.
std::string givensOf(const SudokuPuzzle& puzzle) {
  std::string text(81, '0');
  for (int cell = 0; cell < 81; ++cell)
    text[cell] = static_cast<char>('0' + puzzle.getCellFromRow(cell / 9, cell % 9) + 1);
  return text;
}

// Scores a copy, so the caller's const puzzle keeps its state.
int scoreOf(const SudokuPuzzle& puzzle) {
  SudokuPuzzle copy;
  copy.initFromPuzzle(puzzle);
  return copy.scorePuzzle();
}

// What a request thread hands back to the main thread.
struct Delivery {
  // Kept apart from the puzzle because a request can end without one: delivered with a null puzzle
  // means that GetPuzzle gave up. Both fields are written and read on the main thread, so they
  // need no lock.
  bool delivered = false;
  std::unique_ptr<SudokuPuzzle> puzzle;
};

class SudokuPuzzleCacheTest : public DatabaseFixture {
 protected:
  void SetUp() override {
    DatabaseFixture::SetUp();
    // A skip in the base SetUp only returns from that function, so it has to be tested here before
    // the rest goes on.
    if (IsSkipped()) return;
    ensureQtApplication();
    useFreshWorkingFile();
    // Set before a test builds its cache, so the lines logged while loading are kept too. Threads
    // of the cache log as well, hence the mutex.
    previousSink = platform::setLogSink([this](const std::string& text) {
      std::lock_guard<std::mutex> hold(logMutex);
      log.push_back(text);
    });
  }

  void TearDown() override {
    platform::setLogSink(previousSink);
    // A test's random source may refer to a local variable of that test, so it must not stay set
    // for the next one.
    platform::setRandomSource(nullptr);
    DatabaseFixture::TearDown();
  }

  // Counts lines equal to the whole text, including a trailing newline where the cache logs one.
  int logCount(const std::string& line) {
    std::lock_guard<std::mutex> hold(logMutex);
    int count = 0;
    for (const std::string& text : log) count += text == line ? 1 : 0;
    return count;
  }

  // Writes to the table directly, past any cache: only a cache built afterwards loads these rows.
  // Call it first.
  void insertRows(const KnownPuzzle& puzzle, int count) {
    const int difficulty = Utils::getDifficultyIndexFromScore(puzzle.score);
    for (int i = 0; i < count; ++i)
      ASSERT_GT(PuzzleDatabase::insertIntoCache(puzzle.givens, puzzle.score, difficulty), 0);
  }

  // The generator may be writing: wait for its lock.
  int rowCount() {
    sqlite3* database = nullptr;
    sqlite3_open(workingPath.c_str(), &database);
    // Ten seconds, in milliseconds. Without it the query would fail at once with a busy error
    // while another connection holds the lock.
    sqlite3_busy_timeout(database, 10000);
    Rows rows;
    sqlite3_exec(database, "SELECT COUNT(*) FROM PuzzleCache;", PuzzleDatabase::readRowsCallback,
                 &rows, nullptr);
    sqlite3_close(database);
    EXPECT_EQ(rows.size(), 1u);
    // -1 can't be mistaken for a real count, so a failed query also fails the caller's comparison.
    return rows.empty() ? -1 : std::atoi(rows[0].c_str());
  }

  // A request on a thread of the cache; the puzzle comes back through the
  // main thread, so waiting for it means running the event loop.
  std::shared_ptr<Delivery> request(SudokuPuzzleCache& cache, int difficulty) {
    // Shared by the test and the thread's callbacks, so it stays valid whichever of them ends
    // last. The cache is captured by reference instead and must outlive the thread's work.
    auto delivery = std::make_shared<Delivery>();
    cache.startRequestThread([&cache, difficulty, delivery] {
      std::shared_ptr<SudokuPuzzle> puzzle = cache.GetPuzzle(difficulty);
      // Posted without waiting: a request thread that waited here would hang if the main thread
      // were itself waiting for that thread to end, as when the cache is destroyed.
      platform::performOnMainThread(
          [delivery, puzzle]() mutable {
            delivery->delivered = true;
            if (puzzle) {
              delivery->puzzle = std::make_unique<SudokuPuzzle>();
              delivery->puzzle->initFromPuzzle(*puzzle);
            }
          },
          /*waitUntilDone=*/false);
    });
    return delivery;
  }

  // False when the guard time runs out first.
  static bool waitForDelivery(const Delivery& delivery) {
    return platform::runLoopUntil([&delivery] { return delivery.delivered; }, hangGuardSeconds);
  }

  std::mutex logMutex;
  std::vector<std::string> log;
  platform::LogSink previousSink;
};

TEST_F(SudokuPuzzleCacheTest, LoadingFilesRowsByScoreAndLeavesRowsPastAFullStack) {
  insertRows(easy, 30);
  insertRows(hard, 2);
  // Read before anything is taken, so the list still holds the ids of all 32 rows.
  const Rows rows = querySql("SELECT uniqueId FROM PuzzleCache ORDER BY uniqueId;");

  SudokuPuzzleCache cache;
  EXPECT_EQ(cache.puzzleCount(0), 24);
  EXPECT_EQ(cache.puzzleCount(1), 0);
  EXPECT_EQ(cache.puzzleCount(2), 2);
  EXPECT_EQ(cache.availPuzzlesStatus(), Status::roomLeft);
  EXPECT_EQ(rowCount(), 32) << "rows past a full stack stay in the table";
  EXPECT_EQ(logCount("Puzzles in DB:\n"), 1);
  EXPECT_EQ(logCount("0: 24"), 1);
  EXPECT_EQ(logCount("2: 2"), 1);

  // The last of the 24 rows filed is on top; taking it deletes its row.
  std::unique_ptr<SudokuPuzzle> taken = cache.GetPuzzle(0);
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(givensOf(*taken), easy.givens);
  EXPECT_EQ(rowCount(), 31);
  // The ids ascend and the index starts at 0: rows[23] is the 24th Easy row, the last one filed,
  // and rows[24] is the first that found no room.
  EXPECT_TRUE(querySql("SELECT 1 FROM PuzzleCache WHERE uniqueId=" + rows[23] + ";").empty());
  EXPECT_FALSE(querySql("SELECT 1 FROM PuzzleCache WHERE uniqueId=" + rows[24] + ";").empty());
}

TEST_F(SudokuPuzzleCacheTest, StatusAtLoading) {
  struct Case {
    const char* what;
    int rowsPerDifficulty[4];
    Status status;
  };
  const Case cases[] = {
      {"empty table", {0, 0, 0, 0}, Status::nothingFiled},
      {"one puzzle", {0, 0, 1, 0}, Status::roomLeft},
      {"one stack with room", {24, 24, 23, 24}, Status::roomLeft},
      {"all four stacks full", {24, 24, 24, 24}, Status::allFull},
      {"more rows than room", {30, 25, 24, 26}, Status::allFull},
  };
  for (const Case& c : cases) {
    // Without a new file the rows of the earlier cases would add up, and the later counts would be
    // wrong.
    useFreshWorkingFile();
    for (int d = 0; d < 4; ++d) insertRows(byDifficulty[d], c.rowsPerDifficulty[d]);
    SudokuPuzzleCache cache;
    EXPECT_EQ(cache.availPuzzlesStatus(), c.status) << c.what;
  }
}

// Each bad row is labelled difficulty 0, so one that got loaded would raise the count of stack 0
// above the single sound puzzle.
TEST_F(SudokuPuzzleCacheTest, DamagedRowsAreDeletedAndNeverLoaded) {
  insertRows(easy, 1);
  const std::string soundId = querySql("SELECT uniqueId FROM PuzzleCache;").at(0);
  // fixedCells and score as SQL values.
  const std::pair<std::string, std::string> damaged[] = {
      {"'" + std::string(80, '1') + "'", "100"},           // too short
      {"'" + std::string(80, '0') + "x'", "100"},          // not a digit
      {"NULL", "100"},                                     // no cells
      {"'" + std::string(medium.givens) + "'", "'hard'"},  // no score
      {"'55" + std::string(79, '0') + "'", "100"},         // a digit twice in a row
      {"'5" + std::string(8, '0') + "5" + std::string(71, '0') + "'", "100"},  // in a column
      {"'5" + std::string(9, '0') + "5" + std::string(70, '0') + "'", "100"},  // in a box
  };
  // The repeated digits stand in texts of the full 81 characters, so only the clash can reject
  // them. In the column case the 5s are cells 0 and 9, both in column 0. In the box case they are
  // cells 0 and 10, which share neither row nor column.
  for (const auto& [fixedCells, score] : damaged) {
    ASSERT_EQ(runSql("INSERT INTO PuzzleCache (fixedCells, score, difficulty) VALUES (" +
                     fixedCells + ", " + score + ", 0);"),
              SQLITE_OK)
        << fixedCells;
  }

  SudokuPuzzleCache cache;
  EXPECT_EQ(cache.puzzleCount(0), 1);
  EXPECT_EQ(cache.puzzleCount(1), 0);
  EXPECT_EQ(querySql("SELECT uniqueId FROM PuzzleCache;"), Rows{soundId});
}

TEST_F(SudokuPuzzleCacheTest, FilingKeepsARowPerPuzzleAndRequestsTakeTheNewestFirst) {
  SudokuPuzzleCache cache;
  EXPECT_EQ(cache.availPuzzlesStatus(), Status::nothingFiled);
  // puzzleOf passes only the givens, so the scores and difficulties expected below are the cache's
  // own work.
  cache.AddPuzzle(puzzleOf(easy.givens));
  EXPECT_EQ(cache.availPuzzlesStatus(), Status::roomLeft);
  cache.AddPuzzle(puzzleOf(otherEasy.givens));
  cache.AddPuzzle(puzzleOf(extreme.givens));
  // The indexes in the line are the difficulty and the place in its stack, both from 0: the second
  // Easy puzzle lands in puzzles[0][1].
  EXPECT_EQ(logCount("Added Easy (score: 2601) puzzle to puzzles[0][0]."), 1);
  EXPECT_EQ(logCount("Added Easy (score: 2652) puzzle to puzzles[0][1]."), 1);
  EXPECT_EQ(logCount("Added Extreme! (score: 8820) puzzle to puzzles[3][0]."), 1);
  EXPECT_EQ(
      querySql("SELECT fixedCells, score, difficulty FROM PuzzleCache ORDER BY uniqueId;"),
      (Rows{easy.givens, "2601", "0", otherEasy.givens, "2652", "0", extreme.givens, "8820", "3"}));

  // Last in, first out: otherEasy was filed after easy and comes back first.
  std::unique_ptr<SudokuPuzzle> first = cache.GetPuzzle(0);
  std::unique_ptr<SudokuPuzzle> second = cache.GetPuzzle(0);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(givensOf(*first), otherEasy.givens);
  EXPECT_EQ(givensOf(*second), easy.givens);
  EXPECT_EQ(cache.puzzleCount(0), 0);
  EXPECT_EQ(querySql("SELECT fixedCells FROM PuzzleCache;"), Rows{extreme.givens});
  EXPECT_EQ(cache.availPuzzlesStatus(), Status::roomLeft);
}

TEST_F(SudokuPuzzleCacheTest, FullStacksDropPuzzlesAndTheStatusFollowsTheLimit) {
  // 23 Easy rows and 3 x 24 others make 95, one short of a full cache.
  insertRows(easy, 23);
  for (int d = 1; d < 4; ++d) insertRows(byDifficulty[d], 24);
  SudokuPuzzleCache cache;
  ASSERT_EQ(cache.availPuzzlesStatus(), Status::roomLeft);

  // A full Hard stack drops the puzzle while the Easy stack has room.
  cache.AddPuzzle(puzzleOf(hard.givens));
  EXPECT_EQ(cache.puzzleCount(2), 24);
  EXPECT_EQ(cache.availPuzzlesStatus(), Status::roomLeft);
  EXPECT_EQ(rowCount(), 95);

  // The last free slot leaves the status at 1; the next puzzle that meets a
  // full stack sets it to 2 and gets no row.
  cache.AddPuzzle(puzzleOf(otherEasy.givens));
  EXPECT_EQ(cache.puzzleCount(0), 24);
  EXPECT_EQ(cache.availPuzzlesStatus(), Status::roomLeft);
  EXPECT_EQ(rowCount(), 96);
  // This call returns because the status still says roomLeft when it begins. Once the status is
  // allFull, a further AddPuzzle on this thread would block, with nobody left to make room.
  cache.AddPuzzle(puzzleOf(easy.givens));
  EXPECT_EQ(cache.puzzleCount(0), 24);
  EXPECT_EQ(cache.availPuzzlesStatus(), Status::allFull);
  EXPECT_EQ(rowCount(), 96);

  // A request always leaves the status at 1.
  ASSERT_NE(cache.GetPuzzle(3), nullptr);
  EXPECT_EQ(cache.availPuzzlesStatus(), Status::roomLeft);
  EXPECT_EQ(cache.puzzleCount(3), 23);
}

TEST_F(SudokuPuzzleCacheTest, FilingIntoAFullCacheWaitsUntilARequestMakesRoom) {
  for (int d = 0; d < 4; ++d) insertRows(byDifficulty[d], 24);
  SudokuPuzzleCache cache;
  ASSERT_EQ(cache.availPuzzlesStatus(), Status::allFull);

  // Files from a second thread since the call may block. The result is the same whichever thread
  // is first: the filer waits for the request, or finds the room already made.
  std::shared_ptr<platform::Thread> filer =
      cache.startRequestThread([&cache] { cache.AddPuzzle(puzzleOf(otherEasy.givens)); });
  std::unique_ptr<SudokuPuzzle> taken = cache.GetPuzzle(0);
  ASSERT_NE(taken, nullptr);
  ASSERT_TRUE(filer->waitUntilFinished(hangGuardSeconds));
  // 24 - 1 taken + 1 filed. The other Easy puzzle is used so that its row can be told from the 24
  // loaded ones.
  EXPECT_EQ(cache.puzzleCount(0), 24);
  EXPECT_EQ(querySql("SELECT COUNT(*) FROM PuzzleCache WHERE fixedCells='" +
                     std::string(otherEasy.givens) + "';"),
            Rows{"1"});
}

TEST_F(SudokuPuzzleCacheTest, ACancelledFilerWaitingForRoomReturnsWithoutFiling) {
  for (int d = 0; d < 4; ++d) insertRows(byDifficulty[d], 24);
  SudokuPuzzleCache cache;
  std::shared_ptr<platform::Thread> filer =
      cache.startRequestThread([&cache] { cache.AddPuzzle(puzzleOf(otherEasy.givens)); });
  // No request makes room here, so only the cancellation can end the filer's wait.
  cache.cancelThread(filer);
  ASSERT_TRUE(filer->waitUntilFinished(hangGuardSeconds));
  EXPECT_EQ(rowCount(), 96);
  EXPECT_EQ(cache.availPuzzlesStatus(), Status::allFull);
}

TEST_F(SudokuPuzzleCacheTest, ARequestWaitsForItsOwnDifficulty) {
  SudokuPuzzleCache cache;
  std::shared_ptr<Delivery> delivery = request(cache, 1);
  // The log line is the sign that the request has found its stack empty; filing earlier could let
  // it succeed without ever waiting.
  ASSERT_TRUE(platform::runLoopUntil([&] { return logCount("Waiting for puzzles...") >= 1; },
                                     hangGuardSeconds));

  // An Easy puzzle wakes the request, which tests again and goes on waiting.
  cache.AddPuzzle(puzzleOf(easy.givens));
  ASSERT_TRUE(platform::runLoopUntil([&] { return logCount("Waiting for puzzles...") >= 2; },
                                     hangGuardSeconds));
  // Runs whatever is already queued for the main thread, so a delivery made by mistake would show
  // in the next check.
  platform::runLoopFor(0);
  EXPECT_FALSE(delivery->delivered);

  cache.AddPuzzle(puzzleOf(medium.givens));
  ASSERT_TRUE(waitForDelivery(*delivery));
  ASSERT_NE(delivery->puzzle, nullptr);
  EXPECT_EQ(givensOf(*delivery->puzzle), medium.givens);
  EXPECT_EQ(cache.puzzleCount(0), 1);
  EXPECT_EQ(querySql("SELECT fixedCells FROM PuzzleCache;"), Rows{easy.givens});
}

TEST_F(SudokuPuzzleCacheTest, ARequestOnAnEmptyTableWaitsUntilTheGeneratorDelivers) {
  // A fixed start makes the sequence repeatable; the unsigned arithmetic wraps at 32 bits.
  // Declared before the cache, it outlives the threads that draw from it.
  uint32_t state = 12345;
  platform::setRandomSource([&state] {
    state = state * 1664525u + 1013904223u;
    return state;
  });
  SudokuPuzzleCache cache;
  std::shared_ptr<Delivery> delivery = request(cache, 0);
  std::shared_ptr<platform::Thread> generator = cache.startGeneratorThread();
  ASSERT_TRUE(waitForDelivery(*delivery));
  // The generator has to be finished before the stacks and rows are counted, or a puzzle filed in
  // between would upset the sums.
  cache.cancelThread(generator);
  ASSERT_TRUE(generator->waitUntilFinished(hangGuardSeconds));

  ASSERT_NE(delivery->puzzle, nullptr);
  EXPECT_EQ(Utils::getDifficultyIndexFromScore(scoreOf(*delivery->puzzle)), 0);
  EXPECT_TRUE(Utils::hasUniqueSolution(*delivery->puzzle));
  // With this seed, harder puzzles come first: they did not end the wait.
  int harder = 0;
  for (int d = 1; d < 4; ++d) harder += cache.puzzleCount(d);
  EXPECT_GT(harder, 0);
  // More than one line means that the request was woken by a puzzle of another difficulty and went
  // back to waiting.
  EXPECT_GT(logCount("Waiting for puzzles..."), 1);
  // Every stocked puzzle has its row, and the taken one has none.
  EXPECT_EQ(rowCount(), harder + cache.puzzleCount(0));
  EXPECT_TRUE(
      querySql("SELECT 1 FROM PuzzleCache WHERE fixedCells='" + givensOf(*delivery->puzzle) + "';")
          .empty());
}

// The calling thread's nice value (19 is the lowest priority).
int niceValueOfThisThread() {
  // -1 is a valid nice value as well as getpriority's error result, so errno is cleared first and
  // tells the two apart.
  errno = 0;
  // Linux keeps a nice value per thread, and the thread id selects the calling thread rather than
  // the whole process.
  const int niceValue = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
  EXPECT_EQ(errno, 0);
  return niceValue;
}

TEST_F(SudokuPuzzleCacheTest,
       TheGeneratorFilesAtTheLowestPriorityAndStopsAfterItsPassWhenCancelled) {
  // The nice value of the thread that files each puzzle, read on that thread.
  std::mutex niceMutex;
  std::vector<int> filerNiceValues;
  // Replaces the fixture's sink, so logCount sees no new lines in this test.
  platform::setLogSink([&](const std::string& text) {
    // rfind from position 0 can match only at the start, which makes this a prefix test.
    if (text.rfind("Added ", 0) != 0) return;
    const int niceValue = niceValueOfThisThread();
    std::lock_guard<std::mutex> hold(niceMutex);
    filerNiceValues.push_back(niceValue);
  });
  const int mainNiceValue = niceValueOfThisThread();

  SudokuPuzzleCache cache;
  std::shared_ptr<platform::Thread> generator = cache.startGeneratorThread();
  // Waits for a row to appear, so at least one puzzle was filed before the cancellation.
  ASSERT_TRUE(platform::runLoopUntil([&] { return rowCount() > 0; }, hangGuardSeconds));
  cache.cancelThread(generator);
  ASSERT_TRUE(generator->waitUntilFinished(hangGuardSeconds));
  {
    std::lock_guard<std::mutex> hold(niceMutex);
    ASSERT_FALSE(filerNiceValues.empty());
    for (const int niceValue : filerNiceValues) EXPECT_EQ(niceValue, 19);
  }
  EXPECT_EQ(niceValueOfThisThread(), mainNiceValue) << "the main thread keeps its priority";
  const int rows = rowCount();
  int stocked = 0;
  for (int d = 0; d < 4; ++d) stocked += cache.puzzleCount(d);
  // A cancelled generator must not leave a puzzle without its row or a row without its puzzle.
  EXPECT_EQ(stocked, rows);
  platform::runLoopFor(0.05);
  EXPECT_EQ(rowCount(), rows) << "nothing is filed after the thread ended";
}

TEST_F(SudokuPuzzleCacheTest, DestructionStopsEveryThreadTheCacheStarted) {
  // A request for a stack that nothing fills waits without a time limit.
  std::shared_ptr<Delivery> delivery;
  {
    SudokuPuzzleCache cache;
    delivery = request(cache, 1);
    ASSERT_TRUE(platform::runLoopUntil([&] { return logCount("Waiting for puzzles...") >= 1; },
                                       hangGuardSeconds));
  }
  // The cache is gone by now. Its destructor ended the wait, and the callback posted by the thread
  // runs only in this loop; the null puzzle shows that the request gave up.
  ASSERT_TRUE(waitForDelivery(*delivery));
  EXPECT_EQ(delivery->puzzle, nullptr);

  // A generator and a filer waiting for room in a full cache.
  for (int d = 0; d < 4; ++d) insertRows(byDifficulty[d], 24);
  // Held outside the block, so the threads can still be asked about their state after the cache is
  // destroyed.
  std::shared_ptr<platform::Thread> generator;
  std::shared_ptr<platform::Thread> filer;
  {
    SudokuPuzzleCache cache;
    generator = cache.startGeneratorThread();
    filer = cache.startRequestThread([&cache] { cache.AddPuzzle(puzzleOf(easy.givens)); });
  }
  // Asked without waiting: the destructor itself must not return before its threads have ended.
  EXPECT_TRUE(generator->isFinished());
  EXPECT_TRUE(filer->isFinished());
  // The first half filed nothing, so these are the 4 x 24 rows inserted above, and neither thread
  // added one.
  EXPECT_EQ(rowCount(), 96);
}

TEST_F(SudokuPuzzleCacheTest, TheDatabaseFileIsTheOneOfTheCachesCreation) {
  SudokuPuzzleCache cache;
  EXPECT_EQ(cache.databasePath(), workingPath);
  // The documents folder moves (as between two test harnesses).
  const std::filesystem::path otherFolder = folder / "other-documents";
  std::filesystem::create_directories(otherFolder);
  const std::string otherDatabase = (otherFolder / PuzzleDatabase::fileName).string();
  ASSERT_TRUE(buildDatabase(otherDatabase));
  ::setenv("VELMORA_DOCUMENTS", otherFolder.c_str(), 1);
  ASSERT_EQ(PuzzleDatabase::workingFilePath(), otherDatabase);

  cache.AddPuzzle(puzzleOf(easy.givens));
  // rowCount opens workingPath, still the first file, while readCache follows the folder that is
  // set now.
  EXPECT_EQ(rowCount(), 1);
  EXPECT_EQ(PuzzleDatabase::readCache().size(), 0u) << "nothing lands in the other database";
  // Taking the puzzle must delete its row from the first file too, not only file it there.
  ASSERT_NE(cache.GetPuzzle(0), nullptr);
  EXPECT_EQ(rowCount(), 0);
}

}  // namespace
