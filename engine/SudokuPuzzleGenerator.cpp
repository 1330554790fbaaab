// Random grids and the half-turn symmetric puzzle generators.
#include <memory>

#include "engine/SudokuPuzzle.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Random.h"

namespace {

constexpr int kCellCount = 81;
// Phase 1 stops at the first removal that leaves more empty cells than this.
constexpr int kPhaseOneEmptyCells = 39;

int partnerOf(int cell) { return 80 - cell; }

// Which cells are empty in the puzzle being made; always half-turn symmetric.
struct CellFlags {
  bool flags[kCellCount] = {};
  bool& operator[](int cell) { return flags[cell]; }
  bool operator[](int cell) const { return flags[cell]; }
  void markPair(int cell) {
    flags[cell] = true;
    flags[partnerOf(cell)] = true;
  }
  void clearPair(int cell) {
    flags[cell] = false;
    flags[partnerOf(cell)] = false;
  }
};

// `trial` becomes a new puzzle holding the grid's digits outside `removed`.
void buildTrial(const SudokuPuzzle& grid, const CellFlags& removed, SudokuPuzzle& trial) {
  trial.init();
  for (int cell = 0; cell < kCellCount; ++cell) {
    if (removed[cell]) continue;
    trial.setCell(cell / 9, cell % 9, grid.cells[cell / 9][cell % 9]);
  }
}

std::unique_ptr<SudokuPuzzle> puzzleOf(const SudokuPuzzle& grid, const CellFlags& removed) {
  auto puzzle = std::make_unique<SudokuPuzzle>();
  buildTrial(grid, removed, *puzzle);
  return puzzle;
}

// Where the first phase ends: at the first removal that leaves enough empty
// cells, or only when every cell has been tried.
enum class PhaseEnd { atEnoughEmptyCells, afterEveryCell };

// Empties random pairs while the techniques still solve the puzzle; a pair
// that breaks that is kept for the rest of the phase.
void removePairsWhileHumanSoluble(const SudokuPuzzle& grid, CellFlags& removed, PhaseEnd end) {
  CellFlags kept;
  auto trial = std::make_unique<SudokuPuzzle>();
  for (const int cell : SudokuPuzzle::generateRandomPermutation(kCellCount)) {
    if (kept[cell] || removed[cell]) continue;
    removed.markPair(cell);
    buildTrial(grid, removed, *trial);
    if (!trial->isHumanSoluble()) {
      removed.clearPair(cell);
      kept.markPair(cell);
    } else if (end == PhaseEnd::atEnoughEmptyCells && trial->cellsRemaining > kPhaseOneEmptyCells) {
      return;
    }
  }
}

// Greedy phase: empties, sweep after sweep, the pair whose removal keeps the
// puzzle human-soluble with the highest score, until no pair qualifies.
void removeHardestPairs(const SudokuPuzzle& grid, CellFlags& removed) {
  auto trial = std::make_unique<SudokuPuzzle>();
  for (;;) {
    const std::vector<int> order = SudokuPuzzle::generateRandomPermutation(kCellCount);
    int bestScore = 0;
    int bestCell = -1;
    // Both cells of a pair give the same trial puzzle and score; the second
    // can never beat the first (ties keep the earlier cell), so it is skipped.
    bool tried[kCellCount] = {};
    for (const int cell : order) {
      if (removed[cell]) continue;
      tried[cell] = true;
      if (tried[partnerOf(cell)] && partnerOf(cell) != cell) continue;
      removed.markPair(cell);
      buildTrial(grid, removed, *trial);
      if (trial->isHumanSoluble()) {
        const int score = trial->scorePuzzle();
        if (score > bestScore) {
          bestScore = score;
          bestCell = cell;
        }
      }
      removed.clearPair(cell);
    }
    if (bestCell < 0) return;
    removed.markPair(bestCell);
  }
}

}  // namespace

std::vector<int> SudokuPuzzle::generateRandomPermutation(int count) {
  if (count <= 0) return {};
  std::vector<int> permutation(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) permutation[i] = i;
  for (int i = 0; i < count; ++i) {
    const uint32_t j = platform::random32() % static_cast<uint32_t>(count);
    std::swap(permutation[i], permutation[j]);
  }
  return permutation;
}

