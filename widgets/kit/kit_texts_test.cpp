/*
 * Checks the day names at the edges of their ranges, and the zero padding of the clock time.
 */
#include "widgets/kit/kit_texts.h"

#include <gtest/gtest.h>

#include "platform/time/calendar.h"

namespace quorvel {
namespace {

Date march(int day, int hour, int minute) { return *Calendar::current().date(2025, 3, day, hour, minute); }

TEST(KitTextsTest, TheDayOfAMomentIsNamedByTheCalendarDaysFromTheReference) {
  // Shortly before midnight, so "Tomorrow" is only 15 minutes away while "Today" reaches back
  // almost 24 hours. The 18th is 6 days on and still a bare weekday; the 19th is 7, and the 11th
  // is -1.
  const Date reference = march(12, 23, 50);
  const struct {
    Date date;
    const char* text;
  } cases[] = {
      {march(12, 0, 5), "Today \u00B7 00:05"},        {march(13, 0, 5), "Tomorrow \u00B7 00:05"},
      {march(14, 9, 30), "Friday \u00B7 09:30"},      {march(18, 18, 0), "Tuesday \u00B7 18:00"},
      {march(19, 18, 0), "Wed, Mar 19 \u00B7 18:00"}, {march(11, 7, 0), "Tue, Mar 11 \u00B7 07:00"},
  };
  for (const auto& each : cases) EXPECT_EQ(relativeDayTimeText(each.date, reference), each.text);
  // Across the change to summer time (30 March) the days are calendar days: 47 hours make two.
  EXPECT_EQ(relativeDayTimeText(march(31, 0, 5), march(29, 23, 50)), "Monday \u00B7 00:05");
  EXPECT_EQ(hourMinuteText(march(12, 7, 5)), "07:05");
}

}  // namespace
}  // namespace quorvel
