#pragma once
// Time for the app: the wall-clock instant, work scheduled after a delay, and
// sleeps inside tasks. Production uses the system clock; tests install a
// `ManualClock` and advance it, so no test waits for a debounce in real time.
//
//   ScheduledWork reload = Clock::shared().schedule(0.4, [] { reloadTimelines(); });
//   reload.cancel();              // a newer save replaces the pending reload
//   co_await Clock::shared().sleep(20);

#include <functional>
#include <memory>

#include "platform/foundation/date.h"
#include "platform/runtime/awaitable.h"

namespace quorvel {

struct ScheduledWorkState;

// Work waiting on a clock. Cancelling work that already ran, or an empty handle, does nothing.
class ScheduledWork {
public:
  ScheduledWork() = default;
  explicit ScheduledWork(std::shared_ptr<ScheduledWorkState> state) : state(std::move(state)) {}

  void cancel() const;
  bool isPending() const;

private:
  std::shared_ptr<ScheduledWorkState> state;
};

class Clock {
public:
  virtual ~Clock() = default;

  virtual Date now() const = 0;
  // Runs `work` on the main queue once `delaySeconds` have passed. Safe to call from any thread.
  virtual ScheduledWork schedule(double delaySeconds, std::function<void()> work) = 0;
  // Suspends the calling task; cancelling the task ends the sleep with a `CancellationError`.
  // Waits that should count as over when cancelled use `pause` (pause.h).
  Awaitable<void> sleep(double seconds);

  // The system clock, unless a test installed another. Read it on the main queue: a test
  // installs and removes its clock there, so one read on another thread may be gone by the
  // time it is used.
  static Clock& shared();
  // Makes `clock` the shared clock; nullptr restores the system clock.
  static void install(Clock* clock);
};

class SystemClock final : public Clock {
public:
  Date now() const override;
  ScheduledWork schedule(double delaySeconds, std::function<void()> work) override;
};

// The system clock's delays under a wall-clock instant that never moves: what the app
// runs on when a test pins its clock, so every run shows the same "now" while its
// debounces and timers still pass in real time.
class PinnedClock final : public Clock {
public:
  explicit PinnedClock(Date pinned) : pinned(pinned) {}

  Date now() const override { return pinned; }
  ScheduledWork schedule(double delaySeconds, std::function<void()> work) override {
    return delays.schedule(delaySeconds, std::move(work));
  }

private:
  Date pinned;
  SystemClock delays;
};

// The system clock's time, moved to start from a given instant, which can also be moved
// forward: what the widget board runs on when a test sets its start, so every run shows
// the same day while the widgets' entries still switch as time passes, and a test skips
// to the instant it checks instead of waiting for it. Work scheduled on it falls due at
// its time, so skipping past that runs the work at once.
//
//   RunningClock clock(*settings.startsAt);
//   Clock::install(&clock);
//   clock.skipTo(nextEntry.date);
class RunningClock final : public Clock {
public:
  explicit RunningClock(Date start);
  ~RunningClock() override;
  RunningClock(const RunningClock&) = delete;
  RunningClock& operator=(const RunningClock&) = delete;

  Date now() const override;
  ScheduledWork schedule(double delaySeconds, std::function<void()> work) override;

  // Moves the clock to `instant` when that is later than now; it runs on from there.
  void skipTo(Date instant);

private:
  struct Impl;
  std::shared_ptr<Impl> impl;
};

// A clock that moves only when told to. `advance` runs the work that falls due, in
// order of time, on the calling (main) thread, and lets resumed tasks run too.
class ManualClock final : public Clock {
public:
  explicit ManualClock(Date start = Date{});
  ~ManualClock() override;

  Date now() const override;
  ScheduledWork schedule(double delaySeconds, std::function<void()> work) override;

  void advance(double seconds);
  void setNow(Date date);
  std::size_t pendingCount() const;

private:
  struct Impl;
  std::unique_ptr<Impl> impl;
};

// Installs a manual clock for the lifetime of a test.
class ScopedManualClock {
public:
  explicit ScopedManualClock(Date start = Date{}) : clock(start) { Clock::install(&clock); }
  ~ScopedManualClock() { Clock::install(nullptr); }
  ScopedManualClock(const ScopedManualClock&) = delete;
  ScopedManualClock& operator=(const ScopedManualClock&) = delete;

  ManualClock* operator->() { return &clock; }
  ManualClock& operator*() { return clock; }

private:
  ManualClock clock;
};

}  // namespace quorvel
