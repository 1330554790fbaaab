// The game screen as it opens: a new game, a game rebuilt from its saved row,
// the highlights of the selection, and the set-up that runs once.
#include <gtest/gtest.h>

#include "GameScreenFixture.h"
#include "app/UserSettings.h"
#include "app/game/CustomNumberPadButton.h"
#include "platform/foundation/Timer.h"

namespace {

using GameScreenSetUp = GameScreenFixture;

TEST_F(GameScreenSetUp, ANewGameStartsInPenModeOnTheTopLeftCellWithAnEmptyHistory) {
  // A saved row of another puzzle has to be there first, or the check that opening a game empties
  // the table would prove nothing.
  PuzzleDatabase::saveCurrentPuzzle(7, std::string(81, '0'), std::string(729, '0'), "", 5, 0);
  ASSERT_EQ(savedGames().size(), 5u);
  TandriGUIViewController& game = openGame();
  EXPECT_TRUE(savedGames().empty()) << "creating a game screen empties the saved game";
  EXPECT_TRUE(delegate->playingPuzzle());
  EXPECT_FALSE(delegate->puzzlePaused());

  EXPECT_TRUE(game.penMode());
  // The button of the current mode is disabled, so which of the two is enabled shows the mode.
  EXPECT_FALSE(game.outlets().penButton->isEnabled());
  EXPECT_TRUE(game.outlets().pencilButton->isEnabled());
  // Cells are addressed by box and by place within the box, both from 0, so 0 and 0 are the top
  // left cell.
  EXPECT_EQ(game.boxToBeUpdated(), 0);
  EXPECT_EQ(game.cellNum(), 0);
  // 81 cells less the 30 givens.
  EXPECT_EQ(game.cellsRemaining(), 51);
  EXPECT_EQ(harness->textOf("timerButton"), "00:00");
  EXPECT_FALSE(game.outlets().undoButton->isEnabled());
  EXPECT_FALSE(game.outlets().redoButton->isEnabled());
  EXPECT_TRUE(game.undoStack().empty() && game.redoStack().empty());
  // Digits run from 1 to 9; the values just outside that range give null instead of a button.
  EXPECT_EQ(game.getDigitButton(0), nullptr);
  EXPECT_EQ(game.getDigitButton(10), nullptr);
  EXPECT_EQ(game.getDigitButton(7), game.outlets().digit7Button);

  for (int row = 0; row < 9; ++row) {
    for (int column = 0; column < 9; ++column) {
      const CellState cell = cellAt(game, row, column);
      EXPECT_EQ(cell.given, isGiven(row, column)) << row << column;
      // An open cell is '0' in the givens and has the value 0, so one comparison covers both kinds
      // of cell.
      EXPECT_EQ(cell.value, kGivens[row * 9 + column] - '0') << row << column;
      // The solution is known as soon as the game opens, before any entry. Flagging wrong digits
      // and giving hints both rely on it.
      EXPECT_EQ(game.solutionDigitAt(row, column), solutionAt(row, column)) << row << column;
    }
  }
  for (int index = 0; index < 9; ++index) {
    EXPECT_EQ(game.box(index)->frame(), board::boxFrame(index)) << index;
    // Just the box that holds the selected cell is highlighted, here box 0.
    EXPECT_EQ(game.box(index)->highlighted(), index == 0) << index;
  }
}

TEST_F(GameScreenSetUp, TheSettingsHideTheHintButtonAndTheClock) {
  struct Case {
    bool showHintsButton;
    bool timerEnabled;
    const char* clockTitle;
  };
  // Both settings are switched together, and the clock title also names the case in a failure
  // message.
  for (const Case& c : {Case{true, true, "00:00"}, Case{false, false, "--:--"}}) {
    SCOPED_TRACE(c.clockTitle);
    TearDown();
    SetUp();
    // Set after the fixture is made anew and before the game opens, so that the screen finds these
    // values while it sets itself up.
    defaults()->setBool(c.showHintsButton, settings::showHintsButton);
    defaults()->setBool(c.timerEnabled, settings::timerEnabled);
    TandriGUIViewController& game = openGame();
    EXPECT_EQ(game.outlets().hintButton->isHidden(), !c.showHintsButton);
    EXPECT_EQ(harness->textOf("timerButton"), c.clockTitle);
    // The title is kept separately for each state of the button, so the disabled state is checked
    // too; otherwise a disabled button could still show the time.
    EXPECT_EQ(game.outlets().timerButton->titleForState(platform::Control::StateDisabled),
              c.clockTitle);
  }
}

}  // namespace
