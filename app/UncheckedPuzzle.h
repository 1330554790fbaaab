#pragma once
// The app-wide hand-over buffer: the givens of a puzzle on their way to the
// game screen and, on the capture road, from the recognition job to the check
// screen. It checks and converts nothing; writers keep the values in 0..9.
// There is no lock: only the recognition job writes from its own thread, and
// nothing else touches the buffer while it runs.
#include <cstdint>
#include <memory>

class SudokuPuzzle;

class UncheckedPuzzle {
 public:
  UncheckedPuzzle();
  ~UncheckedPuzzle();
  UncheckedPuzzle(const UncheckedPuzzle&) = delete;
  UncheckedPuzzle& operator=(const UncheckedPuzzle&) = delete;

  // row, column: 0..8 (not tested). 0 = empty cell, 1..9 = the given digit.
  int8_t getCellFromRow(int row, int column) const { return cells_[row][column]; }
  void setCellInRow(int row, int column, int8_t value) { cells_[row][column] = value; }

  // Empty cells as counted by the last writer; nothing relies on it.
  int32_t cellsRemaining() const { return cellsRemaining_; }
  void setCellsRemaining(int32_t value) { cellsRemaining_ = value; }
  // Raised by a writer while it fills the buffer; never read.
  bool inUse() const { return inUse_; }
  void setInUse(bool value) { inUse_ = value; }
  // The givens came from a photo.
  bool isCaptured() const { return isCaptured_; }
  void setIsCaptured(bool value) { isCaptured_ = value; }

  // The engine puzzle of the givens the check screen built; none at first.
  // Setting keeps the new puzzle and drops the previous one.
  const std::shared_ptr<SudokuPuzzle>& puzzle() const { return puzzle_; }
  void setPuzzle(std::shared_ptr<SudokuPuzzle> value) { puzzle_ = std::move(value); }

 private:
  int32_t cellsRemaining_ = 81;
  int8_t cells_[9][9] = {};
  bool inUse_ = false;
  std::shared_ptr<SudokuPuzzle> puzzle_;
  bool isCaptured_ = false;
};
