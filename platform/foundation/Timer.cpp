#include "platform/foundation/Timer.h"

#include <QCoreApplication>
#include <QObject>
#include <QTimer>
#include <atomic>
#include <mutex>
#include <set>

#include "platform/foundation/MainThread.h"
#include "platform/foundation/RunLoop.h"

namespace platform {
namespace {
// The run loop keeps every scheduled timer until it is invalidated.
std::mutex scheduledMutex;
std::set<std::shared_ptr<Timer>> scheduledTimers;
bool invalidationAtExitRegistered = false;

// When the application object goes, so does its run loop: no Qt timer may
// outlive it.
void invalidateAllTimers() {
  std::set<std::shared_ptr<Timer>> timers;
  {
    std::lock_guard<std::mutex> guard(scheduledMutex);
    timers.swap(scheduledTimers);
    invalidationAtExitRegistered = false;
  }
  for (const std::shared_ptr<Timer>& timer : timers) timer->invalidate();
}
}  // namespace

struct Timer::Impl {
  double interval = 0.0;
  bool repeats = true;
  std::atomic<bool> valid{true};
  std::shared_ptr<std::function<void()>> tick;
  std::unique_ptr<QTimer> qtTimer;
};

Timer::Timer(double intervalSeconds, std::function<void()> tick, bool repeats)
    : impl(std::make_unique<Impl>()) {
  impl->interval = intervalSeconds > 0.0 ? intervalSeconds : 0.0;
  impl->repeats = repeats;
  impl->tick = std::make_shared<std::function<void()>>(std::move(tick));
}

Timer::~Timer() = default;

std::shared_ptr<Timer> Timer::scheduledTimer(double intervalSeconds, std::function<void()> tick,
                                             bool repeats) {
  installMainRunLoop();
  std::shared_ptr<Timer> timer(new Timer(intervalSeconds, std::move(tick), repeats));
  timer->impl->qtTimer = std::make_unique<QTimer>();
  QTimer* qtTimer = timer->impl->qtTimer.get();
  qtTimer->setTimerType(Qt::PreciseTimer);
  qtTimer->setSingleShot(!repeats);
  // Qt reschedules a late timer from now: one tick, no burst.
  qtTimer->setInterval(static_cast<int>(timer->impl->interval * 1000.0 + 0.5));
  std::weak_ptr<Timer> weakTimer = timer;
  QObject::connect(qtTimer, &QTimer::timeout, [weakTimer] {
    if (std::shared_ptr<Timer> self = weakTimer.lock()) self->fire();
  });
  {
    std::lock_guard<std::mutex> guard(scheduledMutex);
    scheduledTimers.insert(timer);
    if (!invalidationAtExitRegistered && QCoreApplication::instance() != nullptr) {
      qAddPostRoutine(&invalidateAllTimers);
      invalidationAtExitRegistered = true;
    }
  }
  qtTimer->start();
  return timer;
}

namespace {
// The Qt side of invalidation, on the main thread: the Qt timer belongs to it.
void releaseFromRunLoop(Timer::Impl& impl, std::shared_ptr<Timer> self) {
  impl.tick.reset();
  if (impl.qtTimer) impl.qtTimer->stop();
  // The QTimer may be the sender of the running tick: delete it later.
  if (impl.qtTimer) impl.qtTimer.release()->deleteLater();
  // The erase below may drop the last reference while this runs.
  std::lock_guard<std::mutex> guard(scheduledMutex);
  scheduledTimers.erase(self);
}
}  // namespace

void Timer::invalidate() {
  if (!impl->valid.exchange(false)) return;
  std::shared_ptr<Timer> self = shared_from_this();
  if (!isMainThread()) {
    // No tick starts from now on; the main thread lets go of the timer.
    performOnMainThread([self] { releaseFromRunLoop(*self->impl, self); }, false);
    return;
  }
  releaseFromRunLoop(*impl, std::move(self));
}

bool Timer::isValid() const { return impl->valid; }

double Timer::timeInterval() const { return impl->interval; }

bool Timer::repeats() const { return impl->repeats; }

void Timer::fire() {
  if (!impl->valid) return;
  // Held for the call: invalidating inside the tick must not destroy the
  // function that is running, nor the timer.
  std::shared_ptr<Timer> self = shared_from_this();
  std::shared_ptr<std::function<void()>> tick = impl->tick;
  if (tick && *tick) (*tick)();
  if (!impl->repeats) invalidate();
}

}  // namespace platform
