/*
 * Checks day labels and the end of a day against entries built for fixed minutes in March 2025.
 * The builders make classes and plain entries; the second test adds a plan, with a skipped class
 * or a day off, to see which items still count.
 */
#include "widgets/planning/planning_days.h"

#include <gtest/gtest.h>

#include "platform/time/calendar.h"

namespace quorvel {
namespace {

Date planningDayAt(int day, int hour, int minute) { return *Calendar::current().date(2025, 3, day, hour, minute, 0); }

// The id includes the weekday, as in "Maths212:00", so the same class on two days stays distinct.
// It is built before the strings it reads are moved from.
ClassItem planningClass(int weekday, std::string start, std::string end, std::string subject = "Maths") {
  return {.id = subject + std::to_string(weekday) + start,
          .subject = std::move(subject),
          .day = weekday,
          .start = std::move(start),
          .end = std::move(end)};
}

QuorEntry planningEntryAt(Date date, std::vector<ClassItem> classes) {
  return QuorEntry::at(date, std::make_shared<const QuorData>(QuorData{.classes = std::move(classes)}));
}

TEST(PlanningDaysTest, DaysAreLabelledFromTheSelectedDay) {
  // Wednesday 12 March, with Monday the 10th selected for the second table.
  QuorEntry entry = planningEntryAt(planningDayAt(12, 15, 0), {});
  entry.day = 2;
  // Labels count from the selected day, not from the entry's date: with Monday selected, 2 days on
  // is the 12th itself, yet it reads "Wednesday" and not "Today". Offsets 7 and -1 lie outside the
  // weekday range and give dates.
  const struct Case {
    std::int64_t selected;
    int days;
    WeekdayName weekday;
    const char* label;
  } cases[] = {{2, 0, WeekdayName::full, "Today"},
               {2, 1, WeekdayName::abbreviated, "Tomorrow"},
               {2, 2, WeekdayName::abbreviated, "Fri"},
               {2, 2, WeekdayName::full, "Friday"},
               {2, 6, WeekdayName::full, "Tuesday"},
               {2, 7, WeekdayName::full, "Wed, Mar 19"},
               {2, -1, WeekdayName::abbreviated, "Tue, Mar 11"},
               {0, 2, WeekdayName::full, "Wednesday"},
               {0, 1, WeekdayName::full, "Tomorrow"}};
  for (const Case& testCase : cases) {
    entry.day = testCase.selected;
    EXPECT_EQ(dayLabel(entry, testCase.days, testCase.weekday), testCase.label)
        << testCase.selected << " + " << testCase.days;
  }
}

TEST(PlanningDaysTest, TheDayIsOverAfterItsLastLiveItemOrFromNoonWithoutTimedOnes) {
  const ClassItem lecture = planningClass(2, "12:00", "14:00");
  const ClassItem skippedLater = planningClass(2, "16:00", "17:00", "Skipped");
  PlanSnapshot plan;
  // The override names the class by its id and the date, so both must match for the later class to
  // count as skipped.
  plan.overrides.push_back(
      ClassOverride{.id = "o", .classID = skippedLater.id, .date = "2025-03-12", .kind = "skipped"});
  const auto withPlan = [](std::vector<ClassItem> classes, PlanSnapshot snapshot, Date date) {
    return QuorEntry::at(
        date, std::make_shared<const QuorData>(QuorData{.classes = std::move(classes), .plan = std::move(snapshot)}));
  };
  PlanSnapshot dayOff;
  // A range that starts and ends on the 12th covers that one day. It takes the lecture away and
  // leaves an all-day item; were the lecture still counted, its end at 840 would keep the day open
  // at 720.
  dayOff.ranges.push_back(
      DayOffRange{.id = "r", .start = "2025-03-12", .end = "2025-03-12", .label = "Dies academicus"});
  const struct Case {
    const char* name;
    std::vector<ClassItem> classes;
    PlanSnapshot plan;
    int minute;
    bool over;
  } cases[] = {
      {"a class ending at 14:00, a minute before", {lecture, skippedLater}, plan, 839, false},
      {"a class ending at 14:00, at its end (the skipped one after it does not count)",
       {lecture, skippedLater},
       plan,
       840,
       true},
      {"only an all-day item, before noon", {lecture}, dayOff, 719, false},
      {"only an all-day item, at noon", {lecture}, dayOff, 720, true},
  };
  for (const Case& testCase : cases) {
    // The minute of the day is split for the calendar: 839 becomes 13:59.
    const QuorEntry entry =
        withPlan(testCase.classes, testCase.plan, planningDayAt(12, testCase.minute / 60, testCase.minute % 60));
    EXPECT_EQ(isDayOver(entry, defaultContentFlags), testCase.over) << testCase.name;
  }
}

}  // namespace
}  // namespace quorvel
