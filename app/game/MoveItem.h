#pragma once
// The record of one move of the game screen, kept on its undo and redo
// stacks. A move changes one cell (a pen entry, a pencil mark, an erase, a
// hint) or, for the shown solution, every cell it filled; the four lists
// hold one entry per changed cell, in the order the cells were changed.
#include <array>
#include <cstddef>
#include <vector>

class MoveItem {
 public:
  // Appends one changed cell: its row and column (0..8), its value before the
  // move and after it (0 empty or erased, 1..9 a digit).
  void addCell(int row, int column, int prevValue, int newValue);

  std::size_t cellCount() const { return rows_.size(); }
  bool isOneCellMove() const { return cellCount() == 1; }

  const std::vector<int>& rows() const { return rows_; }
  const std::vector<int>& cols() const { return cols_; }
  const std::vector<int>& prevValues() const { return prevValues_; }
  const std::vector<int>& newValues() const { return newValues_; }

  // The cell's nine pencil marks before a one-cell move, [digit - 1].
  std::array<bool, 9>& prevPencilValues() { return prevPencilValues_; }
  const std::array<bool, 9>& prevPencilValues() const { return prevPencilValues_; }

  // The move was made in pen mode.
  bool newValueIsPen() const { return newValueIsPen_; }
  void setNewValueIsPen(bool isPen) { newValueIsPen_ = isPen; }

 private:
  // One entry per changed cell, all four of the same length.
  std::vector<int> rows_;
  std::vector<int> cols_;
  std::vector<int> prevValues_;
  std::vector<int> newValues_;
  std::array<bool, 9> prevPencilValues_{};
  bool newValueIsPen_ = false;
};
