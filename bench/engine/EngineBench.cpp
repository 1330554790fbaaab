// Engine throughput: solve with the uniqueness test per puzzle set (the
// exact search beside the technique search it replaced, and the peer solver
// where it is installed), the worst time on random puzzles without a
// solution, score, hint, and the generator with the share of each difficulty
// it produces.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <qqwing.hpp>
#include <random>
#include <string>
#include <vector>

#include "engine/SudokuPuzzle.h"
#include "platform/foundation/Log.h"

namespace {

// The sets and how many of their puzzles are used (0 = all); bench/compare-peer
// reads this list through --print-sets so that both tools solve the same ones.
struct PuzzleSet {
  const char* name;
  const char* file;
  size_t limit;
  std::vector<std::string> puzzles;
};

std::vector<PuzzleSet>& puzzleSets() {
  static std::vector<PuzzleSet> sets = {
      {"17-clue", "17-clue.txt", 5000, {}},
      {"top1465", "top1465.txt", 0, {}},
      {"hardest-1106", "hardest-1106.txt", 0, {}},
      {"serg-benchmark", "serg-benchmark.txt", 1000, {}},
  };
  return sets;
}

std::string pathOf(const PuzzleSet& set) {
  return std::string(VELMORA_SHARED_DATA) + "/puzzles/" + set.file;
}

bool load(PuzzleSet& set) {
  std::ifstream in(pathOf(set));
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#' || line.size() < 81) continue;
    set.puzzles.push_back(line.substr(0, 81));
    if (set.limit != 0 && set.puzzles.size() == set.limit) break;
  }
  return !set.puzzles.empty();
}

std::unique_ptr<SudokuPuzzle> puzzleFromText(const std::string& text) {
  auto puzzle = std::make_unique<SudokuPuzzle>();
  for (int i = 0; i < 81; ++i) {
    if (text[i] >= '1' && text[i] <= '9') puzzle->setGiven(i / 9, i % 9, text[i] - '0');
  }
  return puzzle;
}

// The callers' uniqueness test: exactly nine cells of the answer read 0.
bool isUniqueSolution(const SudokuPuzzle& answer) {
  int zeros = 0;
  for (int i = 0; i < 81; ++i) zeros += answer.getCell(i / 9, i % 9) == 0;
  return zeros == 9;
}

int difficultyOf(int score) {
  if (score <= 2899) return 0;
  if (score <= 3699) return 1;
  if (score <= 5799) return 2;
  return 3;
}

const char* const kDifficultyNames[4] = {"easy", "medium", "hard", "extreme"};

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Milliseconds per puzzle of every repetition, by benchmark row, for the
// summary printed after the run.
std::map<std::string, std::vector<double>>& timesPerPuzzle() {
  static std::map<std::string, std::vector<double>> times;
  return times;
}

