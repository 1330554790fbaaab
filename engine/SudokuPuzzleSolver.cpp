// The solver with the uniqueness test (the exact search over candidate masks,
// and the technique search it replaced, which full and clashing grids keep),
// the dead-end test and the human-solubility test.
#include <cstring>
#include <memory>

#include "engine/CandidateSearch.h"
#include "engine/SudokuPuzzle.h"
#include "engine/UnitTables.h"

// Function-local statics: made once, on first use, safely from any thread.
const SudokuPuzzle::Result& SudokuPuzzle::NO_SOLUTION() {
  static const Result result(init(Initialisation::zeroed));
  return result;
}

const SudokuPuzzle::Result& SudokuPuzzle::MANY_SOLUTIONS() {
  static const Result result(init(Initialisation::zeroed));
  return result;
}

bool SudokuPuzzle::findBranchCell(int& row, int& column) const {
  for (int i = 80; i >= 0; --i) {
    if (cellCandidatesCount[i / 9][i % 9] > 0) {
      row = i / 9;
      column = i % 9;
      return true;
    }
  }
  return false;
}

bool SudokuPuzzle::loadSearchGrid(engine::SearchGrid& grid) const {
  using engine::kUnitTables;
  std::memset(grid.placed, 0, sizeof grid.placed);
  grid.openCells = 0;
  for (int cell = 0; cell < 81; ++cell) {
    const int8_t value = cells[cell / 9][cell % 9];
    const bool* flags = candidates[cell / 9][cell % 9];
    uint16_t mask = 0;
    for (int v = 0; v < 9; ++v) mask |= static_cast<uint16_t>(flags[v] << v);
    grid.values[cell] = value;
    grid.open[cell] = mask;
    if (value < 0) {
      ++grid.openCells;
      continue;
    }
    if (value > 8 || mask != 0) return false;
    const uint16_t bit = static_cast<uint16_t>(1u << value);
    for (const int8_t unit : kUnitTables.unitsOfCell[cell]) {
      if (grid.placed[unit] & bit) return false;
      grid.placed[unit] |= bit;
    }
  }
  if (grid.openCells == 0 || grid.openCells != cellsRemaining) return false;
  for (int cell = 0; cell < 81; ++cell) {
    const uint16_t* placed = grid.placed;
    const int8_t* units = kUnitTables.unitsOfCell[cell];
    if (grid.open[cell] & (placed[units[0]] | placed[units[1]] | placed[units[2]])) return false;
  }
  return true;
}

SudokuPuzzle::Result SudokuPuzzle::solve() const {
  engine::SearchGrid start;
  if (!loadSearchGrid(start)) return solveByTechniqueSearch();
  int8_t values[81];
  switch (engine::searchSolutions(start, values)) {
    case engine::SearchAnswer::noSolution:
      return NO_SOLUTION();
    case engine::SearchAnswer::manySolutions:
      return MANY_SOLUTIONS();
    case engine::SearchAnswer::uniqueSolution:
      break;
  }
  // The fields the technique search leaves in its solution: the values, the
  // three unused flag tables of the receiver, every other field zero.
  std::unique_ptr<SudokuPuzzle> solution(new SudokuPuzzle(ZeroedTag{}));
  std::memcpy(solution->cells, values, sizeof solution->cells);
  std::memcpy(solution->rowCandidates, rowCandidates, sizeof rowCandidates);
  std::memcpy(solution->colCandidates, colCandidates, sizeof colCandidates);
  std::memcpy(solution->boxCandidates, boxCandidates, sizeof boxCandidates);
  return Result(std::move(solution));
}

SudokuPuzzle::Result SudokuPuzzle::solveByTechniqueSearch() const {
  auto working = std::make_unique<SudokuPuzzle>();
  working->initFromPuzzle(*this);
  return solveWorkingCopy(std::move(working));
}

// One node of the search, on a copy that it owns. A branch copy is solved in
// place: copying it once more would only recompute the counts that the first
// pass recomputes anyway. Copies live on the heap, one pair per level.
SudokuPuzzle::Result SudokuPuzzle::solveWorkingCopy(std::unique_ptr<SudokuPuzzle> working) {
  working->makeEliminations(LogSwitch::off);
  if (working->cellsRemaining == 0) return Result(std::move(working));
  if (!working->checkPuzzle()) return NO_SOLUTION();
  int row = 0;
  int column = 0;
  if (!working->findBranchCell(row, column)) return NO_SOLUTION();
  Result held = NO_SOLUTION();
  for (int v = 0; v < 9; ++v) {
    if (!working->candidates[row][column][v]) continue;
    auto branch = std::make_unique<SudokuPuzzle>();
    branch->initFromPuzzle(*working);
    branch->setCell(row, column, static_cast<int8_t>(v));
    Result answer = solveWorkingCopy(std::move(branch));
    if (answer == MANY_SOLUTIONS()) return answer;
    if (answer == NO_SOLUTION()) continue;
    if (held != NO_SOLUTION()) return MANY_SOLUTIONS();
    held = std::move(answer);
  }
  return held;
}

bool SudokuPuzzle::checkPuzzle() const {
  for (int r = 0; r < 9; ++r) {
    for (int c = 0; c < 9; ++c) {
      if (cells[r][c] == -1 && cellCandidatesCount[r][c] == 0) return false;
    }
  }
  return true;
}

bool SudokuPuzzle::isHumanSoluble() const {
  auto copy = std::make_unique<SudokuPuzzle>();
  copy->initFromPuzzle(*this);
  copy->makeEliminations(LogSwitch::off);
  return copy->cellsRemaining == 0;
}
