// The solving techniques, one table of candidate states per technique family.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "tests/engine/PuzzleBuilders.h"

namespace {

using engine_test::Board;
using engine_test::copyOf;
using engine_test::LogCapture;
using LogSwitch = SudokuPuzzle::LogSwitch;

// A candidate flag (digit 1..9) expected after the technique ran.
struct Flag {
  // Row and column count from 0, while the digit counts from 1, so runCases subtracts 1 before
  // indexing the candidates.
  int row;
  int column;
  int digit;
  // True demands that the candidate survived, which catches a technique that clears too much;
  // false demands that it was eliminated.
  bool set;
};

// A placed digit expected after the technique ran.
struct Placed {
  int row;
  int column;
  // Written as 1..9 like the flags, but getCell is compared with digit - 1: a placed 3 is read
  // back as 2.
  int digit;
};

// One row of a technique table: how to build the position, what to run on it, and what must be
// true afterwards.
struct TechniqueCase {
  const char* name;
  // A factory rather than a board, because runCases needs two equal positions, one for the quiet
  // run and one for the logged run.
  std::function<std::unique_ptr<SudokuPuzzle>()> state;
  std::function<bool(SudokuPuzzle&, SudokuPuzzle::LogSwitch)> technique;
  // The return value wanted from the technique. False also demands that the cells and candidates
  // stay as they were.
  bool expected;
  // It may be nullptr only when expected is false, since the success branch compares it with a
  // std::string.
  const char* logLine;  // the one line with logging on, when expected
  std::vector<Flag> flags;
  std::vector<Placed> placed;
};

// Runs each case twice on freshly built positions. The quiet run is checked against the case's
// flags and placed digits, then the logged run is checked for its message and compared with the
// quiet result. SCOPED_TRACE adds the case name to a failure, as the checks share the same lines
// for all cases.
void runCases(const std::vector<TechniqueCase>& cases) {
  for (const TechniqueCase& test : cases) {
    SCOPED_TRACE(test.name);
    auto quiet = test.state();
    // Taken before the technique runs, as it changes the puzzle in place and the failure check
    // needs the earlier contents.
    auto before = copyOf(*quiet);
    {
      // The inner block ends this capture before the logged run starts its own, so the two runs
      // cannot mix their lines.
      LogCapture log;
      EXPECT_EQ(test.expected, test.technique(*quiet, LogSwitch::off));
      EXPECT_TRUE(log.lines.empty());
    }
    if (!test.expected) {
      // A technique that reports false must leave no partial change behind, so the whole arrays
      // are compared and not just the listed flags.
      EXPECT_EQ(0, std::memcmp(before->candidates, quiet->candidates, sizeof quiet->candidates));
      EXPECT_EQ(0, std::memcmp(before->cells, quiet->cells, sizeof quiet->cells));
    }
    for (const Flag& flag : test.flags) {
      EXPECT_EQ(flag.set, quiet->candidates[flag.row][flag.column][flag.digit - 1])
          << "digit " << flag.digit << " at " << flag.row << "," << flag.column;
    }
    for (const Placed& cell : test.placed) {
      EXPECT_EQ(cell.digit - 1, quiet->getCell(cell.row, cell.column))
          << "at " << cell.row << "," << cell.column;
    }

    // The same state with logging: one line per success, the same change.
    auto logged = test.state();
    // Starts empty, so the count of one below covers this run alone.
    LogCapture log;
    EXPECT_EQ(test.expected, test.technique(*logged, LogSwitch::on));
    if (test.expected) {
      // ASSERT and not EXPECT, because the next line reads element 0. A failure here returns from
      // runCases and leaves the remaining cases of the table unrun.
      ASSERT_EQ(1u, log.lines.size());
      EXPECT_EQ(test.logLine, log.lines[0]);
    } else {
      EXPECT_TRUE(log.lines.empty());
    }
    // Ties the logged run to the quiet one, whose flags were already checked: switching the log on
    // must not alter which candidates go.
    EXPECT_EQ(0, std::memcmp(logged->candidates, quiet->candidates, sizeof quiet->candidates));
  }
}

// These wrappers give the member functions the one signature that TechniqueCase stores.
auto nakedSingle = [](SudokuPuzzle& p, LogSwitch log) { return p.findNakedSingle(log); };
auto hiddenSingle = [](SudokuPuzzle& p, LogSwitch log) { return p.findHiddenSingle(log); };
auto boxLine = [](SudokuPuzzle& p, LogSwitch log) { return p.findBoxAndRowColumnInteraction(log); };
auto boxBox = [](SudokuPuzzle& p, LogSwitch log) { return p.findBoxAndBoxInteraction(log); };
// Binds the subset size into the returned callable. The size is captured by value because the
// callable outlives this call; the same holds for the two other factories below.
auto nakedSubset = [](int size) {
  return [size](SudokuPuzzle& p, LogSwitch log) { return p.findNakedSubset(log, size); };
};
auto fish = [](int size) {
  return [size](SudokuPuzzle& p, LogSwitch log) { return p.findXFish(log, size); };
};
auto hiddenSubset = [](int size) {
  return [size](SudokuPuzzle& p, LogSwitch log) { return p.findHiddenSubset(log, size); };
};
auto xyWing = [](SudokuPuzzle& p, LogSwitch log) { return p.findXYWing(log); };

// No digit is placed and no candidate dropped, so the techniques tried on it have nothing to work
// with and must report false.
std::unique_ptr<SudokuPuzzle> openGrid() { return Board().ready(); }

// Singles place a digit, so most cases check a cell and not just flags. In the first case (2, 8)
// comes before (5, 5) in row order; only the 3 is placed, its candidate flag is cleared with it,
// and the 7 stays a candidate for a later call.
TEST(Techniques, Singles) {
  runCases({
      {"two naked singles: the first in row order is filled",
       [] { return Board().keep(5, 5, "7").keep(2, 8, "3").ready(); },
       nakedSingle,
       true,
       "Found a naked single",
       {{2, 0, 3, false}, {5, 5, 7, true}},
       {{2, 8, 3}}},
      {"no cell with one candidate",
       [] { return Board().keep(0, 0, "12").ready(); },
       nakedSingle,
       false,
       nullptr,
       {},
       {}},
      // Digit 4 alone in row 1 at (1, 5) and alone in column 0 at (7, 0).
      {"unit index 0 before unit index 1",
       [] {
         // A search through all rows first would fill (1, 5). The expected (7, 0) shows that the
         // unit index is the outer step: column 0 is examined before row 1.
         Board board;
         for (int c = 0; c < 9; ++c) {
           if (c != 5) board.drop(1, c, 4);
         }
         for (int r = 0; r < 9; ++r) {
           if (r != 7) board.drop(r, 0, 4);
         }
         return board.ready();
       },
       hiddenSingle,
       true,
       "Found a hidden single in a column",
       {},
       {{7, 0, 4}}},
      {"two values hidden in row 0: the smaller one",
       [] {
         // Digit 6 is left only at (0, 8) and digit 2 only at (0, 0). One call places one digit,
         // so the 2 goes in and the 6 waits.
         Board board;
         for (int c = 0; c < 8; ++c) board.drop(0, c, 6);
         for (int c = 1; c < 9; ++c) board.drop(0, c, 2);
         return board.ready();
       },
       hiddenSingle,
       true,
       "Found a hidden single in a row",
       {},
       {{0, 0, 2}}},
      {"hidden in a box while its row and column hold the digit twice",
       [] {
         // Row 0 has the 9 at columns 0 and 4, column 0 has it at rows 0 and 4, but box 0 has it
         // at (0, 0) alone. Rows such as row 1 have no 9 left at all, and zero places must not
         // count as a single.
         return Board().confine(9, {{0, 0}, {0, 4}, {4, 0}, {4, 4}}).ready();
       },
       hiddenSingle,
       true,
       "Found a hidden single in a box",
       {},
       {{0, 0, 9}}},
      {"open grid", openGrid, hiddenSingle, false, nullptr, {}, {}},
  });
}

// Both techniques only remove candidates, hence the empty placed lists. Each case pairs cleared
// flags with flags that must survive, to fix the extent of the elimination.
TEST(Techniques, BoxInteractions) {
  runCases({
      {"box confines digit 5 to its row 1: rest of row 1 loses it",
       [] {
         // Box 0 keeps digit 5 at (1, 0), (1, 1) and (1, 2). Whatever cell gets it, row 1 has its
         // 5 inside the box, so (1, 3) to (1, 8) lose it, while row 0 outside the box keeps it.
         Board board;
         for (int r : {0, 2}) {
           for (int c = 0; c < 3; ++c) board.drop(r, c, 5);
         }
         return board.ready();
       },
       boxLine,
       true,
       "Eliminated some candidates by examing box interaction with a row",
       {{1, 3, 5, false}, {1, 8, 5, false}, {1, 1, 5, true}, {0, 3, 5, true}},
       {}},
      // Digit 5 in box 0 only in row 1, already gone from the rest of row 1;
      // in column 2 only: the column test of the same pair applies.
      {"row part changes nothing, column part of the same pair does",
       [] {
         // Only (1, 2) is left for digit 5 in box 0, so the box is tied to row 1 and to column 2
         // at once. With the row already cleared, a search that gave up on the pair after the row
         // part would miss (5, 2).
         Board board;
         for (int r = 0; r < 3; ++r) {
           for (int c = 0; c < 3; ++c) {
             if (!(r == 1 && c == 2)) board.drop(r, c, 5);
           }
         }
         for (int c = 3; c < 9; ++c) board.drop(1, c, 5);
         return board.ready();
       },
       boxLine,
       true,
       "Eliminated some candidates by examing box interaction with a column",
       {{5, 2, 5, false}, {1, 2, 5, true}, {5, 1, 5, true}},
       {}},
      {"open grid", openGrid, boxLine, false, nullptr, {}, {}},
      // Boxes 0 and 2 hold digit 3 only in rows 0 and 1; box 1 in all rows.
      {"box-box over rows",
       [] {
         // Boxes 0 and 2 use up rows 0 and 1 for digit 3, so box 1 must have it in row 2: (0, 4)
         // and (1, 3) lose it and (2, 5) keeps it.
         Board board;
         for (int c : {0, 1, 2, 6, 7, 8}) board.drop(2, c, 3);
         return board.ready();
       },
       boxBox,
       true,
       "Made some eliminations based on box-box interaction over rows",
       {{0, 4, 3, false}, {1, 3, 3, false}, {2, 5, 3, true}, {0, 0, 3, true}},
       {}},
      {"box-box over columns",
       [] {
         // Dropping column 8 in rows 0 to 5 leaves boxes 2 and 5 with digit 3 in columns 6 and 7
         // only. Box 8 therefore loses it in those columns and keeps it in column 8, as at (6, 8).
         Board board;
         for (int r : {0, 1, 2, 3, 4, 5}) board.drop(r, 8, 3);
         return board.ready();
       },
       boxBox,
       true,
       "Made some eliminations based on box-box interaction over columns",
       {{7, 6, 3, false}, {8, 7, 3, false}, {6, 8, 3, true}},
       {}},
      {"all three boxes of the band in the same two rows: nothing",
       [] {
         // Any two boxes are confined to rows 0 and 1, but so is the third. Clearing those rows
         // there would leave that box with no place for digit 3, so the technique must hold back.
         Board board;
         for (int c = 0; c < 9; ++c) board.drop(2, c, 3);
         return board.ready();
       },
       boxBox,
       false,
       nullptr,
       {},
       {}},
  });
}

// A subset here means exactly as many cells as the size, all with the same candidates: three equal
// pairs and the chain {1,2} {2,3} {1,3} are both refused. The first pass that removes something
// ends the call, which is why a pair lying in a row and a box clears only the row.
TEST(Techniques, NakedSubsets) {
  runCases({
      {"pair in row 0",
       [] { return Board().keep(0, 0, "12").keep(0, 1, "12").keep(0, 5, "125").ready(); },
       nakedSubset(2),
       true,
       "Made some eliminations due to a naked subset of size 2 in a row",
       {{0, 5, 5, true},
        {0, 5, 1, false},
        {0, 5, 2, false},
        {0, 8, 1, false},
        {1, 0, 1, true},
        {0, 0, 1, true}},
       {}},
      {"three cells with the same pair are no pair",
       [] { return Board().keep(0, 0, "12").keep(0, 1, "12").keep(0, 2, "12").ready(); },
       nakedSubset(2),
       false,
       nullptr,
       {},
       {}},
      {"pair with nothing to remove",
       [] {
         // Digits 1 and 2 are first taken from all cells but the pair. The pair is still there,
         // yet finding it counts as success only when a candidate is removed.
         Board board;
         board.confine(1, {{0, 0}, {0, 1}}).confine(2, {{0, 0}, {0, 1}});
         return board.keep(0, 0, "12").keep(0, 1, "12").ready();
       },
       nakedSubset(2),
       false,
       nullptr,
       {},
       {}},
      {"pair in a row and a box: the row pass only",
       [] { return Board().keep(0, 0, "12").keep(0, 1, "12").ready(); },
       nakedSubset(2),
       true,
       "Made some eliminations due to a naked subset of size 2 in a row",
       {{0, 4, 1, false}, {1, 1, 1, true}},
       {}},
      {"pair found by the box pass",
       [] { return Board().keep(3, 3, "12").keep(4, 4, "12").keep(5, 5, "13").ready(); },
       nakedSubset(2),
       true,
       "Made some eliminations due to a naked subset of size 2 in a box",
       {{5, 5, 1, false}, {5, 5, 3, true}, {3, 4, 2, false}, {3, 0, 1, true}},
       {}},
      {"triple in column 4",
       [] { return Board().keep(0, 4, "123").keep(4, 4, "123").keep(8, 4, "123").ready(); },
       nakedSubset(3),
       true,
       "Made some eliminations due to a naked subset of size 3 in a column",
       {{1, 4, 3, false}, {1, 4, 4, true}, {0, 5, 3, true}},
       {}},
      {"{1,2} {2,3} {1,3} is not a triple here",
       [] { return Board().keep(0, 0, "12").keep(0, 1, "23").keep(0, 2, "13").ready(); },
       nakedSubset(3),
       false,
       nullptr,
       {},
       {}},
      {"quad in a row",
       [] {
         // The four cells are not adjacent, so the match cannot rest on neighbouring columns.
         // Digits 1 to 4 leave the rest of row 6, while 5 stays at (6, 1).
         return Board()
             .keep(6, 0, "1234")
             .keep(6, 2, "1234")
             .keep(6, 4, "1234")
             .keep(6, 8, "1234")
             .ready();
       },
       nakedSubset(4),
       true,
       "Made some eliminations due to a naked subset of size 4 in a row",
       {{6, 1, 4, false}, {6, 1, 5, true}},
       {}},
  });
}

// The digit to clear, z, is the one the wings share and the pivot lacks. In the first case a 1 in
// the pivot makes (0, 4) a 3, and a 2 makes (4, 0) a 3, so (4, 4), which sees both, cannot be 3.
// (4, 5) sees just one wing and keeps it.
TEST(Techniques, XYWing) {
  runCases({
      {"pivot (0,0) {1,2}, wings (0,4) {1,3} and (4,0) {2,3}",
       [] { return Board().keep(0, 0, "12").keep(0, 4, "13").keep(4, 0, "23").ready(); },
       xyWing,
       true,
       "Eliminated some candidates due to an XYWing",
       {{4, 4, 3, false}, {0, 4, 3, true}, {4, 0, 3, true}, {4, 5, 3, true}, {1, 1, 3, true}},
       {}},
      {"every cell seeing both wings already lacks z",
       [] {
         // Besides the pivot, which has no 3, only (4, 4) sees both wings. With its 3 gone
         // beforehand the pattern exists but clears nothing, so the result is false.
         return Board().keep(0, 0, "12").keep(0, 4, "13").keep(4, 0, "23").drop(4, 4, 3).ready();
       },
       xyWing,
       false,
       nullptr,
       {},
       {}},
      // Wings in one box with the pivot: the box's other cells lose z too.
      {"wings sharing a unit",
       [] { return Board().keep(0, 0, "12").keep(0, 1, "13").keep(1, 0, "23").ready(); },
       xyWing,
       true,
       "Eliminated some candidates due to an XYWing",
       {{1, 1, 3, false}, {2, 2, 3, false}, {0, 5, 3, true}, {0, 1, 3, true}},
       {}},
      {"open grid", openGrid, xyWing, false, nullptr, {}, {}},
  });
}

// A fish takes as many lines as its size whose places for one digit fall within that number of
// crossing lines, then clears the digit from those crossing lines elsewhere. The lines of the
// pattern keep their own candidates.
TEST(Techniques, Fish) {
  runCases({
      {"two rows with digit 7 only in column 3: union smaller than the size",
       [] {
         // Rows 2 and 6 need only column 3 between them, one column for size 2. The search accepts
         // this and clears 7 from column 3 outside the two rows.
         Board board;
         for (int c = 0; c < 9; ++c) {
           if (c != 3) board.drop(2, c, 7).drop(6, c, 7);
         }
         return board.ready();
       },
       fish(2),
       true,
       "Eliminated some candidates due to an XFish of size 2 in a row",
       {{0, 3, 7, false}, {8, 3, 7, false}, {2, 3, 7, true}, {6, 3, 7, true}, {0, 4, 7, true}},
       {}},
      {"X-wing: rows 1 and 5 at columns 2 and 7",
       [] {
         // Rows 1 and 5 must put their 9s in columns 2 and 7, one each, so no other row may have a
         // 9 there. Column 3 is outside the pattern, and (0, 3) keeps its 9.
         Board board;
         for (int c = 0; c < 9; ++c) {
           if (c != 2 && c != 7) board.drop(1, c, 9).drop(5, c, 9);
         }
         return board.ready();
       },
       fish(2),
       true,
       "Eliminated some candidates due to an XFish of size 2 in a row",
       {{0, 2, 9, false}, {8, 7, 9, false}, {1, 7, 9, true}, {5, 2, 9, true}, {0, 3, 9, true}},
       {}},
      // Digit 1: rows 0 and 1 form the first combination but clear nothing;
      // rows 2 and 3 would clear something, yet that later combination is
      // not tried. Columns: the same layout transposed finds nothing either.
      {"first combination clears nothing: no later one for the value",
       [] {
         // Rows 0 and 1 meet in columns 0 and 1, where no other row has a 1. Rows 2 and 3 meet in
         // columns 4 and 5 and could clear (4, 4) and (5, 5); the false result records that the
         // search for digit 1 has stopped by then.
         Board board;
         board.confine(1, {{0, 0},
                           {0, 1},
                           {1, 0},
                           {1, 1},
                           {2, 4},
                           {2, 5},
                           {3, 4},
                           {3, 5},
                           {4, 4},
                           {4, 6},
                           {5, 5},
                           {5, 6},
                           {6, 7},
                           {7, 8},
                           {8, 7},
                           {8, 8}});
         return board.ready();
       },
       fish(2),
       false,
       nullptr,
       {},
       {}},
      {"swordfish in columns",
       [] {
         // Columns 1, 4 and 7 have digit 2 only in rows 0, 4 and 8, so those rows lose it in the
         // other six columns. Row 3 is not part of the pattern and keeps it at (3, 0).
         Board board;
         for (int r = 0; r < 9; ++r) {
           if (r != 0 && r != 4 && r != 8) board.drop(r, 1, 2).drop(r, 4, 2).drop(r, 7, 2);
         }
         // Keep every row at more than 3 candidates for 2 so no row fish comes first.
         return board.ready();
       },
       fish(3),
       true,
       "Eliminated some candidates due to an XFish of size 3 in a column",
       {{0, 0, 2, false}, {4, 8, 2, false}, {0, 1, 2, true}, {3, 0, 2, true}},
       {}},
      {"open grid, size 4", openGrid, fish(4), false, nullptr, {}, {}},
  });
}

// Digits 3 and 8 share only cells (3, 3) and (5, 5) of box 4; in their rows and
// columns each digit stands in three cells, so no row or column search (which
// accepts a union smaller than the size) finds anything first.
Board boxPairBoard() {
  Board board;
  // In row 3, digit 3 can go to columns 0, 1 and 3 and digit 8 to columns 3, 6 and 7: five columns
  // together, too many for a pair. Row 5 and columns 3 and 5 are spread in the same way.
  board.confine(3,
                {{3, 3}, {5, 5}, {3, 0}, {3, 1}, {5, 0}, {5, 1}, {0, 3}, {1, 3}, {0, 5}, {1, 5}});
  board.confine(8,
                {{3, 3}, {5, 5}, {3, 6}, {3, 7}, {5, 6}, {5, 7}, {6, 3}, {7, 3}, {6, 5}, {7, 5}});
  // Returned before ready() so that a case can still narrow the cells, as the "already reduced"
  // one does to leave nothing to clear.
  return board;
}

// Here the digits are confined to the cells, not the cells to the digits: the subset's cells lose
// their other candidates and the rest of the unit is untouched.
TEST(Techniques, HiddenSubsets) {
  runCases({
      {"hidden pair in box 4",
       [] { return boxPairBoard().ready(); },
       hiddenSubset(2),
       true,
       "Eliminated some candidates due to a hidden subset of size 2 in a box",
       {{3, 3, 1, false}, {5, 5, 9, false}, {3, 3, 3, true}, {5, 5, 8, true}, {4, 4, 1, true}},
       {}},
      {"hidden pair in row 2",
       [] {
         // The extra 4 at (7, 7) lies outside row 2 and must not spoil the pair, since places are
         // counted within the unit.
         return Board().confine(4, {{2, 1}, {2, 6}, {7, 7}}).confine(5, {{2, 1}, {2, 6}}).ready();
       },
       hiddenSubset(2),
       true,
       "Eliminated some candidates due to a hidden subset of size 2 in a row",
       {{2, 1, 1, false}, {2, 6, 9, false}, {2, 1, 4, true}, {2, 6, 5, true}},
       {}},
      {"hidden triple in column 0",
       [] {
         // In column 0, digit 1 fits rows 0 and 4, digit 2 rows 4 and 8, digit 3 rows 0 and 8. No
         // cell has all three, yet together they fill three rows, so unlike the naked search this
         // one works on the union.
         return Board()
             .confine(1, {{0, 0}, {4, 0}, {0, 5}, {5, 5}})
             .confine(2, {{4, 0}, {8, 0}, {1, 6}, {8, 7}})
             .confine(3, {{0, 0}, {8, 0}, {2, 8}, {7, 8}})
             .ready();
       },
       hiddenSubset(3),
       true,
       "Eliminated some candidates due to a hidden subset of size 3 in a column",
       {{0, 0, 9, false}, {4, 0, 5, false}, {8, 0, 3, true}, {1, 0, 5, true}},
       {}},
      {"already reduced: nothing to clear",
       [] { return boxPairBoard().keep(3, 3, "38").keep(5, 5, "38").ready(); },
       hiddenSubset(2),
       false,
       nullptr,
       {},
       {}},
      {"open grid, size 2", openGrid, hiddenSubset(2), false, nullptr, {}, {}},
      {"open grid, size 4", openGrid, hiddenSubset(4), false, nullptr, {}, {}},
  });
}

}  // namespace
