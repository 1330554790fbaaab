#pragma once
// Small builders of puzzle and candidate states for the engine tests.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/SudokuPuzzle.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Random.h"

namespace engine_test {

// 81 characters in row order, '1'..'9' a given, anything else empty.
inline std::unique_ptr<SudokuPuzzle> puzzleFromText(const std::string& text) {
  auto puzzle = std::make_unique<SudokuPuzzle>();
  for (int i = 0; i < 81 && i < static_cast<int>(text.size()); ++i) {
    if (text[i] >= '1' && text[i] <= '9') puzzle->setGiven(i / 9, i % 9, text[i] - '0');
  }
  return puzzle;
}

// The grid as text: the digit, or '0' for an empty cell.
inline std::string textOf(const SudokuPuzzle& puzzle) {
  std::string text;
  for (int i = 0; i < 81; ++i) text += static_cast<char>('1' + puzzle.getCell(i / 9, i % 9));
  return text;
}

inline std::unique_ptr<SudokuPuzzle> copyOf(const SudokuPuzzle& puzzle) {
  auto copy = std::make_unique<SudokuPuzzle>();
  copy->initFromPuzzle(puzzle);
  return copy;
}

// Candidate states on an otherwise open grid (every other cell keeps all nine
// digits, so every unit count stays above 4 unless a case lowers it).
class Board {
 public:
  Board() : puzzle_(std::make_unique<SudokuPuzzle>()) {}

  // Leaves only `digits` (e.g. "12") as candidates of the cell.
  Board& keep(int row, int column, const std::string& digits) {
    for (int v = 0; v < 9; ++v) {
      puzzle_->candidates[row][column][v] =
          digits.find(static_cast<char>('1' + v)) != std::string::npos;
    }
    return *this;
  }
  // Digit stays a candidate only at the listed cells.
  Board& confine(int digit, const std::vector<std::pair<int, int>>& cells) {
    for (int r = 0; r < 9; ++r) {
      for (int c = 0; c < 9; ++c) {
        bool listed = false;
        for (const auto& cell : cells) listed |= cell.first == r && cell.second == c;
        if (!listed) puzzle_->candidates[r][c][digit - 1] = false;
      }
    }
    return *this;
  }
  // Removes the digit as a candidate of the cell.
  Board& drop(int row, int column, int digit) {
    puzzle_->candidates[row][column][digit - 1] = false;
    return *this;
  }
  // Counts and box-segment fields rebuilt, as the passes do before a technique.
  std::unique_ptr<SudokuPuzzle> ready() {
    puzzle_->calculateCandidateCounts();
    puzzle_->calculateBoxCandidateCounts();
    return std::move(puzzle_);
  }

 private:
  std::unique_ptr<SudokuPuzzle> puzzle_;
};

// Collects log lines while alive.
class LogCapture {
 public:
  LogCapture() {
    previous_ = platform::setLogSink([this](const std::string& line) { lines.push_back(line); });
  }
  ~LogCapture() { platform::setLogSink(std::move(previous_)); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> lines;

 private:
  platform::LogSink previous_;
};

// A seeded random source for the generator, restored when destroyed.
class SeededRandom {
 public:
  explicit SeededRandom(uint32_t seed) : state_(seed ? seed : 1) {
    previous_ = platform::setRandomSource([this] {
      // xorshift32: small, deterministic, good enough for shuffles in tests.
      state_ ^= state_ << 13;
      state_ ^= state_ >> 17;
      state_ ^= state_ << 5;
      return state_;
    });
  }
  ~SeededRandom() { platform::setRandomSource(std::move(previous_)); }
  SeededRandom(const SeededRandom&) = delete;
  SeededRandom& operator=(const SeededRandom&) = delete;

 private:
  uint32_t state_;
  platform::RandomSource previous_;
};

}  // namespace engine_test
