/*
 * Provides time and delayed work through three clocks: the system's, one that runs on from a
 * chosen start and can skip ahead, and one that moves only when told. Clock::sleep is built on
 * schedule, so coroutines follow whichever clock they are called on. Each scheduled piece shares a
 * state with its ScheduledWork handle, and cancelling only marks that state; the clock checks the
 * mark before it runs the work.
 */
#include "platform/runtime/clock.h"

#include <atomic>
#include <boost/asio/as_tuple.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>

#include "platform/runtime/main_queue.h"
#include "platform/runtime/task.h"

namespace quorvel {

struct ScheduledWorkState {
  std::atomic<bool> cancelled = false;
  std::atomic<bool> finished = false;
};

void ScheduledWork::cancel() const {
  if (state) state->cancelled = true;
}

bool ScheduledWork::isPending() const { return state && !state->cancelled && !state->finished; }

namespace {

std::atomic<Clock*> installedClock = nullptr;

SystemClock& systemClock() {
  static SystemClock clock;
  return clock;
}

// Marks the work finished before calling it, so isPending is already false when the work asks
// about its own handle.
void runUnlessCancelled(ScheduledWorkState& state, const std::function<void()>& work) {
  if (state.cancelled) return;
  state.finished = true;
  work();
}

}  // namespace

// Falls back to the system clock while none is installed. The installed pointer is not owned, so
// that clock must stay alive until another or null is installed.
Clock& Clock::shared() {
  Clock* clock = installedClock.load();
  return clock ? *clock : systemClock();
}

void Clock::install(Clock* clock) { installedClock = clock; }

Awaitable<void> Clock::sleep(double seconds) {
  auto executor = co_await boost::asio::this_coro::executor;
  // The timer has no expiry of its own: either the scheduled work cancels it or the task's
  // cancellation ends the wait. It is shared because the scheduled work may outlive this
  // coroutine.
  auto wake = std::make_shared<boost::asio::steady_timer>(executor, boost::asio::steady_timer::time_point::max());
  auto fired = std::make_shared<bool>(false);
  ScheduledWork work = schedule(seconds, [wake, fired] {
    *fired = true;
    wake->cancel();
  });
  co_await wake->async_wait(boost::asio::as_tuple(boost::asio::use_awaitable));
  // Both endings look alike to the timer; only the flag shows that the time was really up.
  // Otherwise the work is withdrawn and the sleep ends as a cancellation.
  if (!*fired) {
    work.cancel();
    throw CancellationError();
  }
}

Date SystemClock::now() const {
  const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
  return Date::fromUnixSeconds(std::chrono::duration<double>(sinceEpoch).count());
}

ScheduledWork SystemClock::schedule(double delaySeconds, std::function<void()> work) {
  auto state = std::make_shared<ScheduledWorkState>();
  auto timer = std::make_shared<boost::asio::steady_timer>(MainQueue::shared().context());
  // The timer is armed on the main queue, so it is only ever touched there.
  MainQueue::shared().post([timer, state, delaySeconds, work = std::move(work)]() mutable {
    // A negative delay counts as zero. The delay is measured from the moment this handler runs,
    // not from the call to schedule.
    timer->expires_after(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(std::max(0.0, delaySeconds))));
    timer->async_wait(
        [timer, state, work = std::move(work)](const boost::system::error_code&) { runUnlessCancelled(*state, work); });
  });
  return ScheduledWork(state);
}

struct RunningClock::Impl : std::enable_shared_from_this<Impl> {
  struct Pending {
    Date due;
    std::shared_ptr<ScheduledWorkState> state;
    std::function<void()> work;
    // The system clock's wait for `due`, armed again when the clock skips ahead.
    ScheduledWork wake;
  };

  mutable std::mutex mutex;
  Date start;
  std::chrono::steady_clock::time_point startedAt = std::chrono::steady_clock::now();
  double skippedSeconds = 0;
  std::uint64_t lastID = 0;
  std::map<std::uint64_t, Pending> pending;

  // The caller must hold the mutex. Elapsed time comes from the steady clock, so changes to the
  // system's wall clock do not move this one.
  Date nowLocked() const {
    return start + std::chrono::duration<double>(std::chrono::steady_clock::now() - startedAt).count() + skippedSeconds;
  }

  void arm(std::uint64_t id, Pending& entry) {
    // The weak reference lets a wake that comes after the clock is gone do nothing, instead of
    // keeping the clock alive.
    entry.wake = systemClock().schedule(entry.due - nowLocked(), [weak = weak_from_this(), id] {
      if (auto self = weak.lock()) self->fire(id);
    });
  }

