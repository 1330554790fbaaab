// Solver, uniqueness test, dead-end test and human-solubility test.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <thread>
#include <vector>

#include "tests/engine/PuzzleBuilders.h"

namespace {

using engine_test::copyOf;
using engine_test::puzzleFromText;
using engine_test::textOf;

enum class Answer { solution, none, many };

// The two shared results are recognised by identity, not by contents: both read 0 in all cells, so
// the grids alone could not tell them apart.
Answer kindOf(const SudokuPuzzle::Result& result) {
  if (result == SudokuPuzzle::NO_SOLUTION()) return Answer::none;
  if (result == SudokuPuzzle::MANY_SOLUTIONS()) return Answer::many;
  return Answer::solution;
}

// The callers' uniqueness test: exactly nine cells read 0.
bool passesUniqueTest(const SudokuPuzzle& answer) {
  // Value 0 is digit 1, which a solved grid holds nine times, while the shared results read 0 in
  // 81 cells and an empty cell reads -1.
  int zeros = 0;
  for (int i = 0; i < 81; ++i) zeros += answer.getCell(i / 9, i % 9) == 0;
  return zeros == 9;
}

bool isValidSolutionOf(const std::string& solution, const std::string& givens) {
  // This loop has to come first: it makes sure that the solution's characters are '1' to '9'
  // before they index seen below. In the givens '0' alone counts as empty, as textOf() writes it.
  for (int i = 0; i < 81; ++i) {
    if (solution[i] < '1' || solution[i] > '9') return false;
    if (givens[i] != '0' && givens[i] != solution[i]) return false;
  }
  // Units 0 to 8 are rows, 9 to 17 columns and 18 to 26 boxes. For unit 22 and k = 5 the box is 4
  // and the cell is row 3 * 1 + 1 = 4, column 3 * 1 + 2 = 5, so index 41.
  for (int unit = 0; unit < 27; ++unit) {
    bool seen[10] = {};
    for (int k = 0; k < 9; ++k) {
      const int cell = unit < 9 ? unit * 9 + k
                       : unit < 18
                           ? k * 9 + (unit - 9)
                           : (3 * ((unit - 18) / 3) + k / 3) * 9 + 3 * ((unit - 18) % 3) + k % 3;
      if (seen[solution[cell] - '0']) return false;
      seen[solution[cell] - '0'] = true;
    }
  }
  return true;
}

struct Fixture {
  const char* name;
  const char* givens;
  Answer answer;
  bool humanSoluble;
};

// Later code picks entries by index (0 to 3, 7, 9 and 10), so new ones belong at the end. In the
// deadly rectangle the emptied cells, columns 3 and 4, held 6 7 in row 0 and 7 6 in row 3;
// swapping the pairs keeps each row, column and box complete, which gives a second solution.
const Fixture kFixtures[] = {
    {"singles only",
     "530070000600195000098000060800060003400803001700020006060000280000419005000080079",
     Answer::solution, true},
    {"full grid",
     "534678912672195348198342567859761423426853791713924856961537284287419635345286179",
     Answer::solution, true},
    {"deadly rectangle emptied",
     "534008912672195348198342567859001423426853791713924856961537284287419635345286179",
     Answer::many, false},
    {"backtracking 1",
     "100000002090400050006000700050903000000070000000850040700000600030009080002000001",
     Answer::solution, false},
    {"backtracking 2",
     "800000000003600000070090200050007000000045700000100030001000068008500010090000400",
     Answer::solution, false},
    {"backtracking 3",
     "000000039000001005003050800008090006070002000100400000009080050020000600400700000",
     Answer::solution, false},
    {"17 clues, unique",
     "000000010400000000020000000000050407008000300001090000300400200050100000000806000",
     Answer::solution, true},
    {"17 clues, several solutions",
     "000006000059000008200008000045000000003000000006003054000325006000000000000000000",
     Answer::many, false},
    {"empty grid", "", Answer::many, false},
    {"dead at the first node",
     "123456780000000009000000000000000000000000000000000000000000000000000000000000000",
     Answer::none, false},
    {"dead only after search",
     "100000002090400050006000710050903000000070000000850040700000600030009080002000001",
     Answer::none, false},
};

TEST(Solver, Fixtures) {
  for (const Fixture& fixture : kFixtures) {
    SCOPED_TRACE(fixture.name);
    auto puzzle = puzzleFromText(fixture.givens);
    auto before = copyOf(*puzzle);
    const SudokuPuzzle::Result answer = puzzle->solve();
    ASSERT_EQ(fixture.answer, kindOf(answer));
    // The receiver is left as it was.
    EXPECT_EQ(before->cellsRemaining, puzzle->cellsRemaining);
    EXPECT_EQ(0, std::memcmp(before->candidates, puzzle->candidates, sizeof before->candidates));
    EXPECT_EQ(0, std::memcmp(before->cells, puzzle->cells, sizeof before->cells));

    EXPECT_EQ(fixture.answer == Answer::solution, passesUniqueTest(*answer));
    if (fixture.answer == Answer::solution) {
      EXPECT_EQ(0, answer->cellsRemaining);
      std::string givens = textOf(*puzzle);
      EXPECT_TRUE(isValidSolutionOf(textOf(*answer), givens)) << textOf(*answer);
    }
    // Comes after the comparisons with the copy, so those speak of solve() alone.
    EXPECT_EQ(fixture.humanSoluble, puzzle->isHumanSoluble());
  }
  EXPECT_EQ("534678912672195348198342567859761423426853791713924856961537284287419635345286179",
            textOf(*puzzleFromText(kFixtures[0].givens)->solve()));
}

TEST(Solver, FullGridIsAnsweredByACopyEvenWhenItClashes) {
  const std::string clashing =
      "134678912672195348198342567859761423426853791713924856961537284287419635345286179";
  auto puzzle = puzzleFromText(clashing);
  const SudokuPuzzle::Result answer = puzzle->solve();
  // The leading 5 of the solved grid was turned into a 1, which row 0 and column 0 already have.
  // With no cell open the digits come back as they are, so an answer of this kind does not promise
  // a valid grid.
  ASSERT_EQ(Answer::solution, kindOf(answer));
  EXPECT_NE(puzzle.get(), answer.get());
  EXPECT_EQ(clashing, textOf(*answer));
}

TEST(Solver, SharedResultsAreDistinctZeroedAndTheSameOnEveryThread) {
  const SudokuPuzzle& none = *SudokuPuzzle::NO_SOLUTION();
  const SudokuPuzzle& many = *SudokuPuzzle::MANY_SOLUTIONS();
  EXPECT_NE(&none, &many);
  for (const SudokuPuzzle* shared : {&none, &many}) {
    EXPECT_EQ(0, shared->cellsRemaining);
    for (int i = 0; i < 81; ++i) EXPECT_EQ(0, shared->getCell(i / 9, i % 9));
  }
  std::vector<std::thread> threads;
  // Each thread counts mismatches in its own element, so no lock is needed, and the counts are
  // read after the joins. The lambda takes t by value because the loop variable changes while the
  // threads run.
  std::vector<int> wrong(4, 0);
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([t, &wrong] {
      for (int round = 0; round < 3; ++round) {
        if (puzzleFromText(kFixtures[2].givens)->solve() != SudokuPuzzle::MANY_SOLUTIONS())
          ++wrong[t];
        if (puzzleFromText(kFixtures[9].givens)->solve() != SudokuPuzzle::NO_SOLUTION()) ++wrong[t];
      }
    });
  }
  for (auto& thread : threads) thread.join();
  for (int count : wrong) EXPECT_EQ(0, count);
}

