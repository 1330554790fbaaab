#pragma once
// The Sudoku engine's puzzle: grid, candidate flags and the counts derived
// from them, the human-style techniques, the solver and the generator.
//
// Bookkeeping. `candidates`[row][column][value] is the source of truth: a flag
// only ever goes from true to false, and a filled cell has none set. The eight
// derived fields are rebuilt from it in one sweep and are stale after any
// change until the next rebuild:
//   calculateCandidateCounts     -> cellCandidatesCount, row/col/boxCandidateCounts
//   calculateBoxCandidateCounts  -> boxRow/ColCandidates (per 3-cell segment of a
//                                   box) and boxRow/ColCandidatesCounts (how many
//                                   of a box's three segments hold the value)
// The technique passes rebuild the counts at the top of every pass and the
// segment fields just before the box techniques; every technique reads only
// what its caller has rebuilt and changes only `candidates` (and `cells`).
//
// Values are 0..8 for the digits 1..9, -1 marks an empty cell.
// Box b = (row / 3) * 3 + column / 3; its k-th cell is
// (3 * (b / 3) + k / 3, 3 * (b % 3) + k % 3).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
struct SearchGrid;
}

class SudokuPuzzle {
 public:
  using Result = std::shared_ptr<const SudokuPuzzle>;

  // Whether a technique writes its line to the diagnostic log on success.
  enum class LogSwitch { off, on };
  // What the base initialisation makes: a puzzle with every field zero, or
  // no puzzle at all.
  enum class Initialisation { zeroed, none };

  // An empty puzzle (as `init`).
  SudokuPuzzle();
  SudokuPuzzle(const SudokuPuzzle&) = delete;
  SudokuPuzzle& operator=(const SudokuPuzzle&) = delete;

  // --- Model and bookkeeping -------------------------------------------------

  // All cells empty, all candidates open, counts current, segment fields zero.
  void init();
  // With `zeroed`: a puzzle with every field zero (every cell reads 0); with
  // `none`: no puzzle. Only the solver's two shared results are made this way.
  static std::unique_ptr<SudokuPuzzle> init(Initialisation initialisation);
  // Makes this puzzle an independent copy of `source`: counts recomputed,
  // segment fields zero.
  void initFromPuzzle(const SudokuPuzzle& source);

  // Rows and columns must be 0..8 (asserted): others reach outside the arrays.
  // Places value 0..8 in an empty cell and clears it from the cell and all its
  // peers. A filled cell, a negative value or a value above 8 changes nothing.
  void setCell(int row, int column, int8_t value);
  // `setCell` with digit - 1; 0 (and anything outside 1..9) changes nothing.
  void setGiven(int row, int column, int digit);
  int getCell(int row, int column) const;
  int8_t getCellFromRow(int row, int column) const;

  void calculateCandidateCounts();
  void calculateBoxCandidateCounts();

  static int getBoxIndex(int row, int column);
  static bool areInSameUnit(int row1, int column1, int row2, int column2);
  bool cellCandidatesEqual(int row1, int column1, int row2, int column2) const;
  static int countCandidates(const bool* flags);

  // Text drawing of the grid for the diagnostic log.
  std::string toString() const;

  // --- Singles and box interactions ------------------------------------------
  // Every technique applies the first deduction that changes the puzzle and
  // answers true; false means nothing changed. With LogSwitch::on each success
  // writes one line to the log.

  bool findNakedSingle(LogSwitch logSwitch);
  bool findHiddenSingle(LogSwitch logSwitch);
  bool findBoxAndRowColumnInteraction(LogSwitch logSwitch);
  bool findBoxAndBoxInteraction(LogSwitch logSwitch);

  // --- Naked and hidden subsets, XY-wing, fish --------------------------------
  // The hidden subsets and the fish examine only the first combination per
  // unit (value), in ascending order.

  bool findNakedSubset(LogSwitch logSwitch, int size);
  bool findHiddenSubset(LogSwitch logSwitch, int size);
  bool findXYWing(LogSwitch logSwitch);
  bool findXFish(LogSwitch logSwitch, int size);

  // The searches hold their nine-flag sets as 9-bit masks (bit i = column,
  // row or unit cell i). `rowPositions`[r] holds the columns of row r where v
  // is a candidate (`colPositions` likewise); `unitPositions`[w] the unit
  // cells where value w is. On success the set becomes the union of the picks.
  bool findXFishRowHelper(const uint16_t* rowPositions, uint16_t& columnSet, int* fishRows, int fr,
                          int size, int v) const;
  bool findXFishColHelper(const uint16_t* colPositions, uint16_t& rowSet, int* fishCols, int fc,
                          int size, int v) const;
  static bool findHiddenSubsetHelper(const uint16_t* unitPositions,
                                     const int8_t* unitCandidateCounts, uint16_t& subsetMembers,
                                     int* subsetCandidates, int ssc, int size);

  // --- Passes, score and hint ------------------------------------------------

  // Applies the techniques until none applies; true if any did.
  bool makeEliminations(LogSwitch logSwitch);
  // As makeEliminations, with the grid logged before every pass.
  bool showSolution();
  // Difficulty score; consumes the receiver (leaves it as far solved as the
  // techniques reach).
  int scorePuzzle();
  // row * 9 + column of the cell the next single fills, or -1. Unchanged receiver.
  int getNextCellForHint() const;

  // --- Solver and uniqueness -------------------------------------------------

  // The two shared results the solver answers in place of a solution; told
  // apart by identity. Every cell of both reads 0.
  static const Result& NO_SOLUTION();
  static const Result& MANY_SOLUTIONS();

