#pragma once
// Hand-off of work to the main thread, usable without Qt. The Qt run loop
// installs its performer when it starts; until then work runs inline on the
// calling thread.
#include <functional>

namespace platform {

using MainThreadPerformer = void (*)(std::function<void()> work, bool waitUntilDone);

void setMainThreadPerformer(MainThreadPerformer performer);

// Runs `work` on the main thread, FIFO; with `waitUntilDone` the caller blocks
// until it has run (inline when already on the main thread).
void performOnMainThread(std::function<void()> work, bool waitUntilDone);

}  // namespace platform
