/*
 * Keeps the current date fresh with a background task and derives day starts, minutes and the
 * greeting from it.
 */
#include "model/app_clock.h"

#include "platform/runtime/clock.h"
#include "platform/runtime/main_queue.h"
#include "platform/runtime/pause.h"
#include "platform/time/calendar.h"

namespace quorvel {

namespace {

constexpr double tickSeconds = 20;

Awaitable<void> tick(std::weak_ptr<AppClock> weakClock) {
  for (;;) {
    co_await checkCancellation();
    // A cancelled pause ends the loop at the check above, after this tick.
    co_await pause(tickSeconds);
    // Locked for this one update only, so the task does not keep the clock alive during the pause.
    if (const std::shared_ptr<AppClock> clock = weakClock.lock()) clock->setDate(Clock::shared().now());
  }
}

}  // namespace

AppClock::AppClock() : storedDate(Clock::shared().now()) {}

std::shared_ptr<AppClock> AppClock::create() {
  assertOnMainQueue();
  std::shared_ptr<AppClock> clock(new AppClock());
  // Started here and not in the constructor, because the weak pointer needs an existing shared
  // owner.
  clock->tickingTask = Task::start(tick(clock));
  return clock;
}

AppClock::~AppClock() { tickingTask.cancel(); }

void AppClock::setDate(Date date) {
  assertOnMainQueue();
  storedDate.set(date);
}

Date AppClock::dayStart(int offset) const {
  const Calendar calendar = Calendar::current();
  // Goes to midnight first and then moves by calendar days, so a 23-hour day on the way still ends
  // at a day start.
  return calendar.addingDays(offset, calendar.startOfDay(date()));
}

int AppClock::minutesNow() const {
  const DateComponents parts = Calendar::current().components(date());
  // For example, 9:30 gives 9 * 60 + 30 = 570.
  return parts.hour * 60 + parts.minute;
}

std::string AppClock::greeting() const {
  const int hour = Calendar::current().components(date()).hour;
  if (hour < 12) return "Good morning";
  if (hour < 18) return "Good afternoon";
  return "Good evening";
}

}  // namespace quorvel