// Both searches on one puzzle: the same shared result, or solutions equal in
// every field.
void expectSameAnswers(const SudokuPuzzle& puzzle) {
  const SudokuPuzzle::Result exact = puzzle.solve();
  const SudokuPuzzle::Result technique = puzzle.solveByTechniqueSearch();
  // ASSERT in a helper returns from the helper, not from the calling test; here it keeps answers
  // of different kinds from being compared field by field.
  ASSERT_EQ(kindOf(technique), kindOf(exact));
  if (kindOf(exact) != Answer::solution) {
    EXPECT_EQ(technique, exact);
    return;
  }
  EXPECT_NE(technique, exact);
  EXPECT_EQ(textOf(*technique), textOf(*exact));
  EXPECT_EQ(technique->cellsRemaining, exact->cellsRemaining);
  EXPECT_EQ(technique->isSolved, exact->isSolved);
  // Takes a field of *exact, works out its byte offset in the object and compares the bytes at
  // that offset in *technique, so the argument has to be a field of *exact. As it is passed by
  // reference, sizeof gives the size of the whole array, not of a pointer.
  const auto sameField = [&](const auto& field) {
    const auto offset =
        reinterpret_cast<const char*>(&field) - reinterpret_cast<const char*>(&*exact);
    return std::memcmp(&field, reinterpret_cast<const char*>(&*technique) + offset, sizeof field) ==
           0;
  };
  EXPECT_TRUE(sameField(exact->candidates));
  EXPECT_TRUE(sameField(exact->rowCandidates));
  EXPECT_TRUE(sameField(exact->colCandidates));
  EXPECT_TRUE(sameField(exact->boxCandidates));
  // The counts and segments are compared as well, so solve() has to leave them as the technique
  // search does, not merely find the same digits.
  EXPECT_TRUE(sameField(exact->rowCandidateCounts));
  EXPECT_TRUE(sameField(exact->colCandidateCounts));
  EXPECT_TRUE(sameField(exact->boxCandidateCounts));
  EXPECT_TRUE(sameField(exact->cellCandidatesCount));
  EXPECT_TRUE(sameField(exact->boxRowCandidates));
  EXPECT_TRUE(sameField(exact->boxColCandidates));
  EXPECT_TRUE(sameField(exact->boxRowCandidatesCounts));
  EXPECT_TRUE(sameField(exact->boxColCandidatesCounts));
}

