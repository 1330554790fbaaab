#pragma once
// A condition variable with its own lock. lock()/unlock() make it usable with
// std::lock_guard and std::unique_lock; the waits need the lock held.
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace platform {

class Condition {
 public:
  void lock();
  void unlock();
  bool try_lock();

  // Waits until signalled (spurious wake-ups possible: re-test the predicate).
  void wait();
  // Waits until signalled or the deadline passes; false when it passed.
  bool waitUntil(std::chrono::system_clock::time_point deadline);
  bool waitFor(double seconds);

  void signal();
  void broadcast();

 private:
  std::mutex mutex;
  std::condition_variable condition;
};

}  // namespace platform
