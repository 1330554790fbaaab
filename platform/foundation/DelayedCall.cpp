/*
 * Hands the delay and the work to a Timer set not to repeat.
 */
#include "platform/foundation/DelayedCall.h"

namespace platform {

std::shared_ptr<Timer> performAfterDelay(double delaySeconds, std::function<void()> work) {
  return Timer::scheduledTimer(delaySeconds, std::move(work), false);
}

}  // namespace platform
