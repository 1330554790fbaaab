#pragma once
// The app launched headless on the built resources, with helpers to open a
// game screen for given givens, touch its cells and buttons, read its board
// and read the database it stores into.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/UncheckedPuzzle.h"
#include "app/game/BoardLayout.h"
#include "app/game/Sudoku3x3BoxView.h"
#include "app/game/TandriGUIViewController.h"
#include "platform/foundation/Timer.h"
#include "tests/app/ScreenFixture.h"

// A puzzle with one solution, its solution, and one empty cell per box.
inline const std::string kGivens =
    "530070000600195000098000060800060003400803001700020006060000280000419005000080079";
inline const std::string kSolution =
    "534678912672195348198342567859761423426853791713924856961537284287419635345286179";

inline int solutionAt(int row, int column) { return kSolution[row * 9 + column] - '0'; }
inline bool isGiven(int row, int column) { return kGivens[row * 9 + column] != '0'; }

// What a board cell shows.
struct CellState {
  int value = 0;
  bool given = false;
  bool incorrect = false;
  std::array<bool, 9> marks{};  // [digit - 1]
  friend bool operator==(const CellState&, const CellState&) = default;
};

// The whole board with the counts that go with it.
struct BoardSnapshot {
  std::array<CellState, 81> cells;  // [row * 9 + column]
  int cellsRemaining = 0;
  bool penMode = true;
  friend bool operator==(const BoardSnapshot&, const BoardSnapshot&) = default;
};

// The cells two snapshots disagree on, for failure messages.
inline std::string differences(const BoardSnapshot& a, const BoardSnapshot& b) {
  std::string text;
  for (int index = 0; index < 81; ++index) {
    const CellState& x = a.cells[index];
    const CellState& y = b.cells[index];
    if (x == y) continue;
    text += " (" + std::to_string(index / 9) + "," + std::to_string(index % 9) +
            "): " + std::to_string(x.value) + (x.incorrect ? "!" : "") + " vs " +
            std::to_string(y.value) + (y.incorrect ? "!" : "") +
            (x.marks != y.marks ? " marks differ" : "");
  }
  if (a.cellsRemaining != b.cellsRemaining)
    text += " cellsRemaining " + std::to_string(a.cellsRemaining) + " vs " +
            std::to_string(b.cellsRemaining);
  if (a.penMode != b.penMode) text += " penMode differs";
  return text;
}

class GameScreenFixture : public ScreenFixture {
 public:
  void TearDown() override {
    harness.reset();
    TandriGUIAppDelegate::setResumedGameMaker(nullptr);
    ScreenFixture::TearDown();
  }

  // Writes the givens into the hand-over buffer as the screens that push the
  // game do.
  void writeBuffer(const std::string& givens, bool captured = false) {
    UncheckedPuzzle& buffer = *delegate->uncheckedPuzzle();
    buffer.setCellsRemaining(81);
    buffer.setIsCaptured(captured);
    for (int row = 0; row < 9; ++row) {
      for (int column = 0; column < 9; ++column) {
        const auto value = static_cast<int8_t>(givens[row * 9 + column] - '0');
        buffer.setCellInRow(row, column, value);
        if (value > 0) buffer.setCellsRemaining(buffer.cellsRemaining() - 1);
      }
    }
  }

  // The screen's own 1 s timer stops at once unless kept, so that the
  // clock counts only the ticks a test gives it (tick below).
  enum class RealClock { stop, keep };

  // Pushes `screen` and answers it (the stack keeps it).
  TandriGUIViewController& push(std::shared_ptr<TandriGUIViewController> screen,
                                RealClock clock = RealClock::stop) {
    EXPECT_NE(screen, nullptr);
    TandriGUIViewController& game = *screen;
    navigation().pushViewController(std::move(screen), /*animated=*/false);
    if (clock == RealClock::stop && game.timeTaken()) game.timeTaken()->invalidate();
    harness->processEvents();
    return game;
  }

  // A new game of `givens`, pushed.
  TandriGUIViewController& openGame(const std::string& givens = kGivens, bool captured = false,
                                    RealClock clock = RealClock::stop) {
    writeBuffer(givens, captured);
    return push(TandriGUIViewController::initWithNibName(TandriGUIViewController::kLayoutName),
                clock);
  }

  // Touches the middle of a board cell.
  void tapCell(int row, int column) {
    ASSERT_TRUE(harness->tap({double(board::cellCentre(column)), double(board::cellCentre(row))}));
  }
  void tapButton(const char* name) { ASSERT_TRUE(harness->tapObject(name)) << name; }
  void tapDigit(int digit) {
    const std::string name = "digit" + std::to_string(digit) + "Button";
    tapButton(name.c_str());
  }
  // Selects the cell and enters the digit with the number pad.
  void enter(int row, int column, int digit) {
    tapCell(row, column);
    tapDigit(digit);
  }

  // The cell as its box shows it; the box's current cell is left as it was.
  static CellState cellAt(const TandriGUIViewController& game, int row, int column) {
    Sudoku3x3BoxView* box = game.box(board::boxOf(row, column));
    const int current = box->cellToBeUpdated();
    box->setCellToBeUpdated(board::cellInBoxOf(row, column));
    CellState state;
    state.value = box->getCellValue();
    state.given = box->isFixedCell();
    state.incorrect = box->isIncorrectCell();
    for (int digit = 1; digit <= 9; ++digit)
      state.marks[digit - 1] = box->getPencilMarkingOf(digit);
    box->setCellToBeUpdated(current);
    return state;
  }

  static BoardSnapshot snapshot(const TandriGUIViewController& game) {
    BoardSnapshot board;
    for (int row = 0; row < 9; ++row) {
      for (int column = 0; column < 9; ++column)
        board.cells[row * 9 + column] = cellAt(game, row, column);
    }
    board.cellsRemaining = game.cellsRemaining();
    board.penMode = game.penMode();
    return board;
  }

  // Answers the alert on screen with the button of this title.
  void answerAlert(const char* title) {
    ASSERT_TRUE(harness->visibleAlert().has_value()) << "no alert to answer with " << title;
    ASSERT_TRUE(harness->tapAlertButton(title)) << title;
    harness->processEvents();
  }

  // Enters the solution's digit into every open cell but the last `leaveOpen`
  // (in row order), by touches.
  void enterSolution(int leaveOpen = 0) {
    std::vector<std::pair<int, int>> open;
    for (int row = 0; row < 9; ++row) {
      for (int column = 0; column < 9; ++column) {
        if (!isGiven(row, column)) open.emplace_back(row, column);
      }
    }
    for (size_t i = 0; i + leaveOpen < open.size(); ++i)
      enter(open[i].first, open[i].second, solutionAt(open[i].first, open[i].second));
  }

  // The clock's tick, `seconds` times.
  static void tick(TandriGUIViewController& game, int seconds) {
    for (int i = 0; i < seconds; ++i) game.showTimeTaken();
  }

  std::vector<std::string> savedGames() const {
    return query(
        "SELECT storedPuzzleId, currentCells, pencilMarks, timePlayedSoFar, hintsUsed FROM "
        "CurrentPuzzle ORDER BY storedPuzzleId;");
  }
  std::vector<std::string> library() const {
    return query(
        "SELECT uniqueId, tag, fixedCells, score, difficulty, bestTime, capturedFromPhoto FROM "
        "StoredPuzzles ORDER BY uniqueId;");
  }

  bool logged(const std::string& line) const {
    for (const std::string& text : log) {
      if (text == line) return true;
    }
    return false;
  }
};
