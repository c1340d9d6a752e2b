/*
 * Checks the countdown texts and day labels against fixed English strings. The moments are built
 * in the current calendar, which is also the one passed in, so both sides agree on the zone. The
 * expected words rely on the US English locale and the dates of the clock change on Berlin time.
 */
#include "model/reminder_texts.h"

#include <gtest/gtest.h>

#include "platform/time/date_format.h"

namespace quorvel {
namespace {

Date local(int year, int month, int day, int hour = 0, int minute = 0) {
  return *Calendar::current().date(year, month, day, hour, minute);
}

TEST(RelativeStartText, CountsDownToTheStart) {
  const Calendar calendar = Calendar::current();
  const Date start = local(2026, 12, 15, 9, 0);
  const struct {
    int lead;
    const char* expected;
  } cases[] = {
      {-5, "Starts now, at 09:00"},
      {0, "Starts now, at 09:00"},
      {10, "In 10 min, at 09:00"},
      {60, "In 1 hour, at 09:00"},
      {90, "In 1 hour 30 min, at 09:00"},
      {120, "In 2 hours, at 09:00"},
      {1440, "Tomorrow at 09:00"},
      {1441, "In 1 day 1 min, at 09:00"},
      {1500, "In 1 day 1 hour, at 09:00"},
      {2880, "In 2 days, at 09:00"},
      {10079, "In 6 days 23 hours 59 min, at 09:00"},
      {20000, "In 6 days 23 hours 59 min, at 09:00"},
  };
  for (const auto& [lead, expected] : cases) EXPECT_EQ(relativeStartText(lead, start, calendar), expected) << lead;
}

TEST(ReminderDayLabel, NamesTomorrowTodayOrTheShortDate) {
  const Calendar calendar = Calendar::current();
  // Only 31 minutes lie between the two, but midnight does too, and the days decide.
  EXPECT_EQ(reminderDayLabel(local(2026, 12, 15, 0, 30), local(2026, 12, 14, 23, 59), calendar), "Tomorrow");
  EXPECT_EQ(reminderDayLabel(local(2026, 12, 15, 0, 30), local(2026, 12, 15, 23, 59), calendar), "Today");
  const Date later = local(2026, 12, 17, 9, 0);
  const std::string label = reminderDayLabel(later, local(2026, 12, 15, 9, 0), calendar);
  EXPECT_EQ(label, DateFormat::skeleton("EEEdMMM").format(later));
  EXPECT_EQ(label, "Thu, Dec 17");  // en_US, as the test program pins it
  // Yesterday is neither of the words.
  EXPECT_EQ(reminderDayLabel(local(2026, 12, 14, 9, 0), local(2026, 12, 15, 9, 0), calendar), "Mon, Dec 14");
}

TEST(ReminderDayLabel, CountsCalendarDaysAcrossADaylightSavingChange) {
  // 29 March 2026 has 23 hours in Berlin.
  const Calendar calendar = Calendar::current();
  // Adding 86400 seconds to that day's midnight would give 01:00 on the 30th and miss "Tomorrow".
  EXPECT_EQ(reminderDayLabel(local(2026, 3, 30, 0, 10), local(2026, 3, 29, 0, 5), calendar), "Tomorrow");
  EXPECT_EQ(reminderClockText(local(2026, 3, 29, 3, 5), calendar), "03:05");
}

}  // namespace
}  // namespace quorvel
