/*
 * Gives tests a screen whose layout holds the board's boxes and digit buttons, and keeps a log of
 * the touches that come through to the screen itself. Loading the view fills the form from the
 * layout; after that each box is told its position, and only then are the two accessors of use.
 */
#pragma once
// A screen with the board's nine boxes, a number pad and the custom buttons,
// placed as the game screen places them; it records the touches that reach it.
#include <array>
#include <vector>

#include "app/game/BoardLayout.h"
#include "platform/ui/Touch.h"
#include "platform/ui/ViewController.h"
#include "ui_GameViewsTestScreen.h"

class GameViewsTestScreen : public platform::ViewController {
 public:
  Ui::GameViewsTestScreen form;
  std::vector<platform::TouchPhase> touchesReceived;

  // The order matters: a box's index here is the position it is given in viewDidLoad().
  std::array<Sudoku3x3BoxView*, 9> boxes() const {
    return {form.box0, form.box1, form.box2, form.box3, form.box4,
            form.box5, form.box6, form.box7, form.box8};
  }
  std::array<CustomNumberPadButton*, 9> digitButtons() const {
    return {form.digit1Button, form.digit2Button, form.digit3Button,
            form.digit4Button, form.digit5Button, form.digit6Button,
            form.digit7Button, form.digit8Button, form.digit9Button};
  }

  // Each of the four handlers adds one entry per call, however many touches the call carries, so
  // the log reads as the order of phases.
  void touchesBegan(const platform::Touches&) override {
    touchesReceived.push_back(platform::TouchPhase::Began);
  }
  void touchesMoved(const platform::Touches&) override {
    touchesReceived.push_back(platform::TouchPhase::Moved);
  }
  void touchesEnded(const platform::Touches&) override {
    touchesReceived.push_back(platform::TouchPhase::Ended);
  }
  void touchesCancelled(const platform::Touches&) override {
    touchesReceived.push_back(platform::TouchPhase::Cancelled);
  }

 protected:
  void loadView() override { loadViewFromLayout(form); }
  void viewDidLoad() override {
    for (int box = 0; box < 9; ++box) boxes()[box]->initAtPosition(box);
  }
};
