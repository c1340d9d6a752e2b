// The calendar tab's position: the day and month it shows in each layout, the title of
// the shown period, and every move between periods and layouts.
#include "screens/13-calendar/calendar_navigation.h"

#include <gtest/gtest.h>

#include "model/day_key.h"
#include "platform/defaults/defaults.h"
#include "platform/time/calendar.h"

namespace quorvel {
namespace {

// Dereferences the parse result unchecked, so it is meant for well-formed keys written in the
// tests.
Date day(const char* key) { return *dayFormatter().parse(key); }
std::string key(Date date) { return dayFormatter().format(date); }
// Makes an absent date comparable as text: an unexpected gap fails with "none" in the message
// instead of dereferencing an empty optional.
std::string key(const std::optional<Date>& date) { return date ? key(*date) : "none"; }

// A Monday in the middle of a month. The functions under test take today as an argument, so a
// fixed value is enough and no clock has to be replaced.
const Date today = day("2025-03-10");

TEST(CalendarNavigationTest, AFirstLaunchShowsTodaysMonthWithItsYear) {
  const CalendarPosition start;
  EXPECT_EQ(key(selectedDay(start, today)), "2025-03-10");
  EXPECT_EQ(key(shownMonth(start, today)), "2025-03-01");
  EXPECT_EQ(periodTitle(start, today), "March 2025");
  EXPECT_FALSE(isAwayFromToday(start, today));
}

TEST(CalendarNavigationTest, TheSelectedDayFollowsTheClockUntilOneIsChosen) {
  // Same empty position with a later today: the answer moves along. In the next check a chosen day
  // holds although today is the 11th.
  EXPECT_EQ(key(selectedDay({}, day("2025-03-11"))), "2025-03-11");
  EXPECT_EQ(key(selectedDay({.selected = day("2025-03-05")}, day("2025-03-11"))), "2025-03-05");
}

TEST(CalendarNavigationTest, TheKindStoredIsReadBackAndAnythingElseGivesMonth) {
  // The capitalised "Week" shows that matching is case-sensitive, and "agenda" that an unknown
  // name falls back instead of failing.
  for (const auto& [stored, kind] :
       std::vector<std::pair<std::string, CalendarViewKind>>{{"week", CalendarViewKind::week},
                                                             {"full", CalendarViewKind::full},
                                                             {"Week", CalendarViewKind::month},
                                                             {"", CalendarViewKind::month},
                                                             {"agenda", CalendarViewKind::month}}) {
    Defaults::standard().setString("calendarViewKind", stored);
    EXPECT_EQ(storedCalendarViewKind(), kind) << stored;
  }
  // Covers the key being absent, which is a different path from an unknown value. The removal at
  // the end of the test keeps the stored year layout from reaching other tests.
  Defaults::standard().remove("calendarViewKind");
  EXPECT_EQ(storedCalendarViewKind(), CalendarViewKind::month);
  storeCalendarViewKind(CalendarViewKind::year);
  EXPECT_EQ(Defaults::standard().string("calendarViewKind"), "year");
  Defaults::standard().remove("calendarViewKind");
}

TEST(CalendarNavigationTest, DayStepsCrossIntoTheNextMonth) {
  // The month is left unset on purpose: the step has to fill it from the new day, which here is
  // itself the first of February.
  const CalendarPosition next = stepped({.selected = day("2025-01-31"), .kind = CalendarViewKind::day}, today, 1);
  EXPECT_EQ(key(next.selected), "2025-02-01");
  EXPECT_EQ(key(next.month), "2025-02-01");
  EXPECT_EQ(periodTitle(next, today), "Saturday, February 1");
}

TEST(CalendarNavigationTest, AWeekOverNewYearRunsMondayToSundayAndTakesTheLastDaysYear) {
  // December 31, 2025 is a Wednesday, so the week starts two days earlier, on the 29th, and ends
  // in the next year.
  CalendarPosition week{.selected = day("2025-12-31"), .kind = CalendarViewKind::week};
  const std::vector<Date> days = weekDays(week, today);
  ASSERT_EQ(days.size(), 7u);
  EXPECT_EQ(key(days.front()), "2025-12-29");
  EXPECT_EQ(key(days.back()), "2026-01-04");
  EXPECT_EQ(periodTitle(week, today), "Dec 29 – Jan 4 2026");
  // Seven days on from December 31 is January 7, whose week runs from the 5th to the 11th. Both
  // ends now share a month, so the title's first day is a bare number.
  week = stepped(week, today, 1);
  EXPECT_EQ(key(week.selected), "2026-01-07");
  EXPECT_EQ(key(week.month), "2026-01-01");
  EXPECT_EQ(periodTitle(week, today), "5 – Jan 11 2026");
}

TEST(CalendarNavigationTest, MonthAndYearStepsLeaveTheSelectedDay) {
  // The step counts from the current month's first day, not from the selected 20th: March 1 less
  // one month is February 1.
  const CalendarPosition month = stepped({.selected = day("2025-03-20")}, today, -1);
  EXPECT_EQ(key(month.month), "2025-02-01");
  EXPECT_EQ(key(month.selected), "2025-03-20");
  EXPECT_TRUE(isAwayFromToday(month, today));
  const CalendarPosition year = stepped({.selected = day("2025-03-20"), .kind = CalendarViewKind::year}, today, -1);
  // A year step keeps the month, so returning to a month layout would show March of the other
  // year.
  EXPECT_EQ(key(year.month), "2024-03-01");
  EXPECT_EQ(key(year.selected), "2025-03-20");
  EXPECT_EQ(periodTitle(year, today), "2024");
}

TEST(CalendarNavigationTest, SwitchingKindsKeepsTheDayOrTheMonthInView) {
  // The selection and the shown month disagree, as happens after a month step that leaves the
  // selected day behind. The switches below show which of the two wins.
  const CalendarPosition april{.selected = day("2025-03-31"), .month = day("2025-04-01")};
  const CalendarPosition dayView = switchedKind(april, today, CalendarViewKind::day);
  EXPECT_EQ(key(dayView.selected), "2025-04-01") << "April is not the current month";
  // Same position, later today: April is now the current month, so the day layout opens on today
  // and not on the 1st.
  EXPECT_EQ(key(switchedKind(april, day("2025-04-15"), CalendarViewKind::day).selected), "2025-04-15")
      << "today when April is the current month";

  // Leaving the month layout for the week keeps `month` at April, yet the week shown is that of
  // the selected March 31, a Monday and so its own week's first day.
  const CalendarPosition weekView = switchedKind(april, today, CalendarViewKind::week);
  EXPECT_EQ(key(weekView.month), "2025-04-01");
  EXPECT_EQ(key(weekDays(weekView, today).front()), "2025-03-31");
  // Going back is not a round trip: the week layout is led by its day, so March 31 turns the shown
  // month from April into March.
  const CalendarPosition back = switchedKind(weekView, today, CalendarViewKind::month);
  EXPECT_EQ(key(back.month), "2025-03-01");
  EXPECT_EQ(back.kind, CalendarViewKind::month);
  EXPECT_EQ(switchedKind(back, today, CalendarViewKind::month), back);

  const CalendarPosition inMonth = switchedKind({.selected = day("2025-03-05")}, today, CalendarViewKind::day);
  EXPECT_EQ(key(inMonth.selected), "2025-03-05") << "a selected day in the shown month stays";
}

TEST(CalendarNavigationTest, GoingToTodayFollowsTheClockAgain) {
  const CalendarPosition away{.selected = day("2025-06-02"), .month = day("2025-06-01")};
  const CalendarPosition back = wentToToday(away, today);
  EXPECT_EQ(key(back.selected), "2025-03-10");
  // The month must be absent and not merely equal to March 1, as a stored month would stay put
  // when the clock moves into April.
  EXPECT_EQ(back.month, std::nullopt);
  EXPECT_FALSE(isAwayFromToday(back, today));
}

TEST(CalendarNavigationTest, AwayFromTodayByKind) {
  EXPECT_TRUE(isAwayFromToday({.selected = day("2025-03-12")}, today)) << "month view, another day of the month";
  EXPECT_FALSE(isAwayFromToday({.selected = day("2025-03-12"), .kind = CalendarViewKind::full}, today));
  EXPECT_TRUE(isAwayFromToday({.selected = day("2025-03-11"), .kind = CalendarViewKind::day}, today));
  // Saturday the 15th shares a week with Monday the 10th whether weeks start on Sunday or Monday,
  // and the 17th is outside it either way. Sunday the 16th would make the result depend on the
  // locale.
  EXPECT_FALSE(isAwayFromToday({.selected = day("2025-03-15"), .kind = CalendarViewKind::week}, today));
  EXPECT_TRUE(isAwayFromToday({.selected = day("2025-03-17"), .kind = CalendarViewKind::week}, today));
  // November is far from March, but the year layout compares years alone.
  EXPECT_FALSE(isAwayFromToday({.month = day("2025-11-01"), .kind = CalendarViewKind::year}, today));
}

TEST(CalendarNavigationTest, TitlesCarryTheYearOnlyWhereTheyMust) {
  EXPECT_EQ(periodTitle({.selected = day("2025-03-12"), .kind = CalendarViewKind::day}, today), "Wednesday, March 12");
  EXPECT_EQ(periodTitle({.selected = day("2024-03-12"), .kind = CalendarViewKind::day}, today),
            "Tuesday, March 12, 2024");
  // The list drops the current year just as the day title does, while the full month keeps it even
  // for 2025.
  EXPECT_EQ(periodTitle({.month = day("2025-05-01"), .kind = CalendarViewKind::list}, today), "May");
  EXPECT_EQ(periodTitle({.month = day("2026-05-01"), .kind = CalendarViewKind::list}, today), "May 2026");
  EXPECT_EQ(periodTitle({.month = day("2025-05-01"), .kind = CalendarViewKind::full}, today), "May 2025");
}

TEST(CalendarNavigationTest, AFocusSelectsTheDayAndItsMonthAndKeepsTheKind) {
  // The starting position has neither day nor month, so both values checked below must come from
  // the focus itself.
  const CalendarPosition focus = focused({.kind = CalendarViewKind::week}, day("2027-08-19"));
  EXPECT_EQ(key(focus.selected), "2027-08-19");
  EXPECT_EQ(key(focus.month), "2027-08-01");
  EXPECT_EQ(focus.kind, CalendarViewKind::week);
  // `shown` differs from `focused` in that it sets the layout as well: the empty position starts
  // as month and ends as day.
  const CalendarPosition picked = shown({}, day("2025-07-04"), CalendarViewKind::day);
  EXPECT_EQ(key(picked.month), "2025-07-01");
  EXPECT_EQ(picked.kind, CalendarViewKind::day);
}

}  // namespace
}  // namespace quorvel