std::vector<int> SudokuPuzzle::generateRandomPermutation() { return generateRandomPermutation(9); }

SudokuPuzzle::Result SudokuPuzzle::generateRandomGrid() {
  makeEliminations(LogSwitch::off);
  if (cellsRemaining == 0) {
    auto grid = std::make_unique<SudokuPuzzle>();
    grid->initFromPuzzle(*this);
    return Result(std::move(grid));
  }
  if (!checkPuzzle()) return NO_SOLUTION();
  int row = 0;
  int column = 0;
  if (!findBranchCell(row, column)) return NO_SOLUTION();
  for (const int v : generateRandomPermutation()) {
    if (!candidates[row][column][v]) continue;
    auto branch = std::make_unique<SudokuPuzzle>();
    branch->initFromPuzzle(*this);
    branch->setCell(row, column, static_cast<int8_t>(v));
    Result answer = branch->generateRandomGrid();
    if (answer != NO_SOLUTION()) return answer;
  }
  return NO_SOLUTION();
}

SudokuPuzzle::Result SudokuPuzzle::generateRandomPuzzle() {
  auto empty = std::make_unique<SudokuPuzzle>();
  return empty->generateRandomGrid();
}

std::unique_ptr<SudokuPuzzle> SudokuPuzzle::generatePuzzle4() {
  const Result grid = generateRandomPuzzle();
  CellFlags removed;
  removePairsWhileHumanSoluble(*grid, removed, PhaseEnd::atEnoughEmptyCells);
  removeHardestPairs(*grid, removed);
  return puzzleOf(*grid, removed);
}

std::unique_ptr<SudokuPuzzle> SudokuPuzzle::generatePuzzle2() {
  const Result grid = generateRandomPuzzle();
  CellFlags removed;
  removePairsWhileHumanSoluble(*grid, removed, PhaseEnd::afterEveryCell);
  auto puzzle = puzzleOf(*grid, removed);
  platform::logLine("%d", puzzle->cellsRemaining);
  return puzzle;
}

std::unique_ptr<SudokuPuzzle> SudokuPuzzle::generatePuzzle3() {
  const Result grid = generateRandomPuzzle();
  CellFlags removed;
  removeHardestPairs(*grid, removed);
  return puzzleOf(*grid, removed);
}

std::unique_ptr<SudokuPuzzle> SudokuPuzzle::generatePuzzle() {
  const Result grid = generateRandomPuzzle();
  // Start with every cell empty and add givens in symmetric pairs.
  CellFlags removed;
  for (int cell = 0; cell < kCellCount; ++cell) removed[cell] = true;
  auto drawCell = [] {
    const int row = static_cast<int>(platform::random32() % 9u);
    const int column = static_cast<int>(platform::random32() % 9u);
    return row * 9 + column;
  };
  for (int pair = 0; pair < 9; ++pair) removed.clearPair(drawCell());
  auto trial = std::make_unique<SudokuPuzzle>();
  for (;;) {
    buildTrial(*grid, removed, *trial);
    trial->makeEliminations(SudokuPuzzle::LogSwitch::off);
    if (trial->cellsRemaining == 0) break;
    int cell = drawCell();
    while (trial->cells[cell / 9][cell % 9] >= 0) cell = drawCell();
    removed.clearPair(cell);
  }
  return minimisePuzzle(*puzzleOf(*grid, removed));
}

std::unique_ptr<SudokuPuzzle> SudokuPuzzle::minimisePuzzle(const SudokuPuzzle& puzzle) {
  CellFlags removed;
  for (int cell = 0; cell < kCellCount; ++cell)
    removed[cell] = puzzle.cells[cell / 9][cell % 9] < 0;
  auto trial = std::make_unique<SudokuPuzzle>();
  for (const int cell : generateRandomPermutation(kCellCount)) {
    if (removed[cell]) continue;
    const bool partnerWasRemoved = removed[partnerOf(cell)];
    removed.markPair(cell);
    buildTrial(puzzle, removed, *trial);
    if (!trial->isHumanSoluble()) {
      removed[cell] = false;
      removed[partnerOf(cell)] = partnerWasRemoved;
    }
  }
  return puzzleOf(puzzle, removed);
}
