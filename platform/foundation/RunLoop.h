#pragma once
// The main run loop is Qt's event loop on the thread that created the
// QCoreApplication. Installing it routes platform::performOnMainThread there.
#include <functional>

namespace platform {

// Installs the main-thread performer. Runs by itself when the QCoreApplication
// is constructed; calling it again is harmless. Must run on the main thread
// after the application object exists. When the application object goes
// away, work runs inline on the calling thread again.
void installMainRunLoop();

// True on the thread that runs the main run loop (the application object's
// thread), or on any thread while no application object exists.
bool isMainThread();

// Helpers for tests, called where the event loop would be (never inside event
// handling: they also run deferred deletions). Process events until
// `condition` holds (true) or the timeout passes (false).
bool runLoopUntil(const std::function<bool()>& condition, double timeoutSeconds);
// Processes events for the given time (at least once).
void runLoopFor(double seconds);

}  // namespace platform
