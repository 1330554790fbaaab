#pragma once
// The app launched headless on the built resources, with helpers to open the
// check screen over givens written into the hand-over buffer, touch its cells
// and keys, and read its board.
#include <memory>
#include <string>

#include "app/UncheckedPuzzle.h"
#include "app/capture/Checker3x3BoxView.h"
#include "app/capture/PuzzleCheckViewController.h"
#include "app/game/BoardLayout.h"
#include "platform/graphics/Image.h"
#include "tests/app/ScreenFixture.h"

// A puzzle with one solution and its solution.
inline const std::string kValidGivens =
    "530070000600195000098000060800060003400803001700020006060000280000419005000080079";
inline const std::string kValidSolution =
    "534678912672195348198342567859761423426853791713924856961537284287419635345286179";
inline const std::string kEmptyGrid(81, '0');

// A cell's digit as its box shows it, with its flags.
struct CheckedCell {
  int value = 0;
  bool fromPhoto = false;
  bool duplicate = false;
};

class CheckScreenFixture : public ScreenFixture {
 public:
  UncheckedPuzzle& buffer() { return *delegate->uncheckedPuzzle(); }

  // Writes 81 digits ("0" empty) into the buffer as the recognition job does.
  void writeBuffer(const std::string& cells) {
    ASSERT_EQ(cells.size(), 81u);
    buffer().setCellsRemaining(0);
    buffer().setInUse(true);
    buffer().setIsCaptured(true);
    for (int index = 0; index < 81; ++index)
      buffer().setCellInRow(index / 9, index % 9, static_cast<int8_t>(cells[index] - '0'));
  }

  // The check screen over `cells`, pushed as the capture screen pushes it.
  PuzzleCheckViewController& openCheck(const std::string& cells,
                                       const platform::Image& photo = platform::Image()) {
    writeBuffer(cells);
    auto made = PuzzleCheckViewController::initWithNibName(PuzzleCheckViewController::kLayoutName);
    EXPECT_NE(made, nullptr);
    made->setPuzzleImage(photo);
    check = made;
    navigation().pushViewController(std::move(made), /*animated=*/true);
    harness->processEvents();
    return *check;
  }

  void tapCell(int row, int column) {
    ASSERT_TRUE(harness->tap({double(board::cellCentre(column)), double(board::cellCentre(row))}));
  }
  void tapButton(const char* name) { ASSERT_TRUE(harness->tapObject(name)) << name; }
  // Selects the cell and types `digit` (0: the blank key).
  void correct(int row, int column, int digit) {
    tapCell(row, column);
    if (digit == 0) {
      tapButton("blankButton");
    } else {
      const std::string name = "digit" + std::to_string(digit) + "Button";
      tapButton(name.c_str());
    }
  }

  CheckedCell cellAt(int row, int column) const {
    Checker3x3BoxView* box = check->box(board::boxOf(row, column));
    const int current = box->cellToBeUpdated();
    box->setCellToBeUpdated(board::cellInBoxOf(row, column));
    CheckedCell cell{box->getCellValue(), box->isIncorrectCell(), box->isDuplicateCell()};
    box->setCellToBeUpdated(current);
    return cell;
  }

  // The cells marked as duplicates, as "row,column" texts in row order.
  std::vector<std::string> duplicates() const {
    std::vector<std::string> marked;
    for (int index = 0; index < 81; ++index) {
      if (cellAt(index / 9, index % 9).duplicate)
        marked.push_back(std::to_string(index / 9) + "," + std::to_string(index % 9));
    }
    return marked;
  }

  bool playable() const {
    return check->outlets().playButton->isEnabled() && check->outlets().tagButton->isEnabled();
  }
  bool neitherPlayableNorTaggable() const {
    return !check->outlets().playButton->isEnabled() && !check->outlets().tagButton->isEnabled();
  }
  QString helperText() const { return check->outlets().helperText->text(); }

  std::shared_ptr<PuzzleCheckViewController> check;
};
