// The tagging screen: the 30-unit limit on tags, Return and cancel.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QString>
#include <QWindow>

#include "CheckScreenFixture.h"
#include "app/capture/PuzzleTaggingViewController.h"
#include "app/game/TandriGUIViewController.h"
#include "platform/ui/controls/TextField.h"

namespace {

QString repeated(const QString& piece, int times) {
  QString text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

// Outside the Basic Multilingual Plane, so a QString holds it as a surrogate pair; a cut between
// the halves would leave invalid text.
const QString kEmoji = QString::fromUtf8("\xF0\x9F\x93\xB0");  // a newspaper: two UTF-16 units

struct TagCase {
  const char* name;
  QString text;
  QString tag;
};

// The limit counts UTF-16 units, as QString::size() does. Up to 30 units pass unchanged; a longer
// text keeps at most 27 and gains three dots, 30 in all. With 26 letters before it, the emoji
// takes units 27 and 28, so the cut falls back to 26 and the tag is 29 long.
TEST(TagLength, TagsAreCutToThirtyUnitsWithoutSplittingACharacter) {
  // Two bytes in UTF-8, so 30 of them are 60 bytes: counting bytes instead of units would cut a
  // text that has to stay whole.
  const QString e = QString::fromUtf8("é");  // one unit
  const TagCase cases[] = {
      {"empty", "", ""},
      {"30 letters", repeated("a", 30), repeated("a", 30)},
      {"31 letters", repeated("a", 31), repeated("a", 27) + "..."},
      {"30 accented letters", repeated(e, 30), repeated(e, 30)},
      {"31 accented letters", repeated(e, 31), repeated(e, 27) + "..."},
      {"an emoji making 30 units", repeated(e, 28) + kEmoji, repeated(e, 28) + kEmoji},
      {"an emoji making 31 units", repeated("a", 29) + kEmoji, repeated("a", 27) + "..."},
      {"an emoji ending at unit 27", repeated("a", 25) + kEmoji + repeated("a", 9),
       repeated("a", 25) + kEmoji + "..."},
      // The cut would fall between the emoji's two units: it goes whole.
      {"an emoji across the cut", repeated("a", 26) + kEmoji + repeated("a", 9),
       repeated("a", 26) + "..."},
  };
  for (const TagCase& tagCase : cases) {
    SCOPED_TRACE(tagCase.name);
    const QString tag = PuzzleTaggingViewController::tagForText(tagCase.text);
    EXPECT_EQ(tag, tagCase.tag);
    // An upper bound, not an equality: short texts stay short, and dropping a whole emoji leaves
    // 29 units.
    EXPECT_LE(tag.size(), PuzzleTaggingViewController::kMaximumTagLength);
    // Whole characters only: the tag survives a round trip through UTF-8.
    EXPECT_EQ(QString::fromUtf8(tag.toUtf8()), tag);
  }
}

class TaggingScreen : public CheckScreenFixture {
 protected:
  // The buffer is filled before the screen is made and pushed. The events are run last, so that a
  // test gets the screen after it has appeared.
  PuzzleTaggingViewController& openTagging() {
    writeBuffer(kValidGivens);
    auto made =
        PuzzleTaggingViewController::initWithNibName(PuzzleTaggingViewController::kLayoutName);
    EXPECT_NE(made, nullptr);
    // Taken before the move below empties `made`; from then on the navigation stack has to keep
    // the screen alive.
    PuzzleTaggingViewController& screen = *made;
    navigation().pushViewController(std::move(made), /*animated=*/true);
    harness->processEvents();
    return screen;
  }

  // Return as the desktop types it: to the window, which hands it to its focus.
  void typeReturn() {
    QWindow* window = harness->window()->windowHandle();
    ASSERT_NE(window, nullptr);
    // sendEvent delivers at once and takes no ownership, so both events can live on the stack.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &release);
    harness->processEvents();
  }

  // Null when another kind of screen is on top, so the tests assert the result before using it.
  TandriGUIViewController* gameOnTop() {
    return dynamic_cast<TandriGUIViewController*>(navigation().topViewController());
  }
};

TEST_F(TaggingScreen, ReturnOpensTheGameWithTheTagCutToTheLimit) {
  const struct {
    QString typed;
    std::string tag;
  } cases[] = {
      {QString::fromUtf8("Le Monde, mercredi"), "Le Monde, mercredi"},
      {repeated("b", 26) + kEmoji + "zzz", std::string(26, 'b') + "..."},
  };
  for (const auto& typing : cases) {
    PuzzleTaggingViewController& screen = openTagging();
    platform::TextField* field = screen.outlets().tagTextField;
    ASSERT_TRUE(field->isFirstResponder());
    field->editor()->setText(typing.typed);
    // `typing` refers into `cases`, so comparing addresses picks out the first round and the
    // screenshot is taken once.
    if (&typing == &cases[0]) {
      EXPECT_FALSE(harness->saveScreenshot("check-tagging").empty());
    }
    typeReturn();
    TandriGUIViewController* game = gameOnTop();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->tagFromDB(), typing.tag);
    EXPECT_FALSE(field->isFirstResponder());
    // Return on the game screen no longer reaches the covered tag field.
    const size_t screens = navigation().viewControllers().size();
    // A Return that still reached the field would push a second game and raise the count.
    typeReturn();
    EXPECT_EQ(navigation().viewControllers().size(), screens);
    // Each round pushes a tagging screen and a game; going back to the root gives the next one the
    // same start.
    navigation().popToRootViewControllerAnimated(false);
    harness->processEvents();
  }
}

TEST_F(TaggingScreen, CancelOpensTheGameWithoutATag) {
  PuzzleTaggingViewController& screen = openTagging();
  screen.outlets().tagTextField->editor()->setText("not kept");
  tapButton("cancelButton");
  TandriGUIViewController* game = gameOnTop();
  ASSERT_NE(game, nullptr);
  EXPECT_TRUE(game->tagFromDB().empty());
  // The game takes the buffer's givens as they stand, still a captured puzzle.
  EXPECT_TRUE(buffer().isCaptured());
  // Row 0, column 2 is character 0 * 9 + 2 of the solution string.
  EXPECT_EQ(game->solutionDigitAt(0, 2), kValidSolution[2] - '0');
}

TEST_F(TaggingScreen, ReturnInAnotherFieldOnlyAnswersYes) {
  PuzzleTaggingViewController& screen = openTagging();
  // Not the screen's own tag field: the answer is still yes, but no game is pushed.
  platform::TextField other;
  EXPECT_TRUE(screen.textFieldShouldReturn(other));
  EXPECT_EQ(navigation().topViewController(), &screen);
}

}  // namespace
