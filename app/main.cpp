// Process entry: runs the application loop with the delegate, which loads the
// main layout (the window and the navigation controller).
#include <memory>

#include "app/TandriGUIAppDelegate.h"
#include "platform/ui/Application.h"

int main(int argc, char** argv) {
  return platform::applicationMain(argc, argv,
                                   [] { return std::make_unique<TandriGUIAppDelegate>(); });
}
