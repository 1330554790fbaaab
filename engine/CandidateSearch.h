#pragma once
// Exact search for the completions of a grid, counting up to two.
//
// A grid is 81 cells by index row * 9 + column. An open cell holds its
// candidate values as a 9-bit mask (bit v = value v) and value -1; a placed
// cell holds mask 0 and its value 0..8. `placed`[unit] collects the values
// placed in each of the 27 units (numbered as in UnitTables).
//
// Every node applies naked and hidden singles and the box-line interactions
// until none applies, and dies when an open cell has no candidate left or a
// value has no place left in a unit; it then branches on an open cell with
// the fewest candidates, or on the places of a value in a unit when there
// are fewer of them. The answer depends on the grid alone, not on this order.
#include <cstdint>

namespace engine {

struct SearchGrid {
  uint16_t open[81];    // [cell]: candidate values of an open cell, 0 once placed
  uint16_t placed[27];  // [unit]: values placed in the unit
  int8_t values[81];    // [cell]: value 0..8, or -1 while open
  int openCells;
};

enum class SearchAnswer { noSolution, uniqueSolution, manySolutions };

// The completions of `start`: every open cell takes one of its candidates and
// every unit holds each value once. `start` must be coherent: no two placed
// cells of a unit share a value and no open cell keeps a value placed in one
// of its units. On a unique completion `solution` receives its 81 values.
SearchAnswer searchSolutions(const SearchGrid& start, int8_t (&solution)[81]);

}  // namespace engine