struct SearchCase {
  const char* name;
  const char* givens;
  Answer answer;
  // A candidate (digit 1..9) taken off a cell before solving, or digit 0.
  int row, column, droppedDigit;
};

// GoogleTest finds this overload through the namespace of SearchCase when it prints the parameter;
// without it the struct would show as raw bytes.
void PrintTo(const SearchCase& test, std::ostream* out) { *out << test.name; }

class SearchesAgree : public testing::TestWithParam<SearchCase> {};

// Every kind of answer, from few and from many givens, including the
// puzzles without a solution that once stalled solve() for half a minute.
TEST_P(SearchesAgree, OnEveryKindOfPuzzle) {
  const SearchCase& test = GetParam();
  auto puzzle = puzzleFromText(test.givens);
  // Digit 0 means no change and would index -1; digit 4 clears flag 3. The copy is taken
  // afterwards, so it includes the removal.
  if (test.droppedDigit != 0)
    puzzle->candidates[test.row][test.column][test.droppedDigit - 1] = false;
  auto before = copyOf(*puzzle);
  // expectSameAnswers() would accept two searches that are wrong in the same way, so solve() is
  // also held to the kind of answer in the table.
  EXPECT_EQ(test.answer, kindOf(puzzle->solve()));
  expectSameAnswers(*puzzle);
  EXPECT_EQ(0, std::memcmp(before->candidates, puzzle->candidates, sizeof before->candidates));
  EXPECT_EQ(0, std::memcmp(before->cells, puzzle->cells, sizeof before->cells));
}

