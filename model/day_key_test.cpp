#include "model/day_key.h"

#include <vector>

#include <gtest/gtest.h>

#include "platform/time/calendar.h"

namespace quorvel {
namespace {

Date localTime(int year, int month, int day, int hour = 0, int minute = 0) {
  return *Calendar::current().date(year, month, day, hour, minute);
}

TEST(DayFormatter, WritesTheLocalDay) {
  EXPECT_EQ(dayFormatter().format(localTime(2025, 3, 10, 0, 30)), "2025-03-10");
  EXPECT_EQ(dayFormatter().format(localTime(2025, 3, 10, 23, 59)), "2025-03-10");
  EXPECT_EQ(dayFormatter().format(localTime(2025, 12, 29)), "2025-12-29");  // calendar year, not week year
  // 23:30 UTC on 10 March is already 11 March in Berlin.
  EXPECT_EQ(dayFormatter().format(Date::fromUnixSeconds(1741649400)), "2025-03-11");
}

TEST(DayFormatter, ReadsDayKeysAsLocalMidnight) {
  EXPECT_EQ(dayFormatter().parse("2025-03-30"), localTime(2025, 3, 30));
  EXPECT_EQ(dayFormatter().parse("28.02.2025"), std::nullopt);
  EXPECT_EQ(dayFormatter().parse("2025-03-10T10:00"), std::nullopt);
}

TEST(DayKeyOf, WritesWhatTheDayFormatterWrites) {
  const Calendar calendar = Calendar::current();
  // Every quarter hour around both DST changes of 2025, and noon of days far apart.
  std::vector<Date> dates;
  for (Date start : {localTime(2025, 3, 29), localTime(2025, 10, 25)})
    for (int quarter = 0; quarter < 3 * 24 * 4; ++quarter) dates.push_back(start + quarter * 900.0);
  for (int year : {1, 999, 1582, 1583, 1970, 2000, 2038, 9999})
    for (int month : {1, 2, 12}) dates.push_back(localTime(year, month, 1, 12));
  for (Date date : dates)
    EXPECT_EQ(dayKeyOf(calendar.components(date)), dayFormatter().format(date)) << date.unixSeconds();
}

TEST(DateByAddingDays, MovesByCalendarDays) {
  EXPECT_EQ(dateByAddingDays("2025-02-28", 1), localTime(2025, 3, 1));
  EXPECT_EQ(dateByAddingDays("2025-03-01", -1), localTime(2025, 2, 28));
  // Across the spring change a calendar day is 23 hours long, and still ends at midnight.
  EXPECT_EQ(dateByAddingDays("2025-03-29", 2), localTime(2025, 3, 31));
  EXPECT_EQ(*dateByAddingDays("2025-03-30", 1) - *dateByAddingDays("2025-03-30", 0), 23 * 3600.0);
  EXPECT_EQ(dateByAddingDays("28.02.2025", 1), std::nullopt);
}

}  // namespace
}  // namespace quorvel
