// The puzzle cache's first fill, as a fresh install sees it: an empty
// PuzzleCache table, one generator thread at its priority, the whole process
// on one core. Per run: when each difficulty gets its first puzzle (what a
// difficulty button waits for) and when each stack reaches 24.
#include <benchmark/benchmark.h>
#include <sched.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/SudokuPuzzleCache.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Thread.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int difficultyCount = SudokuPuzzleCache::difficultyCount;
const char* const difficultyNames[difficultyCount] = {"Easy", "Medium", "Hard", "Extreme!"};
// How often the main thread looks at the counts.
constexpr double pollSeconds = 0.002;

struct FillTimes {
  std::array<double, difficultyCount> firstPuzzle{};  // seconds to the stack's first puzzle
  std::array<double, difficultyCount> full{};         // seconds to its 24th
};

// A new database file built from the project's schema.
bool buildEmptyDatabase(const std::string& path) {
  std::ifstream schemaFile(std::string(VELMORA_SOURCE_DIR) + "/resources/schema.sql");
  if (!schemaFile) return false;
  std::stringstream schema;
  schema << schemaFile.rdbuf();
  std::filesystem::remove(path);
  sqlite3* database = nullptr;
  const bool built =
      sqlite3_open(path.c_str(), &database) == SQLITE_OK &&
      sqlite3_exec(database, schema.str().c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(database);
  return built;
}

std::string databasePath() {
  static const std::string path = (std::filesystem::temp_directory_path() /
                                   ("velmora-cache-bench-" + std::to_string(::getpid()) + ".db"))
                                      .string();
  return path;
}

FillTimes fillFromEmpty() {
  FillTimes times;
  std::array<bool, difficultyCount> seen{};
  std::array<bool, difficultyCount> filled{};
  SudokuPuzzleCache cache(databasePath());
  const Clock::time_point start = Clock::now();
  std::shared_ptr<platform::Thread> generator = cache.startGeneratorThread();
  int stacksFull = 0;
  while (stacksFull < difficultyCount) {
    platform::Thread::sleepFor(pollSeconds);
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    for (int d = 0; d < difficultyCount; ++d) {
      const int count = cache.puzzleCount(d);
      if (!seen[d] && count > 0) {
        seen[d] = true;
        times.firstPuzzle[d] = elapsed;
      }
      if (!filled[d] && count >= SudokuPuzzleCache::stackLimit) {
        filled[d] = true;
        times.full[d] = elapsed;
        ++stacksFull;
      }
    }
  }
  cache.cancelThread(generator);
  return times;
}

FillTimes& worst() {
  static FillTimes times;
  return times;
}

void BM_CacheFirstFill(benchmark::State& state) {
  if (!buildEmptyDatabase(databasePath())) {
    state.SkipWithError("no database schema");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    buildEmptyDatabase(databasePath());
    state.ResumeTiming();
    const FillTimes times = fillFromEmpty();
    double allFull = 0.0;
    double longestFirstWait = 0.0;
    for (int d = 0; d < difficultyCount; ++d) {
      allFull = std::max(allFull, times.full[d]);
      longestFirstWait = std::max(longestFirstWait, times.firstPuzzle[d]);
      worst().full[d] = std::max(worst().full[d], times.full[d]);
      worst().firstPuzzle[d] = std::max(worst().firstPuzzle[d], times.firstPuzzle[d]);
    }
    state.SetIterationTime(allFull);
    state.counters["easy_full_s"] += times.full[0];
    state.counters["medium_full_s"] += times.full[1];
    state.counters["hard_full_s"] += times.full[2];
    state.counters["extreme_full_s"] += times.full[3];
    state.counters["longest_first_wait_ms"] += longestFirstWait * 1000.0;
  }
  for (auto& [name, counter] : state.counters) counter.flags = benchmark::Counter::kAvgIterations;
  std::filesystem::remove(databasePath());
}
BENCHMARK(BM_CacheFirstFill)->Iterations(5)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  // One core for the whole process; the generator thread sets its own priority.
  cpu_set_t oneCore;
  CPU_ZERO(&oneCore);
  CPU_SET(std::max(sched_getcpu(), 0), &oneCore);
  if (sched_setaffinity(0, sizeof oneCore, &oneCore) != 0) std::perror("sched_setaffinity");
  platform::setLogSink([](const std::string&) {});

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  std::printf("Slowest of the runs, seconds from an empty table:\n");
  std::printf("%-10s %14s %14s\n", "stack", "first puzzle", "24 puzzles");
  for (int d = 0; d < difficultyCount; ++d) {
    std::printf("%-10s %14.3f %14.3f\n", difficultyNames[d], worst().firstPuzzle[d],
                worst().full[d]);
  }
  return 0;
}
