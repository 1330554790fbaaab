// Puzzle model: creation, copying, filling, reading and the count rebuilds.
#include "engine/SudokuPuzzle.h"

#include <cassert>
#include <cstring>

#include "engine/UnitTables.h"

using engine::kUnitTables;

namespace {

// Holds the grid with its candidate flags, and the sweeps that turn those flags into counts and
// bit masks. Placing a value changes only the cells, the flags and cellsRemaining, so
// calculateCandidateCounts has to run before the counts are read again, and
// calculateBoxCandidateCounts before the segment fields are. calculateCandidateMasks takes
// positions from the flags but cell counts from cellCandidatesCount, so it too needs current
// counts. An empty puzzle and a copy both end with a count rebuild; the all-zero puzzle needs
// none, because no flag is set.
[[maybe_unused]] bool isOnTheGrid(int row, int column) {
  return row >= 0 && row < 9 && column >= 0 && column < 9;
}

}  // namespace

SudokuPuzzle::SudokuPuzzle() { init(); }

// Every cell reads as a placed 0 here, not as the empty marker -1, so setCell leaves such a puzzle
// unchanged.
SudokuPuzzle::SudokuPuzzle(ZeroedTag) { clearFields(); }

void SudokuPuzzle::clearFields() {
  cellsRemaining = 0;
  std::memset(cells, 0, sizeof cells);
  std::memset(candidates, 0, sizeof candidates);
  std::memset(rowCandidates, 0, sizeof rowCandidates);
  std::memset(colCandidates, 0, sizeof colCandidates);
  std::memset(boxCandidates, 0, sizeof boxCandidates);
  std::memset(rowCandidateCounts, 0, sizeof rowCandidateCounts);
  std::memset(colCandidateCounts, 0, sizeof colCandidateCounts);
  std::memset(boxCandidateCounts, 0, sizeof boxCandidateCounts);
  std::memset(cellCandidatesCount, 0, sizeof cellCandidatesCount);
  std::memset(boxRowCandidates, 0, sizeof boxRowCandidates);
  std::memset(boxColCandidates, 0, sizeof boxColCandidates);
  std::memset(boxRowCandidatesCounts, 0, sizeof boxRowCandidatesCounts);
  std::memset(boxColCandidatesCounts, 0, sizeof boxColCandidatesCounts);
  isSolved = false;
}

void SudokuPuzzle::init() {
  clearFields();
  cellsRemaining = 81;
  isSolved = false;
  std::memset(rowCandidates, 1, sizeof rowCandidates);
  std::memset(colCandidates, 1, sizeof colCandidates);
  std::memset(boxCandidates, 1, sizeof boxCandidates);
  // memset fills bytes, and a byte of 0xFF reads as -1 only because the cells are int8_t; a wider
  // unsigned or packed type would need a loop.
  std::memset(cells, -1, sizeof cells);
  std::memset(candidates, 1, sizeof candidates);
  // With every flag set, each cell and unit count comes out as 9.
  calculateCandidateCounts();
}

std::unique_ptr<SudokuPuzzle> SudokuPuzzle::init(Initialisation initialisation) {
  if (initialisation != Initialisation::zeroed) return nullptr;
  // The tagged constructor is private, so std::make_unique could not call it.
  return std::unique_ptr<SudokuPuzzle>(new SudokuPuzzle(ZeroedTag{}));
}

void SudokuPuzzle::initFromPuzzle(const SudokuPuzzle& source) {
  // Copying onto itself would hand memcpy overlapping ranges, which is undefined, so only the
  // derived fields are reset and rebuilt.
  if (&source == this) {
    std::memset(boxRowCandidates, 0, sizeof boxRowCandidates);
    std::memset(boxColCandidates, 0, sizeof boxColCandidates);
    std::memset(boxRowCandidatesCounts, 0, sizeof boxRowCandidatesCounts);
    std::memset(boxColCandidatesCounts, 0, sizeof boxColCandidatesCounts);
    isSolved = false;
    calculateCandidateCounts();
    return;
  }
  cellsRemaining = source.cellsRemaining;
  std::memcpy(cells, source.cells, sizeof cells);
  std::memcpy(candidates, source.candidates, sizeof candidates);
  std::memcpy(rowCandidates, source.rowCandidates, sizeof rowCandidates);
  std::memcpy(colCandidates, source.colCandidates, sizeof colCandidates);
  std::memcpy(boxCandidates, source.boxCandidates, sizeof boxCandidates);
  std::memset(boxRowCandidates, 0, sizeof boxRowCandidates);
  std::memset(boxColCandidates, 0, sizeof boxColCandidates);
  std::memset(boxRowCandidatesCounts, 0, sizeof boxRowCandidatesCounts);
  std::memset(boxColCandidatesCounts, 0, sizeof boxColCandidatesCounts);
  // This flag is reset, not copied, so a copy of a solved puzzle starts out unsolved.
  isSolved = false;
  calculateCandidateCounts();
}

