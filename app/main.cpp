// Process entry: runs the application loop with the delegate, which loads the
// main layout (the window and the navigation controller).
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/TandriGUIAppDelegate.h"
#include "app/game/TandriGUIViewController.h"
#include "platform/ui/Application.h"

int main(int argc, char** argv) {
  // An interrupted game is resumed at launch on a screen made from its saved row.
  TandriGUIAppDelegate::setResumedGameMaker(
      [](const std::vector<std::string>& fields) -> std::shared_ptr<platform::ViewController> {
        return TandriGUIViewController::initWithDBFields(fields);
      });
  const int code = platform::applicationMain(
      argc, argv, [] { return std::make_unique<TandriGUIAppDelegate>(); });
  // The user defaults are flushed by now. Detached threads (puzzle generator,
  // music, recognition) may still run, so end without static destructors.
  std::fflush(nullptr);
  std::_Exit(code);
}