  // A solution, NO_SOLUTION() or MANY_SOLUTIONS(); the receiver is unchanged.
  // A grid with an open cell and no clash is searched exactly (engine/
  // CandidateSearch.h); a full or clashing grid goes through
  // solveByTechniqueSearch, whose answers there depend on how it searches.
  Result solve() const;
  // The search that runs the technique passes at every node and branches on
  // the last cell in row order that has candidates. On a grid with an open
  // cell and no clash it gives the same answers as solve(), at times only
  // after minutes.
  Result solveByTechniqueSearch() const;
  // False when some empty cell has no candidate left (trusts the counts).
  bool checkPuzzle() const;
  // True when the techniques alone fill every cell. Unchanged receiver.
  bool isHumanSoluble() const;

  // --- Generator ---------------------------------------------------------------

  static std::vector<int> generateRandomPermutation(int count);
  static std::vector<int> generateRandomPermutation();
  // Completes the receiver (which it changes) to a random full grid, or
  // answers NO_SOLUTION().
  Result generateRandomGrid();
  static Result generateRandomPuzzle();
  // Half-turn symmetric, human-soluble puzzle of givens.
  static std::unique_ptr<SudokuPuzzle> generatePuzzle4();
  static std::unique_ptr<SudokuPuzzle> generatePuzzle();
  static std::unique_ptr<SudokuPuzzle> minimisePuzzle(const SudokuPuzzle& puzzle);
  static std::unique_ptr<SudokuPuzzle> generatePuzzle2();
  static std::unique_ptr<SudokuPuzzle> generatePuzzle3();

  // --- Fields (the techniques and tests work on them directly) ---------------

  int32_t cellsRemaining;
  int8_t cells[9][9];
  bool candidates[9][9][9];
  bool rowCandidates[9][9];
  bool colCandidates[9][9];
  bool boxCandidates[9][9];
  int8_t rowCandidateCounts[9][9];
  int8_t colCandidateCounts[9][9];
  int8_t boxCandidateCounts[9][9];
  int8_t cellCandidatesCount[9][9];
  bool boxRowCandidates[9][3][9];
  bool boxColCandidates[9][3][9];
  int8_t boxRowCandidatesCounts[9][9];
  int8_t boxColCandidatesCounts[9][9];
  bool isSolved;

 private:
  enum class Technique {
    none,
    nakedSingle,
    hiddenSingle,
    boxAndRowColumn,
    boxAndBox,
    nakedSubset,
    fish,
    hiddenSubset,
    xyWing,
  };
  struct Step {
    Technique technique;
    int size;
  };

  // The candidate flags as bit masks (bit v = value v, bit i = position i),
  // built in one sweep. A technique that answers false changes nothing, so
  // one set of masks serves every technique of a pass until one succeeds.
  struct CandidateMasks {
    uint16_t cell[9][9];          // [row][column]: values
    uint16_t rowPositions[9][9];  // [value][row]: columns
    uint16_t colPositions[9][9];  // [value][column]: rows
    uint16_t boxPositions[9][9];  // [value][box]: cells of the box, row by row
    // [n][unit]: unit cells whose `cellCandidatesCount` is n (2 to 4); units
    // as rows 0..8, columns 9..17, boxes 18..26.
    uint16_t cellsWithCount[5][27];
    // [value]: cells still holding the value, bit row * 9 + column of two words.
    uint64_t holdingLow[9];
    uint64_t holdingHigh[9];
  };
  void calculateCandidateMasks(CandidateMasks& masks) const;
  bool findNakedSubset(LogSwitch logSwitch, int size, const CandidateMasks& masks);
  bool findXYWing(LogSwitch logSwitch, const CandidateMasks& masks);
  bool findXFish(LogSwitch logSwitch, int size, const CandidateMasks& masks);
  bool findHiddenSubset(LogSwitch logSwitch, int size, const CandidateMasks& masks);

  // A value that a single places, with the line it logs.
  struct Placement {
    int row;
    int column;
    int8_t value;
    const char* logText;
  };
  bool locateNakedSingle(Placement& placement) const;
  bool locateHiddenSingle(Placement& placement) const;
  // setCell that also keeps the four unit counts current.
  void placeKeepingCounts(const Placement& placement);

  // The nine flags of cell row * 9 + column.
  bool* cellFlags(int cell) { return candidates[0][0] + 9 * cell; }
  const bool* cellFlags(int cell) const { return candidates[0][0] + 9 * cell; }

  struct ZeroedTag {};
  explicit SudokuPuzzle(ZeroedTag);

  // The order of the techniques after the box interactions.
  enum class PassOrder { elimination, score };
  // Whether the four unit counts match the flags.
  enum class Counts { stale, current };
  // One pass in the order of makeEliminations or of the score and the hint;
  // answers the technique that changed the puzzle. `counts` says whether the
  // unit counts already match the flags (the previous pass placed a single
  // and kept them); it is updated for the next pass.
  Step runPass(LogSwitch logSwitch, PassOrder order, Counts& counts);
  bool runStep(const Step& step, LogSwitch logSwitch, const CandidateMasks& masks);

  static Result solveWorkingCopy(std::unique_ptr<SudokuPuzzle> working);
  // The grid as the exact search takes it; false (and `grid` unusable) when
  // no cell is open or the placed values and the flags disagree: two equal
  // values in a unit, a flag on a placed cell or a flag for a value placed
  // in the cell's unit.
  bool loadSearchGrid(engine::SearchGrid& grid) const;
  // The last cell in row order with candidates; false if there is none.
  bool findBranchCell(int& row, int& column) const;
  void clearFields();
};
