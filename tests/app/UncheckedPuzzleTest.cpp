/*
 * Exercises a buffer that stores cells, flags and a counter without checking them and shares
 * ownership of one puzzle. Weak pointers show when a puzzle is released, and captured log lines
 * show when a buffer is destroyed.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/UncheckedPuzzle.h"
#include "engine/SudokuPuzzle.h"
#include "platform/foundation/Log.h"

namespace {

// Collects log lines for as long as it lives and then puts the earlier sink back. The sink points
// at this object, so it must stay where it was built.
class LogCapture {
 public:
  LogCapture() {
    previous_ = platform::setLogSink([this](const std::string& text) { lines.push_back(text); });
  }
  ~LogCapture() { platform::setLogSink(previous_); }
  std::vector<std::string> lines;

 private:
  platform::LogSink previous_;
};

TEST(UncheckedPuzzleTest, NewBufferIsEmptyAndStoresWhatItIsGiven) {
  UncheckedPuzzle buffer;
  EXPECT_EQ(buffer.cellsRemaining(), 81);
  EXPECT_FALSE(buffer.inUse());
  EXPECT_FALSE(buffer.isCaptured());
  EXPECT_EQ(buffer.puzzle(), nullptr);
  for (int row = 0; row < 9; ++row) {
    for (int column = 0; column < 9; ++column) EXPECT_EQ(buffer.getCellFromRow(row, column), 0);
  }

  // Every cell keeps its own value, 0 included; nothing is checked.
  for (int row = 0; row < 9; ++row) {
    for (int column = 0; column < 9; ++column) {
      // Neighbouring cells get different values, and (0,1) gets 1 while (1,0) gets 9, so swapped
      // rows and columns would be noticed.
      buffer.setCellInRow(row, column, static_cast<int8_t>((row * 9 + column) % 10));
    }
  }
  buffer.setCellInRow(8, 8, 0);
  for (int row = 0; row < 9; ++row) {
    for (int column = 0; column < 9; ++column) {
      const int expected = row == 8 && column == 8 ? 0 : (row * 9 + column) % 10;
      EXPECT_EQ(buffer.getCellFromRow(row, column), expected) << row << "," << column;
    }
  }
  // A negative count is impossible on a real board, which makes it a good proof that the value is
  // stored as given.
  buffer.setCellsRemaining(-3);
  buffer.setInUse(true);
  buffer.setIsCaptured(true);
  EXPECT_EQ(buffer.cellsRemaining(), -3);
  EXPECT_TRUE(buffer.inUse());
  EXPECT_TRUE(buffer.isCaptured());
}

TEST(UncheckedPuzzleTest, HoldsOnePuzzleAndReleasesItWhenReplacedOrDestroyed) {
  auto first = std::make_shared<SudokuPuzzle>();
  auto second = std::make_shared<SudokuPuzzle>();
  std::weak_ptr<SudokuPuzzle> firstWatch = first;
  std::weak_ptr<SudokuPuzzle> secondWatch = second;
  char secondAddress[32];
  // Taken before the move below, which leaves `second` null.
  std::snprintf(secondAddress, sizeof secondAddress, "%p", static_cast<void*>(second.get()));

  LogCapture log;
  {
    UncheckedPuzzle buffer;
    // Moving hands over the test's own reference, so the buffer is the sole owner and an expired
    // weak pointer proves that it let go.
    buffer.setPuzzle(std::move(first));
    buffer.setPuzzle(std::move(second));
    EXPECT_TRUE(firstWatch.expired());
    EXPECT_EQ(buffer.puzzle().get(), secondWatch.lock().get());
  }
  EXPECT_TRUE(secondWatch.expired());
  // Replacing the first puzzle logged nothing; the line belongs to the destruction of the buffer
  // and names the puzzle held at that moment.
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0], "dealloc called (" + std::string(secondAddress) + ")\n");

  char noPuzzle[32];
  // How %p prints a null pointer depends on the C library, so the expected text is made with the
  // same format.
  std::snprintf(noPuzzle, sizeof noPuzzle, "%p", static_cast<void*>(nullptr));
  { UncheckedPuzzle empty; }
  ASSERT_EQ(log.lines.size(), 2u);
  EXPECT_EQ(log.lines[1], "dealloc called (" + std::string(noPuzzle) + ")\n");
}

}  // namespace
