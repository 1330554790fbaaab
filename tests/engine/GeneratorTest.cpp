// Random permutations, random grids and the symmetric puzzle generators.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <numeric>

#include "tests/engine/PuzzleBuilders.h"

namespace {

using engine_test::copyOf;
using engine_test::LogCapture;
using engine_test::puzzleFromText;
using engine_test::SeededRandom;
using engine_test::textOf;

// Checks the 27 units in one loop: 0 to 8 are rows, 9 to 17 columns and 18 to 26 boxes. Cell
// values run from 0 to 8, so nine different ones fill a unit completely.
bool isCompleteValidGrid(const SudokuPuzzle& grid) {
  if (grid.cellsRemaining != 0) return false;
  for (int unit = 0; unit < 27; ++unit) {
    bool seen[9] = {};
    for (int k = 0; k < 9; ++k) {
      // For a box, unit - 18 is its number and k the place inside it. Unit 22 with k = 5 is box 4:
      // row 3 * 1 + 1 = 4 and column 3 * 1 + 2 = 5.
      const int r = unit < 9 ? unit : unit < 18 ? k : 3 * ((unit - 18) / 3) + k / 3;
      const int c = unit < 9 ? k : unit < 18 ? unit - 9 : 3 * ((unit - 18) % 3) + k % 3;
      const int value = grid.getCell(r, c);
      // The range test must stand before the lookup, as an empty cell is negative and would index
      // outside the array.
      if (value < 0 || value > 8 || seen[value]) return false;
      seen[value] = true;
    }
  }
  return true;
}

// Whether the generator promises that no further pair can be emptied.
enum class Pairs { mayRemain, noneLeft };

// Symmetric under the half turn, human-soluble, uniquely solved, and with
// Pairs::noneLeft no further pair can be emptied without losing human
// solubility.
void expectGeneratedPuzzle(const SudokuPuzzle& puzzle, Pairs pairs) {
  for (int cell = 0; cell < 81; ++cell) {
    // The half turn takes (r, c) to (8 - r, 8 - c), so cell 10 at (1, 1) pairs with cell 70 at (7,
    // 7). Only being empty is compared, not the digits.
    ASSERT_EQ(puzzle.getCell(cell / 9, cell % 9) < 0,
              puzzle.getCell(8 - cell / 9, 8 - cell % 9) < 0)
        << "cell " << cell;
  }
  EXPECT_TRUE(puzzle.isHumanSoluble());
  // Solved on a copy, so the puzzle still has only its own givens when its text is taken below.
  const SudokuPuzzle::Result answer = copyOf(puzzle)->solve();
  // Both special results must be ruled out before the answer is read as a grid.
  ASSERT_NE(SudokuPuzzle::NO_SOLUTION(), answer);
  ASSERT_NE(SudokuPuzzle::MANY_SOLUTIONS(), answer);
  EXPECT_TRUE(isCompleteValidGrid(*answer));
  if (pairs == Pairs::mayRemain) return;
  const std::string text = textOf(puzzle);
  // Cells 0 to 40 cover every pair once: the partner of a cell is 80 minus its index, and the
  // centre, 40, is its own partner.
  for (int cell = 0; cell <= 40; ++cell) {
    if (text[cell] == '0') continue;
    // Starts from the full text each time, so one pair alone is taken away per trial.
    std::string thinner = text;
    thinner[cell] = '0';
    thinner[80 - cell] = '0';
    EXPECT_FALSE(puzzleFromText(thinner)->isHumanSoluble()) << "pair " << cell << " could go";
  }
}

TEST(Generator, PermutationSwapsEveryPositionWithAnyPosition) {
  // Draws 2, 0, 1 for n = 3: swap(0, 2) -> 2 1 0, swap(1, 0) -> 1 2 0, swap(2, 1) -> 1 0 2.
  std::deque<uint32_t> draws = {2, 0, 1 + 3 * 1000};  // taken modulo n
  // The queue holds one draw for each of the three positions and must not be read when empty, so
  // the permutation may not draw more often than that.
  const auto previous = platform::setRandomSource([&draws] {
    const uint32_t draw = draws.front();
    draws.pop_front();
    return draw;
  });
  EXPECT_EQ((std::vector<int>{1, 0, 2}), SudokuPuzzle::generateRandomPermutation(3));
  // The source refers to the local queue and has to be replaced before the queue goes away.
  platform::setRandomSource(previous);

  SeededRandom seeded(17);
  EXPECT_EQ(std::vector<int>{0}, SudokuPuzzle::generateRandomPermutation(1));
  for (int count : {9, 81}) {
    // The call without an argument must give a permutation of nine. Sorting and comparing with 0
    // to count - 1 shows that each value occurs exactly once.
    std::vector<int> permutation = count == 9 ? SudokuPuzzle::generateRandomPermutation()
                                              : SudokuPuzzle::generateRandomPermutation(count);
    std::vector<int> sorted = permutation;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> expected(static_cast<size_t>(count));
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(expected, sorted);
  }
  EXPECT_TRUE(SudokuPuzzle::generateRandomPermutation(0).empty());
}

TEST(Generator, RandomGrid) {
  SeededRandom seeded(5);
  for (int round = 0; round < 5; ++round)
    EXPECT_TRUE(isCompleteValidGrid(*SudokuPuzzle::generateRandomPuzzle()));

  auto partial = puzzleFromText(
      "530070000600195000098000060800060003400803001700020006060000280000419005000080079");
  // These givens allow a single solution, so the random filling must end in this grid whatever it
  // draws.
  EXPECT_EQ("534678912672195348198342567859761423426853791713924856961537284287419635345286179",
            textOf(*partial->generateRandomGrid()));

  auto contradiction = puzzleFromText(
      "123456780000000009000000000000000000000000000000000000000000000000000000000000000");
  // Row 0 lacks only a 9, for its last cell, but the 9 in (1, 8) stands in the same column, so no
  // grid exists.
  EXPECT_EQ(SudokuPuzzle::NO_SOLUTION(), contradiction->generateRandomGrid());
}

TEST(Generator, GeneratePuzzle4MakesSymmetricUniqueMaximalPuzzles) {
  for (uint32_t seed : {1u, 2024u}) {
    SCOPED_TRACE(seed);
    SeededRandom seeded(seed);
    auto puzzle = SudokuPuzzle::generatePuzzle4();
    EXPECT_GT(puzzle->cellsRemaining, 39);
    expectGeneratedPuzzle(*puzzle, Pairs::noneLeft);
  }
}

// The generator written out plainly from the public operations: phase 1
// empties random pairs while the puzzle stays human-soluble and stops at the
// first removal past 39 empty cells; phase 2 sweeps every remaining cell (both
// cells of a pair alike), notes the strictly highest score and empties that
// pair, until a sweep notes nothing.
std::unique_ptr<SudokuPuzzle> plainGeneratePuzzle4() {
  // The order of random calls is part of the result: the grid first, then one permutation for
  // phase 1, then one for each sweep of phase 2. The comparison test counts the draws, so none may
  // be added or moved.
  const SudokuPuzzle::Result grid = SudokuPuzzle::generateRandomPuzzle();
  // removed marks the cells now empty; kept marks pairs that phase 1 could not empty, and phase 2
  // does not consult it.
  bool removed[81] = {};
  bool kept[81] = {};
  // Builds the puzzle anew from the grid and the flags, so taking back a removal only means
  // resetting two flags.
  auto trial = [&] {
    auto puzzle = std::make_unique<SudokuPuzzle>();
    for (int cell = 0; cell < 81; ++cell) {
      if (!removed[cell]) puzzle->setCell(cell / 9, cell % 9, grid->cells[cell / 9][cell % 9]);
    }
    return puzzle;
  };
  for (const int cell : SudokuPuzzle::generateRandomPermutation(81)) {
    if (kept[cell] || removed[cell]) continue;
    // For the centre both indexes are 40, and a single cell is emptied.
    removed[cell] = removed[80 - cell] = true;
    auto puzzle = trial();
    const bool soluble = puzzle->isHumanSoluble();
    if (!soluble) {
      removed[cell] = removed[80 - cell] = false;
      // Spares a second trial when the partner turns up later in the permutation.
      kept[cell] = kept[80 - cell] = true;
    }
    // With 38 empty cells the loop goes on; the next pair makes 40 and ends it. If that is never
    // reached, it ends with the permutation.
    if (soluble && puzzle->cellsRemaining > 39) break;
  }
  // Each pass either empties another pair or leaves the loop, so it must come to an end.
  for (;;) {
    int bestScore = 0;
    int bestCell = -1;
    for (const int cell : SudokuPuzzle::generateRandomPermutation(81)) {
      if (removed[cell]) continue;
      removed[cell] = removed[80 - cell] = true;
      auto puzzle = trial();
      if (puzzle->isHumanSoluble()) {
        const int score = puzzle->scorePuzzle();
        // Strictly greater, so among equal scores the first cell in the permutation wins. The
        // partner of a noted cell gives the same puzzle and score and does not replace it.
        if (score > bestScore) {
          bestScore = score;
          bestCell = cell;
        }
      }
      // Put back after each trial, so all candidates of a sweep are scored against the same
      // puzzle.
      removed[cell] = removed[80 - cell] = false;
    }
    if (bestCell < 0) break;
    removed[bestCell] = removed[80 - bestCell] = true;
  }
  return trial();
}

// Equal texts show the same choices, and equal draw counts show that neither generator used random
// numbers the other did not.
TEST(Generator, GeneratePuzzle4MatchesThePlainGeneratorDrawForDraw) {
  for (uint32_t seed : {3u, 41u, 977u}) {
    SCOPED_TRACE(seed);
    // The same seeded stream for both; the draws each consumes are counted.
    auto run = [seed](auto generate, int& draws) {
      uint32_t state = seed;
      draws = 0;
      const auto previous = platform::setRandomSource([&state, &draws] {
        ++draws;
        // A xorshift step on 32 bits. A state of 0 would stay 0 for good, so the seeds must not be
        // zero.
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
      });
      std::string text = textOf(*generate());
      // The source refers to the local state, so it is replaced before the lambda returns.
      platform::setRandomSource(previous);
      return text;
    };
    int draws = 0;
    int plainDraws = 0;
    const std::string generated = run([] { return SudokuPuzzle::generatePuzzle4(); }, draws);
    const std::string plain = run(plainGeneratePuzzle4, plainDraws);
    EXPECT_EQ(plain, generated);
    EXPECT_EQ(plainDraws, draws);
  }
}

TEST(Generator, GeneratePuzzle4IsDeterministicForASeed) {
  std::string first;
  {
    // The block ends the first source before the second one starts the same sequence from its
    // beginning.
    SeededRandom seeded(99);
    first = textOf(*SudokuPuzzle::generatePuzzle4());
  }
  SeededRandom seeded(99);
  EXPECT_EQ(first, textOf(*SudokuPuzzle::generatePuzzle4()));
}

TEST(Generator, OtherGenerators) {
  // One random stream runs through all the blocks, so reordering them or adding a draw changes the
  // puzzles of the later ones.
  SeededRandom seeded(7);
  {
    SCOPED_TRACE("generatePuzzle");
    expectGeneratedPuzzle(*SudokuPuzzle::generatePuzzle(), Pairs::mayRemain);
  }
  {
    SCOPED_TRACE("generatePuzzle2");
    // Has to be in place before the generator runs, which logs a single line holding the number of
    // empty cells.
    LogCapture log;
    auto puzzle = SudokuPuzzle::generatePuzzle2();
    expectGeneratedPuzzle(*puzzle, Pairs::mayRemain);
    ASSERT_EQ(1u, log.lines.size());
    EXPECT_EQ(std::to_string(puzzle->cellsRemaining), log.lines[0]);
  }
  {
    SCOPED_TRACE("generatePuzzle3");
    expectGeneratedPuzzle(*SudokuPuzzle::generatePuzzle3(), Pairs::noneLeft);
  }
  {
    SCOPED_TRACE("minimisePuzzle");
    auto full = puzzleFromText(
        "534678912672195348198342567859761423426853791713924856961537284287419635345286179");
    auto minimised = SudokuPuzzle::minimisePuzzle(*full);
    // The input has no empty cell, so a count above 0 shows that something was taken out.
    EXPECT_GT(minimised->cellsRemaining, 0);
    expectGeneratedPuzzle(*minimised, Pairs::noneLeft);
  }
}

}  // namespace
