#pragma once
// The app's one clock for time-of-day views: `date` is observable and ticks every 20 s,
// so every view that read it is redrawn at most 20 s late instead of keeping a timer of
// its own. Main queue only. The ticking task holds the clock weakly, which is why the
// clock is made shared; destroying it cancels the task.
//
//   std::shared_ptr<AppClock> clock = AppClock::create();
//   Date tomorrow = clock->dayStart(1);

#include <memory>
#include <string>

#include "platform/foundation/date.h"
#include "platform/observation/observed.h"
#include "platform/runtime/task.h"

namespace quorvel {

class AppClock final {
public:
  // A clock whose date is now, already ticking; the first tick comes 20 s later.
  static std::shared_ptr<AppClock> create();
  ~AppClock();
  AppClock(const AppClock&) = delete;
  AppClock& operator=(const AppClock&) = delete;

  // Observed read.
  Date date() const { return storedDate.get(); }
  // Observers are told only when the date differs.
  void setDate(Date date);

  // The start of the day of `date`, moved by `offset` calendar days.
  Date dayStart(int offset) const;
  // Hour × 60 + minute of `date`.
  int minutesNow() const;
  // "Good morning", "Good afternoon" from 12:00, "Good evening" from 18:00.
  std::string greeting() const;

  const Task& task() const { return tickingTask; }

private:
  AppClock();

  Observed<Date> storedDate;
  Task tickingTask;
};

}  // namespace quorvel
