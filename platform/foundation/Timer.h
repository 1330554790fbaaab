#pragma once
// Timers of the main run loop. A scheduled timer is kept alive by the run
// loop until it is invalidated (a one-shot timer also after it has fired), so
// callers need not hold it; whatever `tick` captures lives as long.
#include <functional>
#include <memory>

namespace platform {

class Timer : public std::enable_shared_from_this<Timer> {
 public:
  // Schedules a timer on the main run loop (call on the main thread). A late
  // repeating timer fires once, then keeps its interval; ticks never burst.
  static std::shared_ptr<Timer> scheduledTimer(double intervalSeconds, std::function<void()> tick,
                                               bool repeats = true);

  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  // Stops the timer for good and releases `tick`. Safe inside its own tick
  // (the running tick finishes) and safe to call more than once. From
  // another thread no tick starts after it returns; `tick` is released on
  // the main thread soon after.
  void invalidate();
  bool isValid() const;
  double timeInterval() const;
  bool repeats() const;

  // Runs `tick` now, as if the timer had fired (does nothing when invalid);
  // a one-shot timer is then invalid.
  void fire();

  struct Impl;

 private:
  Timer(double intervalSeconds, std::function<void()> tick, bool repeats);
  std::unique_ptr<Impl> impl;
};

}  // namespace platform
