// Backtracking solver with the uniqueness test, the dead-end test and the
// human-solubility test.
#include <memory>

#include "engine/SudokuPuzzle.h"

// Function-local statics: made once, on first use, safely from any thread.
const SudokuPuzzle::Result& SudokuPuzzle::NO_SOLUTION() {
  static const Result result(init(true));
  return result;
}

const SudokuPuzzle::Result& SudokuPuzzle::MANY_SOLUTIONS() {
  static const Result result(init(true));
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

SudokuPuzzle::Result SudokuPuzzle::solve() const {
  auto working = std::make_unique<SudokuPuzzle>();
  working->initFromPuzzle(*this);
  return solveWorkingCopy(std::move(working));
}

// One node of the search, on a copy that it owns. A branch copy is solved in
// place: copying it once more would only recompute the counts that the first
// pass recomputes anyway. Copies live on the heap, one pair per level.
SudokuPuzzle::Result SudokuPuzzle::solveWorkingCopy(std::unique_ptr<SudokuPuzzle> working) {
  working->makeEliminations(false);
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
  copy->makeEliminations(false);
  return copy->cellsRemaining == 0;
}
