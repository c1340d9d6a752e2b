/*
 * Checks calendar arithmetic where local time is irregular: daylight saving changes, month ends,
 * week numbering and locales with other calendars. Most tests build instants from local components
 * and compare them with UTC texts, so that an error in the zone offset shows. The fixture offers a
 * Berlin calendar with American week data; tests that need other rules name their own zone and
 * locale. Those that change the device settings rely on SetUp to restore them for the next test.
 */
#include "platform/time/calendar.h"

#include <gtest/gtest.h>

#include "platform/time/device_settings.h"
#include "platform/time/iso8601.h"

namespace quorvel {
namespace {

// Dereferenced unchecked, so the text must be one that parses.
Date utc(std::string_view text) { return *iso8601::parsePlain(text); }

class CalendarTest : public testing::Test {
protected:
  void SetUp() override { setDeviceTimeZoneAndLocale("Europe/Berlin", "en_US"); }

  // Built before SetUp runs, which is fine because the zone and locale are named here and not
  // taken from the device.
  Calendar calendar = Calendar::named("Europe/Berlin", "en_US");
};

TEST_F(CalendarTest, CurrentFollowsTheDeviceZone) {
  EXPECT_EQ(Calendar::current().timeZoneId(), "Europe/Berlin");
  setDeviceTimeZoneAndLocale("Asia/Tokyo", "ja_JP");
  EXPECT_EQ(Calendar::current().timeZoneId(), "Asia/Tokyo");
}

// The current calendar is copied from one kept per device setting: a change of locale
// must bring its week data, and a calendar taken before keeps its own.
TEST_F(CalendarTest, CurrentFollowsTheDeviceLocalesWeekData) {
  const Calendar american = Calendar::current();
  EXPECT_EQ(american.firstWeekday(), 1);
  setDeviceTimeZoneAndLocale("Europe/Berlin", "de_DE");
  EXPECT_EQ(Calendar::current().firstWeekday(), 2);
  // The calendar taken earlier is a clone, so replacing the kept one does not touch it.
  EXPECT_EQ(american.firstWeekday(), 1);
  setDeviceTimeZoneAndLocale("Europe/Berlin", "en_US");
  EXPECT_EQ(Calendar::current().firstWeekday(), 1);
}

TEST_F(CalendarTest, AddingDaysKeepsTheClockTimeAcrossDaylightSavingChanges) {
  // Clocks go forward in the night to 30 March. 09:00 is 08:00Z before the change and 07:00Z after
  // it, so the two are 23 hours apart.
  Date beforeSpring = *calendar.date(2025, 3, 29, 9, 0);
  Date afterSpring = calendar.addingDays(1, beforeSpring);
  EXPECT_EQ(iso8601::format(afterSpring), "2025-03-30T07:00:00Z");
  EXPECT_EQ(afterSpring - beforeSpring, 23 * 3600.0);

  // Clocks go back on 26 October: 09:00 moves from 07:00Z to 08:00Z, and the day between them
  // lasts 25 hours.
  Date beforeAutumn = *calendar.date(2025, 10, 25, 9, 0);
  Date afterAutumn = calendar.addingDays(1, beforeAutumn);
  EXPECT_EQ(iso8601::format(afterAutumn), "2025-10-26T08:00:00Z");
  EXPECT_EQ(afterAutumn - beforeAutumn, 25 * 3600.0);

  EXPECT_EQ(calendar.addingDays(-1, afterSpring), beforeSpring);
}

TEST_F(CalendarTest, AddingDaysIntoTheGapGivesTheNextValidTime) {
  // On 30 March the clock jumps from 02:00 to 03:00, so 02:30 is missing. The result is the end of
  // the gap, 03:00, and not 03:30.
  Date dayBefore = *calendar.date(2025, 3, 29, 2, 30);
  EXPECT_EQ(iso8601::format(calendar.addingDays(1, dayBefore)), "2025-03-30T01:00:00Z");  // 03:00 CEST
}

TEST_F(CalendarTest, ATimeSkippedBySpringForwardGivesTheNextValidTime) {
  Date changeDay = *calendar.date(2025, 3, 30, 12, 0);
  std::optional<Date> halfPastTwo = calendar.dateBySettingTime(2, 30, 0, changeDay);
  ASSERT_TRUE(halfPastTwo);
  EXPECT_EQ(iso8601::format(*halfPastTwo), "2025-03-30T01:00:00Z");
  EXPECT_EQ(calendar.components(*halfPastTwo).hour, 3);
  EXPECT_EQ(calendar.components(*halfPastTwo).minute, 0);
  // Setting a time on a day and building it from components must agree about the gap.
  EXPECT_EQ(calendar.date(2025, 3, 30, 2, 30), halfPastTwo);
}

TEST_F(CalendarTest, ATimeRepeatedByFallBackGivesTheFirstOne) {
  // 02:30 comes twice on this day, at 00:30Z in summer time and at 01:30Z in winter time; the
  // earlier one is expected.
  Date changeDay = *calendar.date(2025, 10, 26, 12, 0);
  std::optional<Date> halfPastTwo = calendar.dateBySettingTime(2, 30, 0, changeDay);
  ASSERT_TRUE(halfPastTwo);
  EXPECT_EQ(iso8601::format(*halfPastTwo), "2025-10-26T00:30:00Z");  // 02:30 CEST, not CET
  EXPECT_EQ(calendar.date(2025, 10, 26, 2, 30), halfPastTwo);
}

TEST_F(CalendarTest, SettingTheClockTimeStaysOnTheDay) {
  Date evening = *calendar.date(2025, 3, 4, 22, 45);
  // Berlin is one hour ahead of UTC in early March, so 08:15 is 07:15Z. Going back from 22:45 must
  // not change the day.
  EXPECT_EQ(iso8601::format(*calendar.dateBySettingTime(8, 15, 0, evening)), "2025-03-04T07:15:00Z");
  EXPECT_EQ(iso8601::format(*calendar.dateBySettingTime(23, 59, 59, evening)), "2025-03-04T22:59:59Z");
}

TEST_F(CalendarTest, ClockTimesOutOfRangeGiveNone) {
  Date day = *calendar.date(2025, 3, 4);
  EXPECT_FALSE(calendar.dateBySettingTime(24, 0, 0, day));
  EXPECT_FALSE(calendar.dateBySettingTime(25, 0, 0, day));
  EXPECT_FALSE(calendar.dateBySettingTime(-1, 0, 0, day));
  EXPECT_FALSE(calendar.dateBySettingTime(8, 60, 0, day));
  EXPECT_FALSE(calendar.dateBySettingTime(8, 0, 60, day));
  EXPECT_FALSE(calendar.date(2025, 13, 1));
  EXPECT_FALSE(calendar.date(2025, 0, 1));
  // The highest day depends on month and year: 29 February is refused for 2025 and accepted for
  // 2024 below.
  EXPECT_FALSE(calendar.date(2025, 2, 29));
  EXPECT_FALSE(calendar.date(2025, 4, 31));
  EXPECT_FALSE(calendar.date(2025, 3, 4, 24));
  EXPECT_TRUE(calendar.date(2024, 2, 29));
}

TEST_F(CalendarTest, StartOfDayIsLocalMidnight) {
  Date afternoon = *calendar.date(2025, 3, 30, 15, 0);
  // Midnight falls before that day's change and is still in winter time, 23:00Z, although the
  // afternoon is already in summer time.
  EXPECT_EQ(iso8601::format(calendar.startOfDay(afternoon)), "2025-03-29T23:00:00Z");
  Date justAfterMidnight = utc("2025-07-01T22:10:00Z");  // 00:10 CEST on 2 July
  EXPECT_EQ(iso8601::format(calendar.startOfDay(justAfterMidnight)), "2025-07-01T22:00:00Z");
}

TEST_F(CalendarTest, StartOfADayWithoutMidnightIsItsFirstMoment) {
  Calendar havana = Calendar::named("America/Havana", "es_CU");  // 00:00 -> 01:00 on 9 March 2025
  Date noon = *havana.date(2025, 3, 9, 12, 0);
  // This day begins at 01:00. Midnight would have been 05:00Z at UTC-5, which is the same instant
  // as 01:00 at UTC-4.
  Date start = havana.startOfDay(noon);
  EXPECT_EQ(iso8601::format(start), "2025-03-09T05:00:00Z");
  EXPECT_EQ(havana.components(start).hour, 1);
}

TEST_F(CalendarTest, DaysBetweenCountsCalendarDaysAcrossDaylightSavingChanges) {
  Date saturday = *calendar.date(2025, 3, 29);
  Date monday = *calendar.date(2025, 3, 31);
  // Dividing 47 hours by 24 and cutting off the fraction would give 1 day; the calendar count must
  // be 2.
  EXPECT_EQ(monday - saturday, 47 * 3600.0);
  EXPECT_EQ(calendar.daysBetween(saturday, monday), 2);
  EXPECT_EQ(calendar.daysBetween(monday, saturday), -2);
  // Only 40 minutes apart, but midnight lies between them.
  EXPECT_EQ(calendar.daysBetween(*calendar.date(2025, 10, 25, 23, 30), *calendar.date(2025, 10, 26, 0, 10)), 1);
  // The reverse case: 24 hours and 40 minutes pass within one 25-hour day, and the count stays 0.
  EXPECT_EQ(calendar.daysBetween(*calendar.date(2025, 10, 26, 0, 10), *calendar.date(2025, 10, 26, 23, 50)), 0);
  EXPECT_EQ(calendar.daysBetween(*calendar.date(2024, 12, 31), *calendar.date(2025, 12, 31)), 365);
}

TEST_F(CalendarTest, SameDayUsesTheLocalDay) {
  // 23:30Z on 3 March is already 00:30 on 4 March in Berlin, so the UTC dates differ while the
  // local day is the same.
  EXPECT_TRUE(calendar.isSameDay(utc("2025-03-03T23:30:00Z"), utc("2025-03-04T12:00:00Z")));
  // The same UTC date, but 22:30Z is 23:30 on the 3rd locally and 23:30Z falls on the 4th.
  EXPECT_FALSE(calendar.isSameDay(utc("2025-03-03T22:30:00Z"), utc("2025-03-03T23:30:00Z")));
}

TEST_F(CalendarTest, WeekdaysCountFromSunday) {
  EXPECT_EQ(calendar.weekday(*calendar.date(2025, 3, 2)), 1);  // Sunday
  EXPECT_EQ(calendar.weekday(*calendar.date(2025, 3, 3)), 2);  // Monday
  EXPECT_EQ(calendar.weekday(*calendar.date(2025, 3, 8)), 7);  // Saturday
  EXPECT_EQ(calendar.components(*calendar.date(2025, 3, 3, 8, 5, 9)),
            (DateComponents{.year = 2025, .month = 3, .day = 3, .hour = 8, .minute = 5, .second = 9, .weekday = 2}));
  // The record weekday index (w + 5) mod 7 is 0 for Monday.
  EXPECT_EQ((calendar.weekday(*calendar.date(2025, 3, 3)) + 5) % 7, 0);
  // The weekday is the local one: 23:30 UTC on a Sunday is Monday in Berlin.
  EXPECT_EQ(calendar.weekday(utc("2025-03-02T23:30:00Z")), 2);
}

TEST_F(CalendarTest, WeekDataComesFromTheLocale) {
  EXPECT_EQ(calendar.firstWeekday(), 1);
  // The zone is the same as the fixture's, so the difference comes from the locale alone.
  EXPECT_EQ(Calendar::named("Europe/Berlin", "de_DE").firstWeekday(), 2);

  Date friday = *calendar.date(2025, 3, 7, 12);
  Date saturday = *calendar.date(2025, 3, 8, 12);
  Date sunday = *calendar.date(2025, 3, 9, 12);
  EXPECT_FALSE(calendar.isWeekend(friday));
  EXPECT_TRUE(calendar.isWeekend(saturday));
  EXPECT_TRUE(calendar.isWeekend(sunday));

  // The weekend is Friday and Saturday here, so Sunday must come out as a working day.
  Calendar israel = Calendar::named("Asia/Jerusalem", "he_IL");
  EXPECT_TRUE(israel.isWeekend(*israel.date(2025, 3, 7, 12)));
  EXPECT_TRUE(israel.isWeekend(*israel.date(2025, 3, 8, 12)));
  EXPECT_FALSE(israel.isWeekend(*israel.date(2025, 3, 9, 12)));
}

TEST_F(CalendarTest, WeekOfYearFollowsTheLocaleRules) {
  Calendar germany = Calendar::named("Europe/Berlin", "de_DE");
  // A Monday whose week has four days in January 2026, enough under the German rule to make it
  // week 1 of that year.
  Date lateDecember = *germany.date(2025, 12, 29, 12);
  EXPECT_EQ(germany.weekOfYear(lateDecember), 1);
  EXPECT_EQ(germany.yearForWeekOfYear(lateDecember), 2026);
  EXPECT_EQ(germany.components(lateDecember).year, 2025);
  Date newYear2027 = *germany.date(2027, 1, 1, 12);  // a Friday: ISO week 53 of 2026
  EXPECT_EQ(germany.weekOfYear(newYear2027), 53);
  EXPECT_EQ(germany.yearForWeekOfYear(newYear2027), 2026);
  EXPECT_EQ(calendar.weekOfYear(*calendar.date(2027, 1, 1, 12)), 1);  // US: the week holding 1 January
}

TEST_F(CalendarTest, MonthAndYearArithmeticKeepsTheDayWhereItExists) {
  // February 2025 has no 31st, so the day is pinned to the 28th and the clock time stays.
  EXPECT_EQ(calendar.addingMonths(1, *calendar.date(2025, 1, 31, 10)), *calendar.date(2025, 2, 28, 10));
  EXPECT_EQ(calendar.addingMonths(-2, *calendar.date(2025, 3, 15, 10)), *calendar.date(2025, 1, 15, 10));
  // The same pinning applies to years, as 2025 has no 29 February.
  EXPECT_EQ(calendar.addingYears(1, *calendar.date(2024, 2, 29, 10)), *calendar.date(2025, 2, 28, 10));
  EXPECT_EQ(calendar.addingYears(2, *calendar.date(2025, 6, 1)), *calendar.date(2027, 6, 1));
  // 30 days lead to 1 July and the other 12 to 13 July.
  EXPECT_EQ(calendar.addingDays(42, *calendar.date(2025, 6, 1)), *calendar.date(2025, 7, 13));
  EXPECT_EQ(calendar.addingDays(-7, *calendar.date(2025, 6, 1)), *calendar.date(2025, 5, 25));
}

TEST_F(CalendarTest, DaysInMonth) {
  EXPECT_EQ(calendar.daysInMonth(2024, 2), 29);
  EXPECT_EQ(calendar.daysInMonth(2025, 2), 28);
  EXPECT_EQ(calendar.daysInMonth(2025, 4), 30);
  EXPECT_EQ(calendar.daysInMonth(2025, 12), 31);
  EXPECT_EQ(calendar.daysInMonth(2025, 13), 0);
}

TEST_F(CalendarTest, AlwaysGregorianWhateverCalendarTheLocaleUses) {
  // In the Buddhist calendar that the locale asks for, this year would be 2568.
  Calendar thai = Calendar::named("Asia/Bangkok", "th_TH@calendar=buddhist");
  EXPECT_EQ(thai.components(utc("2025-03-04T12:00:00Z")).year, 2025);
  // `current` has to ignore the locale's calendar too; Japanese era counting would give year 7.
  setDeviceTimeZoneAndLocale("Asia/Tokyo", "ja_JP@calendar=japanese");
  EXPECT_EQ(Calendar::current().components(utc("2025-03-04T12:00:00Z")).year, 2025);
}

TEST_F(CalendarTest, CopiesAreIndependent) {
  Calendar copy = calendar;
  Calendar other = Calendar::named("Asia/Tokyo", "ja_JP");
  // Assignment replaces the Tokyo calendar as a whole, its zone included.
  other = copy;
  EXPECT_EQ(other.timeZoneId(), "Europe/Berlin");
  EXPECT_EQ(copy.startOfDay(utc("2025-03-04T12:00:00Z")), calendar.startOfDay(utc("2025-03-04T12:00:00Z")));
}

}  // namespace
}  // namespace quorvel
