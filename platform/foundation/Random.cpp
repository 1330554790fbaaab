/*
 * Draws 32-bit numbers from arc4random or an injected source. An atomic flag lets the usual draw
 * skip the mutex; injected draws run under it, so a source must not call back into this code.
 */
#include "platform/foundation/Random.h"

#include <stdlib.h>

#include <atomic>
#include <mutex>

namespace platform {
namespace {

std::mutex& sourceMutex() {
  static std::mutex mutex;
  return mutex;
}

RandomSource& injectedSource() {
  static RandomSource source;
  return source;
}

std::atomic<bool> hasInjectedSource{false};

}  // namespace

uint32_t random32() {
  if (!hasInjectedSource.load(std::memory_order_acquire)) return arc4random();
  std::lock_guard<std::mutex> lock(sourceMutex());
  // The source may have been removed since the flag was read.
  if (!injectedSource()) return arc4random();
  return injectedSource()();
}

RandomSource setRandomSource(RandomSource source) {
  std::lock_guard<std::mutex> lock(sourceMutex());
  RandomSource previous = std::move(injectedSource());
  injectedSource() = std::move(source);
  hasInjectedSource.store(static_cast<bool>(injectedSource()), std::memory_order_release);
  return previous;
}

}  // namespace platform