void SudokuPuzzle::setCell(int row, int column, int8_t value) {
  assert(isOnTheGrid(row, column));
  // Testing this before the decrement keeps cellsRemaining right: a second placement in the same
  // cell must not be counted.
  if (cells[row][column] >= 0) return;
  // Values above 8 would index past the candidate arrays.
  if (value < 0 || value > 8) return;
  --cellsRemaining;
  cells[row][column] = value;
  for (int v = 0; v < 9; ++v) candidates[row][column][v] = false;
  // The cell itself loses all nine flags, its peers only this value. The counts keep their old
  // numbers, so a caller that reads them next must rebuild or adjust them.
  for (const int8_t peer : kUnitTables.peerCells[row * 9 + column]) cellFlags(peer)[value] = false;
}

void SudokuPuzzle::setGiven(int row, int column, int digit) {
  assert(isOnTheGrid(row, column));
  // A digit outside 1..9 (a corrupt stored row) must not wrap into a value.
  if (digit < 1 || digit > 9) return;
  // Without the range check, digit 257 would give 256, which narrows to 0 and would be placed as
  // digit 1.
  setCell(row, column, static_cast<int8_t>(digit - 1));
}

int SudokuPuzzle::getCell(int row, int column) const {
  assert(isOnTheGrid(row, column));
  return cells[row][column];
}

int8_t SudokuPuzzle::getCellFromRow(int row, int column) const {
  assert(isOnTheGrid(row, column));
  return cells[row][column];
}

