// Technique passes, the difficulty score and the hint cell.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "tests/engine/PuzzleBuilders.h"

namespace {

using engine_test::Board;
using engine_test::copyOf;
using engine_test::LogCapture;
using engine_test::puzzleFromText;
using LogSwitch = SudokuPuzzle::LogSwitch;

// The order of the techniques after the box interactions.
enum class Order { elimination, score };

const char* const kSolution =
    "534678912672195348198342567859761423426853791713924856961537284287419635345286179";
const char* const kSinglesOnly =
    "530070000600195000098000060800060003400803001700020006060000280000419005000080079";
const char* const kNeedsSearch[] = {
    "100000002090400050006000700050903000000070000000850040700000600030009080002000001",
    "800000000003600000070090200050007000000045700000100030001000068008500010090000400",
    "000000039000001005003050800008090006070002000100400000009080050020000600400700000",
    "000000010400000000020000000000050407008000300001090000300400200050100000000806000",
};

// The pass written out step by step with the public techniques and a full
// count rebuild at the top of every pass, as a reference for the drivers.
// Answers the step that changed the puzzle: 0 naked single, 1 hidden single,
// 2 box-line, 3 box-box, 10 + n naked subset, 20 + n fish, 30 + n hidden
// subset, 40 XY-wing; -1 when nothing applied.
int referencePass(SudokuPuzzle& p, Order order, LogSwitch log) {
  p.calculateCandidateCounts();
  if (p.findNakedSingle(log)) return 0;
  if (p.findHiddenSingle(log)) return 1;
  p.calculateBoxCandidateCounts();
  if (p.findBoxAndRowColumnInteraction(log)) return 2;
  if (p.findBoxAndBoxInteraction(log)) return 3;
  for (int size = 2; size <= 4; ++size) {
    if (p.findNakedSubset(log, size)) return 10 + size;
    if (p.findXFish(log, size)) return 20 + size;
    if (p.findHiddenSubset(log, size)) return 30 + size;
    if (order == Order::score && size == 2 && p.findXYWing(log)) return 40;
  }
  if (order == Order::elimination && p.findXYWing(log)) return 40;
  return -1;
}

int referenceScore(SudokuPuzzle& p) {
  bool used[50] = {};
  int score = 0;
  for (int step; (step = referencePass(p, Order::score, LogSwitch::off)) >= 0;) {
    const int family = step < 10 ? step : step / 10 * 10;
    const int n = step % 10 - 1;
    const bool later = used[family];
    used[family] = true;
    switch (family) {
      case 0:
        score += 51;
        break;
      case 1:
        score += later ? 124 : 202;
        break;
      case 2:
        score += later ? 201 : 350;
        break;
      case 3:
        score += later ? 252 : 500;
        break;
      case 10:
        score += n * (later ? 750 : 1001);
        break;
      case 20:
        score += n * (later ? 1700 : 2502);
        break;
      case 30:
        score += n * (later ? 1000 : 1507);
        break;
      case 40:
        score += later ? 1003 : 1800;
        break;
    }
  }
  return score + 147 * p.cellsRemaining;
}

// States to compare on: the fixtures, each also after a few seeded random
// eliminations and placements, so that the stronger techniques get to work.
std::vector<std::unique_ptr<SudokuPuzzle>> comparisonStates() {
  std::vector<std::unique_ptr<SudokuPuzzle>> states;
  std::mt19937 random(3);
  std::vector<const char*> texts = {kSinglesOnly};
  for (const char* text : kNeedsSearch) texts.push_back(text);
  for (const char* text : texts) {
    states.push_back(puzzleFromText(text));
    for (int variant = 0; variant < 6; ++variant) {
      auto state = puzzleFromText(text);
      for (int i = 0; i < 6 * variant; ++i) {
        const int r = random() % 9, c = random() % 9, v = random() % 9;
        if (SudokuPuzzle::countCandidates(state->candidates[r][c]) > 2)
          state->candidates[r][c][v] = false;
      }
      if (variant % 2) {
        // A guess that the solver might make: the highest candidate of some cell.
        state->calculateCandidateCounts();
        for (int cell = 80; cell >= 0; --cell) {
          if (state->cellCandidatesCount[cell / 9][cell % 9] > 1) {
            int v = 8;
            while (!state->candidates[cell / 9][cell % 9][v]) --v;
            state->setCell(cell / 9, cell % 9, static_cast<int8_t>(v));
            break;
          }
        }
      }
      states.push_back(std::move(state));
    }
  }
  return states;
}

TEST(Passes, DriversMatchTheStepByStepPass) {
  LogCapture quiet;  // the hint logs
  for (const auto& state : comparisonStates()) {
    auto eliminated = copyOf(*state);
    auto reference = copyOf(*state);
    int passes = 0;
    do ++passes;
    while (referencePass(*reference, Order::elimination, LogSwitch::off) >= 0);
    EXPECT_EQ(passes > 1, eliminated->makeEliminations(LogSwitch::off));
    EXPECT_EQ(0, std::memcmp(reference->candidates, eliminated->candidates,
                             sizeof reference->candidates));
    EXPECT_EQ(0, std::memcmp(reference->cells, eliminated->cells, sizeof reference->cells));

    auto scored = copyOf(*state);
    auto referenceScored = copyOf(*state);
    EXPECT_EQ(referenceScore(*referenceScored), scored->scorePuzzle());
    EXPECT_EQ(
        0, std::memcmp(referenceScored->candidates, scored->candidates, sizeof scored->candidates));

    auto hinted = copyOf(*state);
    for (int step; (step = referencePass(*hinted, Order::score, LogSwitch::off)) > 1;) {
    }
    int expectedHint = -1;
    for (int i = 80; i >= 0; --i) {
      if (hinted->getCell(i / 9, i % 9) != state->getCell(i / 9, i % 9)) expectedHint = i;
    }
    EXPECT_EQ(expectedHint, state->getNextCellForHint());
  }
}

TEST(Passes, ScoreEdgeCases) {
  auto singlesOnly = puzzleFromText(kSolution);
  // Five empty cells in distinct rows, columns and boxes: five naked singles.
  auto fiveNaked = std::string(kSolution);
  for (int cell : {0, 12, 24, 28, 40}) fiveNaked[cell] = '0';

  struct Case {
    const char* name;
    std::unique_ptr<SudokuPuzzle> puzzle;
    int score;
    bool eliminates;
  };
  Case cases[] = {
      {"full grid", puzzleFromText(kSolution), 0, false},
      {"empty grid", std::make_unique<SudokuPuzzle>(), 147 * 81, false},
      {"naked singles only", puzzleFromText(fiveNaked), 5 * 51, true},
      // Digit 9 in four cells: a hidden single in box 0, then one in row 4;
      // nothing else applies on the open grid.
      {"first and later hidden single",
       Board().confine(9, {{0, 0}, {0, 4}, {4, 0}, {4, 4}}).ready(), 202 + 124 + 147 * 79, true},
  };
  for (Case& test : cases) {
    SCOPED_TRACE(test.name);
    EXPECT_EQ(test.eliminates, copyOf(*test.puzzle)->makeEliminations(LogSwitch::off));
    EXPECT_EQ(test.score, test.puzzle->scorePuzzle());
  }
}

TEST(Passes, HintCell) {
  auto twoNaked = std::string(kSolution);
  twoNaked[40] = '0';
  twoNaked[0] = '0';
  struct Case {
    const char* name;
    std::unique_ptr<SudokuPuzzle> puzzle;
    int cell;
    const char* firstLogLine;
  };
  Case cases[] = {
      {"first naked single in row order", puzzleFromText(twoNaked), 0, "Found a naked single"},
      {"hidden single in box 0", Board().confine(9, {{2, 2}, {2, 6}, {6, 2}, {6, 6}}).ready(), 20,
       "Found a hidden single in a box"},
      // Digit 9 in eight cells, no unit with a single one of them: a box-line
      // elimination comes first and leaves (5, 6) the last 9 of column 6.
      {"single after an elimination",
       Board().confine(9, {{5, 0}, {5, 6}, {4, 1}, {7, 6}, {7, 1}, {4, 8}, {7, 0}, {7, 8}}).ready(),
       51, "Eliminated some candidates by examing box interaction with a row"},
      {"empty grid", std::make_unique<SudokuPuzzle>(), -1, nullptr},
      {"full grid", puzzleFromText(kSolution), -1, nullptr},
  };
  for (Case& test : cases) {
    SCOPED_TRACE(test.name);
    auto before = copyOf(*test.puzzle);
    LogCapture log;
    EXPECT_EQ(test.cell, test.puzzle->getNextCellForHint());
    EXPECT_EQ(0,
              std::memcmp(before->candidates, test.puzzle->candidates, sizeof before->candidates));
    EXPECT_EQ(0, std::memcmp(before->cells, test.puzzle->cells, sizeof before->cells));
    if (test.firstLogLine) {
      ASSERT_FALSE(log.lines.empty());
      EXPECT_EQ(test.firstLogLine, log.lines[0]);
    } else {
      EXPECT_TRUE(log.lines.empty());
    }
  }
}

TEST(Passes, ShowSolutionLogsTheGridBeforeEveryPass) {
  auto puzzle = puzzleFromText(kSinglesOnly);
  auto expected = copyOf(*puzzle);
  expected->makeEliminations(LogSwitch::off);
  LogCapture log;
  EXPECT_TRUE(puzzle->showSolution());
  EXPECT_EQ(0, puzzle->cellsRemaining);
  EXPECT_EQ(0, std::memcmp(expected->cells, puzzle->cells, sizeof expected->cells));
  ASSERT_GE(log.lines.size(), 2u);
  EXPECT_EQ(puzzleFromText(kSinglesOnly)->toString(), log.lines[0]);
  EXPECT_EQ(puzzle->toString(), log.lines.back());
}

}  // namespace

namespace {

// The first technique line that each driver logs for one state.
std::string firstTechniqueLine(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    if (line.find('+') == std::string::npos) return line;  // not a grid drawing
  }
  return "";
}

TEST(Passes, ScoreAndHintTryTheXYWingBeforeTriplesTheSolverAfter) {
  // An XY-wing (pivot (0,0)) and a naked triple in row 8, nothing simpler.
  auto state = [] {
    return Board()
        .keep(0, 0, "12")
        .keep(0, 4, "13")
        .keep(4, 0, "23")
        .keep(8, 6, "456")
        .keep(8, 7, "456")
        .keep(8, 8, "456")
        .ready();
  };
  {
    LogCapture log;
    state()->getNextCellForHint();
    EXPECT_EQ("Eliminated some candidates due to an XYWing", firstTechniqueLine(log.lines));
  }
  {
    LogCapture log;
    state()->showSolution();
    EXPECT_EQ("Made some eliminations due to a naked subset of size 3 in a row",
              firstTechniqueLine(log.lines));
  }
}

}  // namespace
