/*
 * Covers parsing, printing and placing clock times, the last with a manual clock in place of the
 * real one. Expected dates are mostly built in the current calendar; the daylight saving cases use
 * absolute seconds and so need that calendar to be on Berlin time.
 */
#include "model/clock_time.h"

#include <gtest/gtest.h>

#include "platform/runtime/clock.h"
#include "platform/time/calendar.h"

namespace quorvel {
namespace {

// The parts must name a time that exists, because the optional is dereferenced directly.
Date localTime(int year, int month, int day, int hour, int minute, int second = 0) {
  return *Calendar::current().date(year, month, day, hour, minute, second);
}

// Skipped pieces explain the odd rows. "::7::8" is 7 * 60 + 8 = 428; " 9:30" loses its first piece
// to the space, so 30 counts as hours; a number of twenty digits is dropped, leaving 5 hours.
TEST(MinutesSinceMidnight, ReadsTheNumbersBetweenTheColons) {
  const struct {
    const char* text;
    std::int64_t minutes;
  } cases[] = {
      {"09:30", 570},
      {"9:5", 545},
      {"00:00", 0},
      {"24:00", 1440},
      {"", 0},
      {"10", 600},
      {"xx:30", 1800},
      {"10:xx", 600},
      {"10:30:45", 630},
      {"-1:30", -30},
      {"25:99", 1599},
      {"::7::8", 428},
      {"+2:+5", 125},
      {"+-2:5", 300},
      {" 9:30", 1800},
      {"9:3 0", 540},
      {"99999999999999999999:5", 300},
  };
  for (const auto& [text, minutes] : cases) EXPECT_EQ(minutesSinceMidnight(text), minutes) << '"' << text << '"';
}

// These hours still fit in 64 bits, but 60 times as many do not, so the multiplication saturates
// towards the sign of the hours.
TEST(MinutesSinceMidnight, SaturatesInsteadOfOverflowing) {
  EXPECT_EQ(minutesSinceMidnight("999999999999999999:00"), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(minutesSinceMidnight("-999999999999999999:00"), std::numeric_limits<std::int64_t>::min());
}

// 59, 60 and 120 sit at the switches between the three forms.
TEST(DurationText, PrintsMinutesHoursOrBoth) {
  const struct {
    std::int64_t minutes;
    const char* text;
  } cases[] = {{0, "0m"}, {45, "45m"}, {59, "59m"}, {60, "1h"}, {90, "1h 30m"}, {120, "2h"}, {125, "2h 5m"}};
  for (const auto& [minutes, text] : cases) EXPECT_EQ(durationText(minutes), text) << minutes;
}

// The 59 seconds are cut off, not rounded up to 07:06.
TEST(ClockText, PadsLocalHourAndMinute) {
  EXPECT_EQ(clockText(localTime(2025, 3, 10, 7, 5, 59)), "07:05");
  EXPECT_EQ(clockText(localTime(2025, 7, 1, 23, 59)), "23:59");
}

// The current time has 12 seconds, which must not carry over into the result.
TEST(DateOnDayAtClock, SetsTheClockTimeOnToday) {
  ScopedManualClock clock(localTime(2025, 3, 10, 16, 45, 12));
  EXPECT_EQ(dateOnDayAtClock("08:15"), localTime(2025, 3, 10, 8, 15));
  EXPECT_EQ(dateOnDayAtClock("23:59"), localTime(2025, 3, 10, 23, 59));
}

// 24 and 25 are not hours of a day, and -30 minutes give a negative minute, so all three return
// the present moment with its seconds intact.
TEST(DateOnDayAtClock, FallsBackToNowWithoutSuchATime) {
  const Date now = localTime(2025, 3, 10, 16, 45, 12);
  ScopedManualClock clock(now);
  EXPECT_EQ(dateOnDayAtClock("25:00"), now);
  EXPECT_EQ(dateOnDayAtClock("-1:30"), now);
  EXPECT_EQ(dateOnDayAtClock("24:00"), now);
  EXPECT_EQ(dateOnDayAtClock("10:75"), localTime(2025, 3, 10, 11, 15));  // the minutes carry into the hour
}

TEST(DateOnDayAtClock, FollowsDaylightSavingChanges) {
  // 30 March 2025: Berlin's clocks jump from 02:00 to 03:00, so 02:30 does not exist.
  ScopedManualClock spring(localTime(2025, 3, 30, 12, 0));
  EXPECT_EQ(dateOnDayAtClock("02:30"), Date::fromUnixSeconds(1743296400));  // 03:00 CEST = 01:00Z
  EXPECT_EQ(dateOnDayAtClock("08:15"), Date::fromUnixSeconds(1743315300));  // 06:15Z

  // 26 October 2025: 02:30 happens twice; the first (CEST, 00:30Z) is taken.
  spring->setNow(localTime(2025, 10, 26, 12, 0));
  EXPECT_EQ(dateOnDayAtClock("02:30"), Date::fromUnixSeconds(1761438600));
}

}  // namespace
}  // namespace quorvel
