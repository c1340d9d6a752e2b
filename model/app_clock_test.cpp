/*
 * Checks the ticking, the change notifications, the shutdown and the time-of-day helpers of the
 * clock, with a manual clock in place of real time.
 */
#include "model/app_clock.h"

#include <gtest/gtest.h>

#include "platform/container/testing/temporary_container.h"
#include "platform/observation/testing/notification_counter.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/main_queue.h"
#include "platform/time/calendar.h"

namespace quorvel {
namespace {

// Dereferences the result directly, so the parts passed in must form a date that exists in the
// current calendar.
Date localTime(int year, int month, int day, int hour, int minute, int second = 0) {
  return *Calendar::current().date(year, month, day, hour, minute, second);
}

TEST(AppClock, TicksEveryTwentySecondsFromCreation) {
  const Date start = localTime(2025, 3, 10, 9, 30, 5);
  // Has to be in place before create(), which reads the shared clock for the first date.
  ScopedManualClock clock(start);
  std::shared_ptr<AppClock> appClock = AppClock::create();
  // Lets the new task reach its first pause, so the 20 s count from `start`.
  MainQueue::shared().runReady();
  EXPECT_EQ(appClock->date(), start);
  NotificationCounter notifications([&] { appClock->date(); });

  clock->advance(19.5);
  EXPECT_EQ(appClock->date(), start);
  clock->advance(0.5);
  EXPECT_EQ(appClock->date(), start + 20);
  // 40 s spans two ticks, each with its own notification; with the one before, that makes three.
  clock->advance(40);
  EXPECT_EQ(appClock->date(), start + 60);
  EXPECT_EQ(notifications.count, 3);
}

TEST(AppClock, SettingTheSameDateNotifiesNoObserver) {
  ScopedManualClock clock(localTime(2025, 3, 10, 9, 30));
  std::shared_ptr<AppClock> appClock = AppClock::create();
  NotificationCounter notifications([&] { appClock->date(); });
  appClock->setDate(appClock->date());
  EXPECT_EQ(notifications.count, 0);
  appClock->setDate(appClock->date() + 1);
  EXPECT_EQ(notifications.count, 1);
}

TEST(AppClock, DestroyingTheClockEndsItsTask) {
  ScopedManualClock clock(localTime(2025, 3, 10, 9, 30));
  std::shared_ptr<AppClock> appClock = AppClock::create();
  MainQueue::shared().runReady();
  // A copy of the handle, which can still be asked about the task once the clock is gone.
  const Task task = appClock->task();
  EXPECT_FALSE(task.isFinished());
  appClock.reset();
  EXPECT_TRUE(task.isCancelled());
  // Cancellation shows at once, while the end is checked after a full tick length; no pending
  // timer means the loop did not pause again.
  clock->advance(20);
  EXPECT_TRUE(task.isFinished());
  EXPECT_EQ(clock->pendingCount(), 0u);
}

TEST(AppClock, DayStartMovesByCalendarDays) {
  ScopedManualClock clock(localTime(2025, 3, 29, 23, 59));
  std::shared_ptr<AppClock> appClock = AppClock::create();
  EXPECT_EQ(appClock->dayStart(0), localTime(2025, 3, 29, 0, 0));
  EXPECT_EQ(appClock->dayStart(1), localTime(2025, 3, 30, 0, 0));
  EXPECT_EQ(appClock->dayStart(-1), localTime(2025, 3, 28, 0, 0));
  // The day after the spring change starts 23 hours after the day of the change.
  EXPECT_EQ(appClock->dayStart(2) - appClock->dayStart(1), 23 * 3600.0);
}

TEST(AppClock, MinutesNowAndGreetingReadTheLocalHour) {
  ScopedManualClock clock(localTime(2025, 3, 10, 9, 30));
  std::shared_ptr<AppClock> appClock = AppClock::create();
  EXPECT_EQ(appClock->minutesNow(), 570);
  const struct {
    int hour;
    int minute;
    const char* greeting;
  } cases[] = {{0, 0, "Good morning"},     {11, 59, "Good morning"}, {12, 0, "Good afternoon"},
               {17, 59, "Good afternoon"}, {18, 0, "Good evening"},  {23, 59, "Good evening"}};
  // The cases sit on both sides of each limit, 11:59 and 12:00, 17:59 and 18:00, plus the ends of
  // the day.
  for (const auto& [hour, minute, greeting] : cases) {
    appClock->setDate(localTime(2025, 3, 10, hour, minute));
    EXPECT_EQ(appClock->greeting(), greeting) << hour << ":" << minute;
  }
  // Counts by the clock reading, 23 * 60 + 30 = 1410, not by time elapsed since midnight, which
  // differs on a day when the clocks change.
  appClock->setDate(localTime(2025, 10, 26, 23, 30));
  EXPECT_EQ(appClock->minutesNow(), 1410);
}

}  // namespace
}  // namespace quorvel
