// Process entry: runs the application loop with the delegate, which loads the
// main layout (the window and the navigation controller).
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/TandriGUIAppDelegate.h"
#include "platform/ui/Application.h"

int main(int argc, char** argv) {
  const int code = platform::applicationMain(
      argc, argv, [] { return std::make_unique<TandriGUIAppDelegate>(); });
  // The user defaults are flushed by now. Detached threads (puzzle generator,
  // music, recognition) may still run, so end without static destructors.
  std::fflush(nullptr);
  std::_Exit(code);
}
