// Engine throughput: solve with the uniqueness test per puzzle set, score,
// hint, and the generator with the share of each difficulty it produces.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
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

void solveSet(benchmark::State& state, const PuzzleSet* set) {
  int64_t unique = 0;
  for (auto _ : state) {
    for (const std::string& text : set->puzzles) {
      const SudokuPuzzle::Result answer = puzzleFromText(text)->solve();
      unique += isUniqueSolution(*answer);
    }
  }
  const auto solved = static_cast<int64_t>(state.iterations() * set->puzzles.size());
  state.SetItemsProcessed(solved);
  state.counters["puzzles"] = static_cast<double>(set->puzzles.size());
  state.counters["unique_share"] = static_cast<double>(unique) / static_cast<double>(solved);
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
    benchmark::RegisterBenchmark((std::string("solve/") + set.name).c_str(), solveSet, &set)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(1.0)
        ->Repetitions(3)
        ->ReportAggregatesOnly(true);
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
  return 0;
}