  void fire(std::uint64_t id) {
    std::unique_lock lock(mutex);
    auto found = pending.find(id);
    if (found == pending.end()) return;
    Pending due = std::move(found->second);
    pending.erase(found);
    // The work runs without the lock, because it may call now or schedule on this clock, and the
    // mutex is not recursive.
    lock.unlock();
    runUnlessCancelled(*due.state, due.work);
  }
};

RunningClock::RunningClock(Date start) : impl(std::make_shared<Impl>()) { impl->start = start; }
RunningClock::~RunningClock() = default;

Date RunningClock::now() const {
  std::lock_guard lock(impl->mutex);
  return impl->nowLocked();
}

ScheduledWork RunningClock::schedule(double delaySeconds, std::function<void()> work) {
  auto state = std::make_shared<ScheduledWorkState>();
  std::lock_guard lock(impl->mutex);
  const std::uint64_t id = ++impl->lastID;
  Impl::Pending& entry = impl->pending[id];
  entry = {.due = impl->nowLocked() + std::max(0.0, delaySeconds), .state = state, .work = std::move(work)};
  impl->arm(id, entry);
  return ScheduledWork(state);
}

// Moves forward only; an instant at or before the present changes nothing. Waits are re-armed with
// what remains: work due at 10, when the clock skips from 2 to 7, has 3 real seconds left. Work
// whose time was skipped over gets a negative delay, which the system clock treats as zero.
void RunningClock::skipTo(Date instant) {
  std::lock_guard lock(impl->mutex);
  const double ahead = instant - impl->nowLocked();
  if (ahead <= 0) return;
  impl->skippedSeconds += ahead;
  for (auto& [id, entry] : impl->pending) {
    entry.wake.cancel();
    impl->arm(id, entry);
  }
}

struct ManualClock::Impl {
  struct Pending {
    std::shared_ptr<ScheduledWorkState> state;
    std::function<void()> work;
  };

  mutable std::mutex mutex;
  Date now;
  // Keyed by due time, then by order of scheduling, so equal times run first-come first-served.
  std::multimap<Date, Pending> pending;

  // Takes the earliest entry if it is due at or before the limit. The clock steps to that due time
  // first, so the work sees its own instant as now; the maximum keeps an overdue entry from
  // turning the clock back.
  std::optional<Pending> takeDueBy(Date limit) {
    std::lock_guard lock(mutex);
    auto first = pending.begin();
    if (first == pending.end() || limit < first->first) return std::nullopt;
    now = std::max(now, first->first);
    Pending due = std::move(first->second);
    pending.erase(first);
    return due;
  }
};

ManualClock::ManualClock(Date start) : impl(std::make_unique<Impl>()) { impl->now = start; }
ManualClock::~ManualClock() = default;

Date ManualClock::now() const {
  std::lock_guard lock(impl->mutex);
  return impl->now;
}

ScheduledWork ManualClock::schedule(double delaySeconds, std::function<void()> work) {
  auto state = std::make_shared<ScheduledWorkState>();
  std::lock_guard lock(impl->mutex);
  impl->pending.emplace(impl->now + std::max(0.0, delaySeconds), Impl::Pending{state, std::move(work)});
  return ScheduledWork(state);
}

// Runs due work in time order, including work scheduled along the way. Advancing from 0 by 2 runs
// an entry due at 1, and if that schedules another 0.5 later, the one at 1.5 runs in the same
// call.
void ManualClock::advance(double seconds) {
  const Date target = now() + seconds;
  // Lets tasks that were just started reach their first sleep, so their delays are counted from
  // the time before the advance.
  MainQueue::shared().runReady();
  while (auto due = impl->takeDueBy(target)) {
    runUnlessCancelled(*due->state, due->work);
    // Resumed coroutines must run before the next entry is chosen, as they may schedule something
    // due earlier.
    MainQueue::shared().runReady();
  }
  setNow(target);
  MainQueue::shared().runReady();
}

// Sets the time without running anything; entries that became due wait for the next advance.
void ManualClock::setNow(Date date) {
  std::lock_guard lock(impl->mutex);
  impl->now = date;
}

std::size_t ManualClock::pendingCount() const {
  std::lock_guard lock(impl->mutex);
  std::size_t count = 0;
  // Cancelled entries stay in the map until their time is reached, so they are left out of the
  // count.
  for (const auto& [due, entry] : impl->pending) count += entry.state->cancelled ? 0 : 1;
  return count;
}

}  // namespace quorvel