namespace {

// Eight flags or counts at once: every lane holds at most 9, so lane sums of
// up to 28 terms never carry into the next lane.
uint64_t load8(const void* bytes) {
  // Going through memcpy allows any alignment, which the sweeps need: cells start at multiples of
  // 9, not of 8.
  uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

void store8(void* bytes, uint64_t word) { std::memcpy(bytes, &word, sizeof word); }

}  // namespace

void SudokuPuzzle::calculateCandidateCounts() {
  // The flags sit as [row][column][value]: a row is 81 consecutive bytes, a
  // cell 9. Column counts are the sum of the nine row blocks, box counts come
  // from the sum of each band's three row blocks; all sums run eight lanes at
  // a time and equal those of one sweep over the 729 flags.
  const uint8_t* flags = reinterpret_cast<const uint8_t*>(candidates);
  uint8_t bandSums[3][88];  // [band][column * 9 + value], padded to whole words
  for (int t = 0; t < 3; ++t) {
    const uint8_t* first = flags + 243 * t;
    // Ten words cover bytes 0 to 79 of the 81, so byte 80 (column 8, value 8) is summed separately
    // after the loop.
    for (int w = 0; w < 10; ++w) {
      store8(bandSums[t] + 8 * w,
             load8(first + 8 * w) + load8(first + 81 + 8 * w) + load8(first + 162 + 8 * w));
    }
    bandSums[t][80] = static_cast<uint8_t>(first[80] + first[161] + first[242]);
  }
  // colCandidateCounts is laid out as [column][value], the same order as a band's sums, so whole
  // words can be written straight into it.
  uint8_t* columnCounts = reinterpret_cast<uint8_t*>(colCandidateCounts);
  for (int w = 0; w < 10; ++w) {
    store8(columnCounts + 8 * w,
           load8(bandSums[0] + 8 * w) + load8(bandSums[1] + 8 * w) + load8(bandSums[2] + 8 * w));
  }
  columnCounts[80] = static_cast<uint8_t>(bandSums[0][80] + bandSums[1][80] + bandSums[2][80]);
  for (int t = 0; t < 3; ++t) {
    for (int j = 0; j < 3; ++j) {
      // A box spans three columns of nine sums, hence the step of 27. Band 1 with j = 2 starts at
      // byte 54, which is column 6, and fills box 5.
      const uint8_t* box = bandSums[t] + 27 * j;
      uint8_t sums[9];
      store8(sums, load8(box) + load8(box + 9) + load8(box + 18));
      sums[8] = static_cast<uint8_t>(box[8] + box[17] + box[26]);
      std::memcpy(boxCandidateCounts[3 * t + j], sums, 9);
    }
  }
  for (int r = 0; r < 9; ++r) {
    const uint8_t* rowFlags = flags + 81 * r;
    uint64_t firstEight = 0;
    int last = 0;
    for (int c = 0; c < 9; ++c) {
      const uint64_t cellWord = load8(rowFlags + 9 * c);
      firstEight += cellWord;
      last += rowFlags[9 * c + 8];
      // The multiplication adds all eight bytes into the top byte, where a sum of at most 8 fits.
      // Flags for values 1, 4 and 8 give 2 there, and the ninth flag makes it 3.
      cellCandidatesCount[r][c] =
          static_cast<int8_t>(((cellWord * 0x0101010101010101ULL) >> 56) + rowFlags[9 * c + 8]);
    }
    uint8_t sums[9];
    store8(sums, firstEight);
    sums[8] = static_cast<uint8_t>(last);
    std::memcpy(rowCandidateCounts[r], sums, 9);
  }
}

void SudokuPuzzle::calculateBoxCandidateCounts() {
  for (int b = 0; b < 9; ++b) {
    // The box's cells row by row: row segment k is cells 3k to 3k + 2,
    // column segment k cells k, k + 3 and k + 6.
    const bool* flags[9];
    // Units 18 to 26 are the boxes, so 18 + b selects box b.
    for (int k = 0; k < 9; ++k) flags[k] = cellFlags(kUnitTables.unitCells[18 + b][k]);
    for (int k = 0; k < 3; ++k) {
      for (int v = 0; v < 9; ++v) {
        boxRowCandidates[b][k][v] = flags[3 * k][v] | flags[3 * k + 1][v] | flags[3 * k + 2][v];
        boxColCandidates[b][k][v] = flags[k][v] | flags[k + 3][v] | flags[k + 6][v];
      }
    }
    for (int v = 0; v < 9; ++v) {
      // The result is 0 to 3. A 1 means that all of the box's candidates for v lie in one row, so
      // v can be ruled out of that row outside the box.
      boxRowCandidatesCounts[b][v] = static_cast<int8_t>(
          boxRowCandidates[b][0][v] + boxRowCandidates[b][1][v] + boxRowCandidates[b][2][v]);
      boxColCandidatesCounts[b][v] = static_cast<int8_t>(
          boxColCandidates[b][0][v] + boxColCandidates[b][1][v] + boxColCandidates[b][2][v]);
    }
  }
}

void SudokuPuzzle::calculateCandidateMasks(CandidateMasks& masks) const {
  // The fields below are built up with OR, and findXFish passes in an uninitialised struct, so
  // leftover bits would become false candidates.
  std::memset(&masks, 0, sizeof masks);
  for (int r = 0; r < 9; ++r) {
    for (int c = 0; c < 9; ++c) {
      const uint8_t* flags = reinterpret_cast<const uint8_t*>(candidates[r][c]);
      // Gathers the low bits of eight 0/1 bytes into the top byte, in order.
      const uint64_t packed = (load8(flags) * 0x0102040810204080ULL) >> 56;
      // The ninth flag becomes bit 8. Flags for values 0, 3 and 8 gather to 9 and give 0x109. This
      // relies on little-endian loading, where value 0 is the lowest byte.
      const uint16_t values = static_cast<uint16_t>(packed | (flags[8] << 8));
      masks.cell[r][c] = values;
      const int cell = r * 9 + c;
      const int box = kUnitTables.unitsOfCell[cell][2] - 18;
      const int boxCell = kUnitTables.indexInUnit[cell][2];
      // Each step clears the lowest set bit, so the body runs once per candidate and not at all
      // for a filled cell.
      for (uint16_t rest = values; rest != 0; rest &= static_cast<uint16_t>(rest - 1)) {
        const int v = __builtin_ctz(rest);
        masks.rowPositions[v][r] |= static_cast<uint16_t>(1u << c);
        masks.colPositions[v][c] |= static_cast<uint16_t>(1u << r);
        masks.boxPositions[v][box] |= static_cast<uint16_t>(1u << boxCell);
        // 81 cells do not fit in one 64-bit word; cell 70, for example, is bit 6 of the high word.
        if (cell < 64) {
          masks.holdingLow[v] |= uint64_t{1} << cell;
        } else {
          masks.holdingHigh[v] |= uint64_t{1} << (cell - 64);
        }
      }
      const int count = cellCandidatesCount[r][c];
      // The range also keeps the index inside the five rows of cellsWithCount; rows 0 and 1 stay
      // zero.
      if (count >= 2 && count <= 4) {
        masks.cellsWithCount[count][r] |= static_cast<uint16_t>(1u << c);
        masks.cellsWithCount[count][9 + c] |= static_cast<uint16_t>(1u << r);
        masks.cellsWithCount[count][18 + box] |= static_cast<uint16_t>(1u << boxCell);
      }
    }
  }
}

int SudokuPuzzle::getBoxIndex(int row, int column) { return (row / 3) * 3 + column / 3; }

bool SudokuPuzzle::areInSameUnit(int row1, int column1, int row2, int column2) {
  return kUnitTables.peers[row1 * 9 + column1].contains(row2 * 9 + column2);
}

// Two filled cells compare equal as well, since neither has a flag set.
bool SudokuPuzzle::cellCandidatesEqual(int row1, int column1, int row2, int column2) const {
  return std::memcmp(candidates[row1][column1], candidates[row2][column2], 9) == 0;
}

int SudokuPuzzle::countCandidates(const bool* flags) {
  int count = 0;
  for (int i = 0; i < 9; ++i) count += flags[i];
  return count;
}

std::string SudokuPuzzle::toString() const {
  static const char border[] = "+-----+-----+-----+\n";
  std::string text = "\n";
  text += border;
  for (int r = 0; r < 9; ++r) {
    for (int c = 0; c < 9; ++c) {
      if (c % 3 == 0) text += '|';
      // Values print one higher than stored. A row starting with values 4 and 2 and then an empty
      // cell begins "|5 3  |".
      text += cells[r][c] < 0 ? ' ' : static_cast<char>('1' + cells[r][c]);
      if (c % 3 != 2) text += ' ';
    }
    text += "|\n";
    if (r % 3 == 2) text += border;
  }
  return text;
}
