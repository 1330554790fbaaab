#pragma once
// What the application delegate asks of the game screen when the app is
// interrupted or ends, and when it resumes an interrupted game at launch.
// The game screen controller implements it.
#include <string>
#include <vector>

class InterruptibleGame {
 public:
  virtual ~InterruptibleGame() = default;

  // With paused and animated: store the game and show the pause screen.
  // With paused and not animated: show the pause screen without storing.
  // The launch resume pushes the screen made for the saved game and pauses it
  // so, storing nothing: that screen itself keeps the saved game stored while
  // it waits paused (it skips the game clear, or stores once its board has
  // loaded).
  virtual void setPaused(bool paused, bool animated) = 0;
  virtual void storeCurrentPuzzleInDB() = 0;
  virtual void setBestTime(int seconds) = 0;
};