double medianOf(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

enum class Solver { exactSearch, techniqueSearch, peer };

const char* rowName(Solver solver) {
  switch (solver) {
    case Solver::exactSearch:
      return "solve/";
    case Solver::techniqueSearch:
      return "solveByTechniqueSearch/";
    case Solver::peer:
      return "qqwingLimitedToTwo/";
  }
  return "";
}

// The peer's solution count, limited to two as the engine's search stops at
// the second solution.
int peerSolutionCount(qqwing::SudokuBoard& board, const std::string& text) {
  int givens[81];
  for (int i = 0; i < 81; ++i) givens[i] = text[i] >= '1' && text[i] <= '9' ? text[i] - '0' : 0;
  board.setPuzzle(givens);
  return board.countSolutionsLimited();
}

void solveSet(benchmark::State& state, const PuzzleSet* set, Solver solver) {
  int64_t unique = 0;
  qqwing::SudokuBoard board;
  board.setRecordHistory(false);
  const Clock::time_point start = Clock::now();
  for (auto _ : state) {
    for (const std::string& text : set->puzzles) {
      switch (solver) {
        case Solver::exactSearch:
          unique += isUniqueSolution(*puzzleFromText(text)->solve());
          break;
        case Solver::techniqueSearch:
          unique += isUniqueSolution(*puzzleFromText(text)->solveByTechniqueSearch());
          break;
        case Solver::peer:
          unique += peerSolutionCount(board, text) == 1;
          break;
      }
    }
  }
  const auto solved = static_cast<int64_t>(state.iterations() * set->puzzles.size());
  timesPerPuzzle()[rowName(solver) + std::string(set->name)].push_back(millisecondsSince(start) /
                                                                       static_cast<double>(solved));
  state.SetItemsProcessed(solved);
  state.counters["puzzles"] = static_cast<double>(set->puzzles.size());
  state.counters["unique_share"] = static_cast<double>(unique) / static_cast<double>(solved);
}

// Random puzzles with 13 to 19 givens that clash nowhere and have no
// solution: the captures with missed and misread digits that once stalled
// the solver. Drawn from a fixed seed, so every run times the same ones.
std::vector<std::string> randomPuzzlesWithoutSolution(size_t wanted, size_t& drawn) {
  std::mt19937 random(20261219);
  std::vector<std::string> found;
  drawn = 0;
  while (found.size() < wanted) {
    ++drawn;
    const int givens = std::uniform_int_distribution<int>(13, 19)(random);
    std::vector<int> order(81);
    for (int i = 0; i < 81; ++i) order[i] = i;
    std::shuffle(order.begin(), order.end(), random);
    std::string text(81, '.');
    int placed = 0;
    for (const int cell : order) {
      if (placed == givens) break;
      bool used[10] = {};
      for (int other = 0; other < 81; ++other) {
        const bool peer = other / 9 == cell / 9 || other % 9 == cell % 9 ||
                          (other / 27 == cell / 27 && other % 9 / 3 == cell % 9 / 3);
        if (peer && text[other] != '.') used[text[other] - '0'] = true;
      }
      std::vector<int> free;
      for (int digit = 1; digit <= 9; ++digit)
        if (!used[digit]) free.push_back(digit);
      if (free.empty()) continue;
      text[cell] = static_cast<char>(
          '0' + free[std::uniform_int_distribution<size_t>(0, free.size() - 1)(random)]);
      ++placed;
    }
    if (puzzleFromText(text)->solve() == SudokuPuzzle::NO_SOLUTION()) found.push_back(text);
  }
  return found;
}

// The slowest of the puzzles (each timed as the best of three solves, so a
// stray interruption does not count), with the median and the mean.
void printWorstWithoutSolution() {
  const char* const kStalledOnce[] = {
      "7..14..........5.........6...1.9............1....54.....29.....8..43........6....",
      "..3.....11......3.8...7..4............82.1.......938.....9.......9.....5.........",
  };
  size_t drawn = 0;
  std::vector<std::string> puzzles = randomPuzzlesWithoutSolution(2000, drawn);
  const size_t randomCount = puzzles.size();
  for (const char* text : kStalledOnce) puzzles.push_back(text);
  std::vector<double> times;
  for (const std::string& text : puzzles) {
    const auto puzzle = puzzleFromText(text);
    double best = 1e300;
    for (int round = 0; round < 3; ++round) {
      const Clock::time_point start = Clock::now();
      benchmark::DoNotOptimize(puzzle->solve());
      best = std::min(best, millisecondsSince(start));
    }
    times.push_back(best);
  }
  const size_t worst = static_cast<size_t>(
      std::max_element(times.begin(), times.begin() + static_cast<long>(randomCount)) -
      times.begin());
  double total = 0;
  for (size_t i = 0; i < randomCount; ++i) total += times[i];
  std::vector<double> randomTimes(times.begin(), times.begin() + static_cast<long>(randomCount));
  std::printf(
      "\nRandom puzzles without a solution, 13 to 19 givens, no clash (%zu of %zu drawn):\n",
      randomCount, drawn);
  std::printf("  solve: worst %.3f ms, median %.4f ms, mean %.4f ms   target: worst < 50 ms, %s\n",
              times[worst], medianOf(randomTimes), total / static_cast<double>(randomCount),
              times[worst] < 50 ? "met" : "MISSED");
  std::printf("  slowest: %s\n", puzzles[worst].c_str());
  for (size_t i = randomCount; i < puzzles.size(); ++i)
    std::printf("  %s: %.4f ms\n", puzzles[i].c_str(), times[i]);
  std::printf("  (the technique search is not run here: it takes seconds to minutes on some)\n");
}

// Per set: the technique search, the exact search and the peer, as medians of
// the repetitions above, with the targets.
void printSolveSummary() {
  std::printf("\nsolve, ms per puzzle (medians of the repetitions above)\n");
  std::printf("%-16s %12s %12s %8s %14s %10s\n", "set", "technique", "exact", "speed-up",
              "qqwing (<= 2)", "vs qqwing");
  bool slower = false;
  for (const PuzzleSet& set : puzzleSets()) {
    if (set.puzzles.empty()) continue;
    const double technique =
        medianOf(timesPerPuzzle()[rowName(Solver::techniqueSearch) + std::string(set.name)]);
    const double exact =
        medianOf(timesPerPuzzle()[rowName(Solver::exactSearch) + std::string(set.name)]);
    const double peer = medianOf(timesPerPuzzle()[rowName(Solver::peer) + std::string(set.name)]);
    if (technique == 0 || exact == 0) continue;  // filtered out of this run
    slower |= exact > technique;
    std::printf("%-16s %12.4f %12.4f %7.1fx", set.name, technique, exact, technique / exact);
    if (peer > 0) {
      std::printf(" %14.4f %9.1fx", peer, peer / exact);
      if (std::strcmp(set.name, "hardest-1106") == 0)
        std::printf("  target >= 5x: %s", peer / exact >= 5 ? "met" : "MISSED");
    } else {
      std::printf(" %14s %10s", "not installed", "-");
    }
    std::printf("\n");
  }
  std::printf("no set slower than the technique search: %s\n", slower ? "MISSED" : "met");
}

void scoreSet(benchmark::State& state, const PuzzleSet* set) {
  std::vector<std::unique_ptr<SudokuPuzzle>> puzzles;
  for (const std::string& text : set->puzzles) puzzles.push_back(puzzleFromText(text));
  size_t next = 0;
  auto copy = std::make_unique<SudokuPuzzle>();
  for (auto _ : state) {
    copy->initFromPuzzle(*puzzles[next]);
    benchmark::DoNotOptimize(copy->scorePuzzle());
    next = (next + 1) % puzzles.size();
  }
  state.SetItemsProcessed(state.iterations());
}

void hintSet(benchmark::State& state, const PuzzleSet* set) {
  std::vector<std::unique_ptr<SudokuPuzzle>> puzzles;
  for (const std::string& text : set->puzzles) puzzles.push_back(puzzleFromText(text));
  size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(puzzles[next]->getNextCellForHint());
    next = (next + 1) % puzzles.size();
  }
  state.SetItemsProcessed(state.iterations());
}

