#pragma once
// The navigation controller's root screen until the main menu exists: a plain
// screen that says so.
#include "platform/ui/ViewController.h"

class PlaceholderRootViewController : public platform::ViewController {
 public:
  // What the screen and the launch log say is missing.
  static constexpr const char* notice =
      "Not built yet: the main menu (RootViewController) and the screens it opens "
      "(new game, game, capture and check, library, settings, information pages). "
      "The window shows this placeholder in their place.";

 protected:
  void loadView() override;
};
