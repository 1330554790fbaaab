#pragma once
// Work run once on the main run loop after a delay.
#include <functional>
#include <memory>

#include "platform/foundation/Timer.h"

namespace platform {

// Runs `work` on the main thread after `delaySeconds` (call on the main
// thread). The returned one-shot
// timer may be dropped; invalidate it to cancel the call.
std::shared_ptr<Timer> performAfterDelay(double delaySeconds, std::function<void()> work);

}  // namespace platform