// Per call, with the share of each difficulty (scored as the puzzle cache
// files them) and the time that one puzzle of each difficulty costs.
void generatePuzzle4(benchmark::State& state) {
  int64_t made[4] = {};
  for (auto _ : state) {
    auto puzzle = SudokuPuzzle::generatePuzzle4();
    auto copy = std::make_unique<SudokuPuzzle>();
    copy->initFromPuzzle(*puzzle);
    ++made[difficultyOf(copy->scorePuzzle())];
  }
  state.SetItemsProcessed(state.iterations());
  const double total = static_cast<double>(state.iterations());
  for (int d = 0; d < 4; ++d) {
    state.counters[std::string("share_") + kDifficultyNames[d]] =
        static_cast<double>(made[d]) / total;
    // Time per call divided by the share: seconds per puzzle of that difficulty.
    if (made[d] == 0) continue;
    state.counters[std::string("s_per_") + kDifficultyNames[d]] = benchmark::Counter(
        static_cast<double>(made[d]) / total,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  }
}

// Generates until every difficulty has 24 puzzles, as the puzzle cache fills.
void fillCache(benchmark::State& state) {
  for (auto _ : state) {
    int have[4] = {};
    int64_t calls = 0;
    while (have[0] < 24 || have[1] < 24 || have[2] < 24 || have[3] < 24) {
      auto puzzle = SudokuPuzzle::generatePuzzle4();
      auto copy = std::make_unique<SudokuPuzzle>();
      copy->initFromPuzzle(*puzzle);
      ++have[difficultyOf(copy->scorePuzzle())];
      ++calls;
    }
    state.counters["generated"] = static_cast<double>(calls);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--print-sets") == 0) {
    for (const PuzzleSet& set : puzzleSets())
      std::printf("%s\t%s\t%zu\n", set.name, pathOf(set).c_str(), set.limit);
    return 0;
  }
  platform::setLogSink([](const std::string&) {});  // the hint logs every technique

  // Results also go to bench-engine.json beside the program, for bench/compare-peer.
  std::vector<char*> arguments(argv, argv + argc);
  std::string outFlag = "--benchmark_out=" + std::string(argv[0]) + ".json";
  std::string formatFlag = "--benchmark_out_format=json";
  bool hasOut = false;
  for (int i = 1; i < argc; ++i) hasOut |= std::strncmp(argv[i], "--benchmark_out=", 16) == 0;
  if (!hasOut) {
    arguments.push_back(outFlag.data());
    arguments.push_back(formatFlag.data());
  }
  int count = static_cast<int>(arguments.size());
  benchmark::Initialize(&count, arguments.data());

  for (PuzzleSet& set : puzzleSets()) {
    if (!load(set)) {
      std::printf("skipping %s: %s not found\n", set.name, pathOf(set).c_str());
      continue;
    }
    std::printf("set %s: %zu puzzles%s\n", set.name, set.puzzles.size(),
                set.limit != 0 ? " (the first ones of the file)" : "");
    // The three rows of a set side by side: the technique search the exact
    // search replaced, the exact search, and the peer.
    for (const Solver solver : {Solver::techniqueSearch, Solver::exactSearch, Solver::peer}) {
      benchmark::RegisterBenchmark(
          (rowName(solver) + std::string(set.name)).c_str(),
          [&set, solver](benchmark::State& state) { solveSet(state, &set, solver); })
          ->Unit(benchmark::kMillisecond)
          ->MinTime(1.0)
          ->Repetitions(3)
          ->ReportAggregatesOnly(true);
    }
  }
  for (PuzzleSet& set : puzzleSets()) {
    if (std::strcmp(set.name, "top1465") != 0 || set.puzzles.empty()) continue;
    benchmark::RegisterBenchmark("scorePuzzle/top1465", scoreSet, &set)
        ->Unit(benchmark::kMicrosecond)
        ->Repetitions(3)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("getNextCellForHint/top1465", hintSet, &set)
        ->Unit(benchmark::kMicrosecond)
        ->Repetitions(3)
        ->ReportAggregatesOnly(true);
  }
  benchmark::RegisterBenchmark("generatePuzzle4", generatePuzzle4)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(400)
      ->Repetitions(3)
      ->ReportAggregatesOnly(true);
  benchmark::RegisterBenchmark("fill24OfEachDifficulty", fillCache)
      ->Unit(benchmark::kSecond)
      ->Iterations(1)
      ->Repetitions(3)
      ->ReportAggregatesOnly(true);

  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (!timesPerPuzzle().empty()) {
    printSolveSummary();
    printWorstWithoutSolution();
  }
  return 0;
}