// Both '.' and '0' stand for an empty cell, since puzzleFromText() skips anything but '1' to '9'.
// The last three numbers are row, column and digit of the dropped candidate. Dropping the 4 at (0,
// 2) takes away the digit that the one solution has there, hence no solution.
const SearchCase kSearchCases[] = {
    {"singlesOnly", kFixtures[0].givens, Answer::solution, 0, 0, 0},
    {"backtracking", kFixtures[3].givens, Answer::solution, 0, 0, 0},
    {"seventeenGivens",
     "000000010400000000020000000000050407008000300001090000300400200050100000000806000",
     Answer::solution, 0, 0, 0},
    {"deepSearch",
     "........8..3...4...9..2..6.....79.......612...6.5.2.7...8...5...1.....2.4.5.....3",
     Answer::solution, 0, 0, 0},
    {"cutFromAGrid",
     "95.4.16286..7...14.1...2......1....246.....31.3124.8..5736.4.89..6.2....28.....4.",
     Answer::solution, 0, 0, 0},
    {"emptyGrid", "", Answer::many, 0, 0, 0},
    {"deadlyRectangle", kFixtures[2].givens, Answer::many, 0, 0, 0},
    {"seventeenGivensSeveralSolutions", kFixtures[7].givens, Answer::many, 0, 0, 0},
    {"fewRandomGivensSeveralSolutions",
     "......8..3..........9...2..28...3...9.....4..6..........7..9..6.9....1....8.....9",
     Answer::many, 0, 0, 0},
    {"deadAtTheFirstNode", kFixtures[9].givens, Answer::none, 0, 0, 0},
    {"deadOnlyAfterSearch", kFixtures[10].givens, Answer::none, 0, 0, 0},
    {"misreadDigit",
     ".5.7.9...34.6852....71328..7.94.86...2.97.1.418..6.7.95....1.6.....4.5..46.......",
     Answer::none, 0, 0, 0},
    {"fewRandomGivensNoSolution",
     "..21......7..32...4.........81...5.4.......2..5...1...24................5.......9",
     Answer::none, 0, 0, 0},
    // The receiver's candidates count, not only its digits.
    {"solutionDigitDroppedByHand", kFixtures[0].givens, Answer::none, 0, 2, 4},
    {"emptyGridWithADroppedCandidate", "", Answer::many, 4, 4, 5},
    {"stalledOnce1",
     "7..14..........5.........6...1.9............1....54.....29.....8..43........6....",
     Answer::none, 0, 0, 0},
    {"stalledOnce2",
     "..3.....11......3.8...7..4............82.1.......938.....9.......9.....5.........",
     Answer::none, 0, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Solver, SearchesAgree, testing::ValuesIn(kSearchCases),
                         [](const testing::TestParamInfo<SearchCase>& info) {
                           // The names become part of the test names, where GoogleTest wants
                           // letters, digits or underscores and no duplicates, so this table has
                           // no spaces in them, unlike kFixtures.
                           return std::string(info.param.name);
                         });

// Clashing givens keep the technique search, which completes this grid with
// the clash in it instead of answering that it has no solution.
TEST(Solver, ClashingGivensKeepTheTechniqueSearch) {
  std::string clashing(kFixtures[1].givens);
  clashing[0] = clashing[1];  // two 3s in row 0
  // One open cell keeps solve() from answering with a plain copy of a full grid. The cell, (8, 8),
  // has 9 as its last candidate.
  clashing[80] = '0';
  auto puzzle = puzzleFromText(clashing);
  const SudokuPuzzle::Result answer = puzzle->solve();
  ASSERT_EQ(Answer::solution, kindOf(answer));
  // Index 80 is the emptied cell, so it is left out here and checked through the comparison with
  // the technique search.
  EXPECT_EQ(clashing.substr(0, 80), textOf(*answer).substr(0, 80));
  EXPECT_EQ(textOf(*puzzle->solveByTechniqueSearch()), textOf(*answer));
}

TEST(Solver, DeadEndTestTrustsTheCounts) {
  SudokuPuzzle fresh;
  EXPECT_TRUE(fresh.checkPuzzle());
  EXPECT_TRUE(puzzleFromText(kFixtures[1].givens)->checkPuzzle());

  auto dead = puzzleFromText(kFixtures[9].givens);
  EXPECT_TRUE(dead->checkPuzzle());  // counts still those of the fresh puzzle
  // checkPuzzle() does not rebuild the counts itself, so a caller has to do this first or a dead
  // grid passes. Here row 0 holds 1 to 8, and the 9 at (1, 8) takes the last candidate of (0, 8).
  dead->calculateCandidateCounts();
  EXPECT_FALSE(dead->checkPuzzle());  // (0, 8) has nothing left
}

}  // namespace
