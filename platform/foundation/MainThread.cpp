/*
 * Passes work to the installed performer through an atomic function pointer. With none installed,
 * the work has already run when the call returns, whatever waitUntilDone says.
 */
#include "platform/foundation/MainThread.h"

#include <atomic>

namespace platform {
namespace {
std::atomic<MainThreadPerformer> installedPerformer{nullptr};
}

void setMainThreadPerformer(MainThreadPerformer performer) {
  installedPerformer.store(performer, std::memory_order_release);
}

void performOnMainThread(std::function<void()> work, bool waitUntilDone) {
  MainThreadPerformer performer = installedPerformer.load(std::memory_order_acquire);
  if (performer == nullptr) {
    work();
    return;
  }
  performer(std::move(work), waitUntilDone);
}

}  // namespace platform
