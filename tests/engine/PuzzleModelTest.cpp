// Puzzle model: creation, copying, filling, reading and the count rebuilds.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "tests/engine/PuzzleBuilders.h"

namespace {

using engine_test::copyOf;
using engine_test::puzzleFromText;

// Counts recomputed the plain way, one flag at a time, to check the rebuild.
void expectCountsMatchFlags(const SudokuPuzzle& p) {
  // Same element type and index order as the puzzle's fields, so memcmp can check each array
  // whole: cells by row and column, the unit tallies by unit and then value.
  int8_t cell[9][9] = {}, row[9][9] = {}, column[9][9] = {}, box[9][9] = {};
  for (int r = 0; r < 9; ++r) {
    for (int c = 0; c < 9; ++c) {
      for (int v = 0; v < 9; ++v) {
        if (!p.candidates[r][c][v]) continue;
        ++cell[r][c];
        ++row[r][v];
        ++column[c][v];
        // Boxes are numbered 0 to 8 in row order: cell (4, 8) falls in box (4 / 3) * 3 + 8 / 3 = 3
        // + 2 = 5.
        ++box[(r / 3) * 3 + c / 3][v];
      }
    }
  }
  EXPECT_EQ(0, std::memcmp(cell, p.cellCandidatesCount, sizeof cell));
  EXPECT_EQ(0, std::memcmp(row, p.rowCandidateCounts, sizeof row));
  EXPECT_EQ(0, std::memcmp(column, p.colCandidateCounts, sizeof column));
  EXPECT_EQ(0, std::memcmp(box, p.boxCandidateCounts, sizeof box));
}

TEST(PuzzleModel, NewPuzzleIsEmptyWithFullCountsAndZeroSegments) {
  SudokuPuzzle p;
  EXPECT_EQ(81, p.cellsRemaining);
  EXPECT_FALSE(p.isSolved);
  for (int r = 0; r < 9; ++r) {
    for (int c = 0; c < 9; ++c) {
      // Cells hold values 0 to 8 for the digits 1 to 9, so an empty cell needs -1 rather than 0.
      EXPECT_EQ(-1, p.getCell(r, c));
      EXPECT_EQ(-1, p.getCellFromRow(r, c));
      EXPECT_EQ(9, p.cellCandidatesCount[r][c]);
      // In the unit fields r is the unit and c the value, not a column; one pair of loops serves
      // because all these arrays are 9 by 9.
      EXPECT_EQ(9, p.rowCandidateCounts[r][c]);
      EXPECT_EQ(9, p.colCandidateCounts[r][c]);
      EXPECT_EQ(9, p.boxCandidateCounts[r][c]);
      // Segment counts stay at zero until calculateBoxCandidateCounts() runs, although all
      // candidates are open; a rebuild of this grid would make each of them 3.
      EXPECT_EQ(0, p.boxRowCandidatesCounts[r][c]);
      EXPECT_EQ(0, p.boxColCandidatesCounts[r][c]);
      EXPECT_TRUE(p.rowCandidates[r][c] && p.colCandidates[r][c] && p.boxCandidates[r][c]);
    }
  }
  bool anySegment = false;
  for (int b = 0; b < 9; ++b) {
    for (int k = 0; k < 3; ++k) {
      for (int v = 0; v < 9; ++v)
        anySegment |= p.boxRowCandidates[b][k][v] || p.boxColCandidates[b][k][v];
    }
  }
  EXPECT_FALSE(anySegment);
  EXPECT_EQ(nullptr, SudokuPuzzle::init(SudokuPuzzle::Initialisation::none));
}

TEST(PuzzleModel, SetCellPlacesOnlyInEmptyCellsAndOnlyValuesZeroToEight) {
  struct Case {
    const char* name;
    int8_t first;   // placed first at (4, 4), -1 for none
    int8_t second;  // then tried at (4, 4)
    int expectedCell;
    int expectedRemaining;
  };
  const Case cases[] = {
      {"value placed", -1, 4, 4, 80},
      {"filled cell keeps its value", 2, 7, 2, 80},
      {"minus one does nothing", -1, -1, -1, 81},
      {"negative does nothing", -1, -100, -1, 81},
      {"value 9 is ignored", -1, 9, -1, 81},
      {"large value is ignored", -1, 127, -1, 81},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    SudokuPuzzle p;
    if (test.first >= 0) p.setCell(4, 4, test.first);
    auto before = copyOf(p);
    p.setCell(4, 4, test.second);
    EXPECT_EQ(test.expectedCell, p.getCell(4, 4));
    EXPECT_EQ(test.expectedRemaining, p.cellsRemaining);
    // The flags are compared where the second call must change nothing. With 2 placed and 7 tried
    // the cell stays 2, so they must match; in the first case 4 differs from -1, and since a real
    // placement clears flags the check is skipped.
    if (test.expectedCell == (test.first >= 0 ? test.first : -1)) {
      EXPECT_EQ(0, std::memcmp(before->candidates, p.candidates, sizeof p.candidates));
    }
  }
}

TEST(PuzzleModel, SetGivenTakesDigitsOneToNineAndIgnoresEverythingElse) {
  struct Case {
    int digit;
    int expectedCell;
  };
  // 257 would wrap to value 0 if taken as a signed byte without a check.
  const Case cases[] = {{5, 4}, {1, 0}, {9, 8}, {0, -1}, {-3, -1}, {10, -1}, {257, -1}, {-255, -1}};
  // -255 wraps to the same signed byte as 257, namely 1, so the wrap is covered from both ends of
  // the range.
  for (const Case& test : cases) {
    SCOPED_TRACE(test.digit);
    SudokuPuzzle p;
    p.setGiven(2, 6, test.digit);
    EXPECT_EQ(test.expectedCell, p.getCell(2, 6));
    EXPECT_EQ(test.expectedCell < 0 ? 81 : 80, p.cellsRemaining);
  }
}

// A row or column outside 0..8 would write or read past the arrays; builds
// that keep assertions on stop there.
TEST(PuzzleModelDeathTest, CellsOffTheGridAreRefused) {
#ifdef NDEBUG
  GTEST_SKIP() << "assertions are off in this build";
#else
  // EXPECT_DEATH runs its statement in a child process, so this one puzzle stays unchanged and
  // serves all the calls.
  SudokuPuzzle p;
  EXPECT_DEATH(p.setCell(9, 0, 1), "");
  EXPECT_DEATH(p.setCell(0, -1, 1), "");
  EXPECT_DEATH(p.setGiven(-1, 4, 5), "");
  // Digit 0 would be ignored on the grid, yet the call must still stop: the position is checked
  // whatever the digit is.
  EXPECT_DEATH(p.setGiven(4, 9, 0), "");
  EXPECT_DEATH(p.getCell(0, 9), "");
  EXPECT_DEATH(p.getCellFromRow(9, 9), "");
#endif
}

TEST(PuzzleModel, PlacingClearsPeersButCountsWaitForTheRebuild) {
  SudokuPuzzle p;
  p.setCell(0, 0, 4);
  p.setCell(0, 8, 4);  // clashes with (0, 0): stored anyway
  EXPECT_EQ(4, p.getCell(0, 8));
  EXPECT_EQ(79, p.cellsRemaining);
  for (int v = 0; v < 9; ++v) EXPECT_FALSE(p.candidates[0][8][v]);
  for (int i = 0; i < 9; ++i) {
    EXPECT_FALSE(p.candidates[0][i][4]);
    EXPECT_FALSE(p.candidates[i][0][4]);
    EXPECT_FALSE(p.candidates[i][8][4]);
  }
  // (2, 2) is reached through box 0 alone, while (3, 3) shares no row, column or box with either
  // placement and keeps the value.
  EXPECT_FALSE(p.candidates[2][2][4]);
  EXPECT_TRUE(p.candidates[3][3][4]);
  // Stale until rebuilt.
  EXPECT_EQ(9, p.cellCandidatesCount[0][0]);
  EXPECT_EQ(9, p.rowCandidateCounts[0][4]);
  EXPECT_EQ(9, p.boxCandidateCounts[0][4]);

  p.calculateCandidateCounts();
  EXPECT_EQ(0, p.cellCandidatesCount[0][0]);
  EXPECT_EQ(8, p.cellCandidatesCount[1][1]);  // lost value 4 only
  EXPECT_EQ(0, p.rowCandidateCounts[0][4]);
  EXPECT_EQ(0, p.colCandidateCounts[0][4]);
  EXPECT_EQ(0, p.boxCandidateCounts[0][4]);
  EXPECT_EQ(0, p.boxCandidateCounts[2][4]);
  expectCountsMatchFlags(p);
}

TEST(PuzzleModel, CountRebuildsMatchTheFlagsOnRandomStates) {
  std::mt19937 random(5);
  for (int round = 0; round < 50; ++round) {
    SudokuPuzzle p;
    // Up to 300 of the 729 flags are cleared, fewer when a draw repeats. The placements that
    // follow may hit a filled cell, which setCell() ignores, or clash, which it allows.
    for (int i = 0; i < 300; ++i) p.candidates[random() % 9][random() % 9][random() % 9] = false;
    for (int i = 0; i < 5; ++i)
      p.setCell(random() % 9, random() % 9, static_cast<int8_t>(random() % 9));
    p.calculateCandidateCounts();
    expectCountsMatchFlags(p);

    p.calculateBoxCandidateCounts();
    for (int b = 0; b < 9; ++b) {
      for (int v = 0; v < 9; ++v) {
        int rowSegments = 0, columnSegments = 0;
        // Segment k of box b is the box's k-th row or column of three cells. For b = 5 and k = 1
        // the row segment is row 3 * 1 + 1 = 4, columns 6 to 8, and the column segment is column 3
        // * 2 + 1 = 7, rows 3 to 5.
        for (int k = 0; k < 3; ++k) {
          bool inRow = false, inColumn = false;
          for (int j = 0; j < 3; ++j) {
            inRow |= p.candidates[3 * (b / 3) + k][3 * (b % 3) + j][v];
            inColumn |= p.candidates[3 * (b / 3) + j][3 * (b % 3) + k][v];
          }
          ASSERT_EQ(inRow, p.boxRowCandidates[b][k][v]);
          ASSERT_EQ(inColumn, p.boxColCandidates[b][k][v]);
          rowSegments += inRow;
          columnSegments += inColumn;
        }
        // The count is the number of segments that hold the value, 0 to 3, not the number of
        // cells: three candidates in one row of the box count 1 by rows and 3 by columns.
        ASSERT_EQ(rowSegments, p.boxRowCandidatesCounts[b][v]);
        ASSERT_EQ(columnSegments, p.boxColCandidatesCounts[b][v]);
      }
    }
  }
}

TEST(PuzzleModel, CopyIsIndependentRecountedAndHasZeroSegments) {
  auto source = puzzleFromText(
      "530070000600195000098000060800060003400803001700020006060000280000419005000080079");
  // Fills the source's segment fields, so that the zeros expected in the copy show that they were
  // not carried over.
  source->calculateBoxCandidateCounts();
  auto copy = copyOf(*source);
  EXPECT_EQ(source->cellsRemaining, copy->cellsRemaining);
  EXPECT_EQ(0, std::memcmp(source->cells, copy->cells, sizeof copy->cells));
  EXPECT_EQ(0, std::memcmp(source->candidates, copy->candidates, sizeof copy->candidates));
  // puzzleFromText() places digits without rebuilding the counts, so the source's own are stale
  // and a match here has to come from a recount in the copy.
  expectCountsMatchFlags(*copy);
  for (int b = 0; b < 9; ++b) {
    for (int v = 0; v < 9; ++v) EXPECT_EQ(0, copy->boxRowCandidatesCounts[b][v]);
  }

  ASSERT_TRUE(source->candidates[0][2][3]);
  copy->setCell(0, 2, 3);
  EXPECT_EQ(3, copy->getCell(0, 2));
  EXPECT_EQ(-1, source->getCell(0, 2));
  EXPECT_TRUE(source->candidates[0][2][3]);
  EXPECT_EQ(source->cellsRemaining - 1, copy->cellsRemaining);

  // A copy of a shared result reads 0 everywhere and has nothing open.
  auto shared = copyOf(*SudokuPuzzle::NO_SOLUTION());
  EXPECT_EQ(0, shared->cellsRemaining);
  for (int i = 0; i < 81; ++i) {
    EXPECT_EQ(0, shared->getCell(i / 9, i % 9));
    EXPECT_EQ(0, shared->cellCandidatesCount[i / 9][i % 9]);
  }
}

TEST(PuzzleModel, Geometry) {
  struct Case {
    int r1, c1, r2, c2;
    bool sameUnit;
  };
  // A cell shares a unit with itself, whereas (2, 3) and (3, 2) merely touch at a corner: they lie
  // in boxes 1 and 3.
  const Case cases[] = {{0, 0, 2, 2, true}, {0, 0, 3, 3, false}, {4, 4, 4, 4, true},
                        {0, 0, 0, 8, true}, {0, 5, 8, 5, true},  {2, 3, 3, 2, false},
                        {6, 6, 8, 8, true}, {5, 5, 6, 6, false}};
  for (const Case& test : cases) {
    EXPECT_EQ(test.sameUnit, SudokuPuzzle::areInSameUnit(test.r1, test.c1, test.r2, test.c2))
        << test.r1 << test.c1 << test.r2 << test.c2;
  }
  EXPECT_EQ(0, SudokuPuzzle::getBoxIndex(2, 2));
  EXPECT_EQ(5, SudokuPuzzle::getBoxIndex(4, 8));
  EXPECT_EQ(7, SudokuPuzzle::getBoxIndex(8, 3));
  const bool flags[9] = {true, false, true, true, false, false, false, false, true};
  EXPECT_EQ(4, SudokuPuzzle::countCandidates(flags));

  SudokuPuzzle p;
  EXPECT_TRUE(p.cellCandidatesEqual(0, 0, 8, 8));
  p.candidates[8][8][3] = false;
  // No count was rebuilt after the flag was cleared, so the difference has to be found in the
  // flags themselves.
  EXPECT_FALSE(p.cellCandidatesEqual(0, 0, 8, 8));
}

TEST(PuzzleModel, TextDrawing) {
  SudokuPuzzle empty;
  const std::string border = "+-----+-----+-----+\n";
  const std::string blankRow = "|     |     |     |\n";
  std::string expected = "\n" + border;
  for (int group = 0; group < 3; ++group) expected += blankRow + blankRow + blankRow + border;
  EXPECT_EQ(expected, empty.toString());

  auto p = puzzleFromText(
      "123000000000000000000000000000000000000000000000000000000000000000000000000000009");
  const std::string text = p->toString();
  // Each line of the drawing takes 20 characters with its line break. The text opens with a line
  // break and the border, so row 0 starts at 1 + 20 = 21, and the last 40 characters are row 8 and
  // the closing border.
  EXPECT_EQ("|1 2 3|     |     |\n", text.substr(1 + border.size(), 20));
  EXPECT_EQ("|     |     |    9|\n" + border, text.substr(text.size() - 40));
}

}  // namespace
