// Technique passes, the difficulty score and the hint cell.
#include <memory>

#include "engine/SudokuPuzzle.h"
#include "platform/foundation/Log.h"

// Dispatches one table entry to its search. The masks must describe the candidates as they are
// now, because the searches read them in place of the flags. Techniques without a case here report
// no success, so a table naming one would just skip it.
bool SudokuPuzzle::runStep(const Step& step, LogSwitch logSwitch, const CandidateMasks& masks) {
  switch (step.technique) {
    case Technique::nakedSubset:
      return findNakedSubset(logSwitch, step.size, masks);
    case Technique::fish:
      return findXFish(logSwitch, step.size, masks);
    case Technique::hiddenSubset:
      return findHiddenSubset(logSwitch, step.size, masks);
    case Technique::xyWing:
      return findXYWing(logSwitch, masks);
    default:
      return false;  // the singles and box techniques run before the table
  }
}

// Applies at most one technique and reports which, so the next pass starts again from the singles.
// counts is in and out: the caller starts it as stale and hands the same variable to each later
// pass.
SudokuPuzzle::Step SudokuPuzzle::runPass(LogSwitch logSwitch, PassOrder order, Counts& counts) {
  // After the singles and the two box techniques, which both orders share:
  // the solver's order tries the XY-wing last, the score's right after the
  // size-2 techniques.
  static constexpr Step kEliminationOrder[] = {
      {Technique::nakedSubset, 2}, {Technique::fish, 2}, {Technique::hiddenSubset, 2},
      {Technique::nakedSubset, 3}, {Technique::fish, 3}, {Technique::hiddenSubset, 3},
      {Technique::nakedSubset, 4}, {Technique::fish, 4}, {Technique::hiddenSubset, 4},
      {Technique::xyWing, 0},
  };
  static constexpr Step kScoreOrder[] = {
      {Technique::nakedSubset, 2},  {Technique::fish, 2},        {Technique::hiddenSubset, 2},
      {Technique::xyWing, 0},       {Technique::nakedSubset, 3}, {Technique::fish, 3},
      {Technique::hiddenSubset, 3}, {Technique::nakedSubset, 4}, {Technique::fish, 4},
      {Technique::hiddenSubset, 4},
  };
  if (counts == Counts::stale) calculateCandidateCounts();
  Placement placement;
  const bool nakedSingle = locateNakedSingle(placement);
  // The short circuit leaves placement as the naked single set it; the hidden search overwrites it
  // only when no naked one exists.
  if (nakedSingle || locateHiddenSingle(placement)) {
    placeKeepingCounts(placement);
    if (logSwitch == LogSwitch::on) platform::logText(placement.logText);
    // placeKeepingCounts has adjusted the cell, row, column and box counts, so a run of singles
    // costs one rebuild instead of one per placement.
    counts = Counts::current;
    return {nakedSingle ? Technique::nakedSingle : Technique::hiddenSingle, 0};
  }
  // The techniques below clear flags without adjusting the counts, so the next pass has to rebuild
  // them. Marking this before the first early return covers every exit.
  counts = Counts::stale;
  calculateBoxCandidateCounts();
  if (findBoxAndRowColumnInteraction(logSwitch)) return {Technique::boxAndRowColumn, 0};
  if (findBoxAndBoxInteraction(logSwitch)) return {Technique::boxAndBox, 0};
  // Nothing has changed since the count rebuild, so one set of masks serves
  // every remaining step of the pass.
  CandidateMasks masks;
  calculateCandidateMasks(masks);
  for (const Step& step : order == PassOrder::score ? kScoreOrder : kEliminationOrder) {
    if (runStep(step, logSwitch, masks)) return step;
  }
  return {Technique::none, 0};
}

// Repeats passes on this puzzle until one finds nothing. A technique must therefore report success
// only after a real change, or the loop would not end.
bool SudokuPuzzle::makeEliminations(LogSwitch logSwitch) {
  int passes = 0;
  Counts counts = Counts::stale;
  do {
    ++passes;
  } while (runPass(logSwitch, PassOrder::elimination, counts).technique != Technique::none);
  // The final, fruitless pass is counted too: no technique applied gives 1 and false, one applied
  // gives 2 and true.
  return passes > 1;
}

bool SudokuPuzzle::showSolution() {
  int passes = 0;
  bool applied = true;
  Counts counts = Counts::stale;
  while (applied) {
    ++passes;
    // Logged before each pass, so the last output is the final grid: three applied techniques
    // print four grids.
    platform::logText(toString());
    applied = runPass(LogSwitch::on, PassOrder::elimination, counts).technique != Technique::none;
  }
  return passes > 1;
}

// Works on this puzzle itself, which is left as far solved as the techniques can take it.
int SudokuPuzzle::scorePuzzle() {
  bool usedHiddenSingle = false;
  bool usedBoxAndRowColumn = false;
  bool usedBoxAndBox = false;
  bool usedNakedSubset = false;
  bool usedFish = false;
  bool usedHiddenSubset = false;
  bool usedXYWing = false;
  // Weight at the family's first use in this call, then at every later use.
  auto weigh = [](bool& used, int first, int later) {
    const int weight = used ? later : first;
    used = true;
    return weight;
  };
  int score = 0;
  Counts counts = Counts::stale;
  for (;;) {
    const Step step = runPass(LogSwitch::off, PassOrder::score, counts);
    if (step.technique == Technique::none) break;
    // A pair gives 1, a triple 2, a quad 3. The first-use flag belongs to the family, not the
    // size: a first naked triple adds 2 * 1001 = 2002, and a naked quad after it 3 * 750 = 2250.
    const int n = step.size - 1;
    switch (step.technique) {
      case Technique::nakedSingle:
        score += 51;
        break;
      case Technique::hiddenSingle:
        score += weigh(usedHiddenSingle, 202, 124);
        break;
      case Technique::boxAndRowColumn:
        score += weigh(usedBoxAndRowColumn, 350, 201);
        break;
      case Technique::boxAndBox:
        score += weigh(usedBoxAndBox, 500, 252);
        break;
      case Technique::nakedSubset:
        score += weigh(usedNakedSubset, n * 1001, n * 750);
        break;
      case Technique::fish:
        score += weigh(usedFish, n * 2502, n * 1700);
        break;
      case Technique::hiddenSubset:
        score += weigh(usedHiddenSubset, n * 1507, n * 1000);
        break;
      case Technique::xyWing:
        score += weigh(usedXYWing, 1800, 1003);
        break;
      case Technique::none:
        break;
    }
  }
  // Counts the cells still open after the last pass: ten left add 1470, a solved grid adds
  // nothing.
  return score + 147 * cellsRemaining;
}

int SudokuPuzzle::getNextCellForHint() const {
  auto working = std::make_unique<SudokuPuzzle>();
  working->initFromPuzzle(*this);
  Counts counts = Counts::stale;
  // Eliminations leave the cell values alone, so the loop runs through them until a single fills a
  // cell or nothing applies.
  for (;;) {
    const Technique applied = working->runPass(LogSwitch::on, PassOrder::score, counts).technique;
    if (applied == Technique::none || applied == Technique::nakedSingle ||
        applied == Technique::hiddenSingle) {
      break;
    }
  }
  // At most one cell differs, the one the single filled: row 4, column 7 gives 43. If the passes
  // got stuck, none differs and the result is -1.
  for (int r = 0; r < 9; ++r) {
    for (int c = 0; c < 9; ++c) {
      if (working->cells[r][c] != cells[r][c]) return r * 9 + c;
    }
  }
  return -1;
}
