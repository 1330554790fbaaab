/*
 * Pairs a mutex with a condition variable so that callers lock, test and wait on one object. The
 * timed waits all end in waitUntil().
 */
#include "platform/foundation/Condition.h"

namespace platform {

void Condition::lock() { mutex.lock(); }

void Condition::unlock() { mutex.unlock(); }

bool Condition::try_lock() { return mutex.try_lock(); }

void Condition::wait() {
  // Adopts the mutex the caller has already locked; locking it again here would deadlock.
  std::unique_lock<std::mutex> held(mutex, std::adopt_lock);
  condition.wait(held);
  held.release();  // the caller still holds the lock
}

bool Condition::waitUntil(std::chrono::system_clock::time_point deadline) {
  std::unique_lock<std::mutex> held(mutex, std::adopt_lock);
  // A spurious wake-up also counts as signalled, so true does not prove that the predicate holds.
  bool signalled = condition.wait_until(held, deadline) == std::cv_status::no_timeout;
  held.release();
  return signalled;
}

bool Condition::waitFor(double seconds) {
  auto deadline = std::chrono::system_clock::now() +
                  std::chrono::duration_cast<std::chrono::system_clock::duration>(
                      std::chrono::duration<double>(seconds > 0.0 ? seconds : 0.0));
  return waitUntil(deadline);
}

void Condition::signal() { condition.notify_one(); }

void Condition::broadcast() { condition.notify_all(); }

}  // namespace platform
