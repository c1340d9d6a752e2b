/*
 * Checks the reduction of weekly slots to busy and free time, with fixed days of March 2025 and
 * times given in minutes from midnight. Small builders make slots, events and an account with a
 * plan; the tests pass them to the pure functions and compare whole results, so the order of slots
 * and intervals counts too. Within a plan test, a part of the plan set earlier stays in force for
 * the checks after it.
 */
#include "model/free_time.h"

#include <gtest/gtest.h>

#include "platform/time/calendar.h"

namespace quorvel {
namespace {

Date local(int year, int month, int day, int hour = 0, int minute = 0) {
  return *Calendar::current().date(year, month, day, hour, minute);
}

Slot slot(int day, std::string start, std::string end, std::string subject = "Physics",
          std::optional<std::string> classID = {}) {
  Slot made;
  made.day = day;
  made.start = std::move(start);
  made.end = std::move(end);
  made.subject = std::move(subject);
  made.room = "B12";
  made.classID = std::move(classID);
  return made;
}

TEST(BusyIntervals, SortsAndMergesOverlappingAndTouchingSlotsOfTheWeekday) {
  // 540 to 600 touches 600 to 660, so one interval is left. The long Tuesday slot would widen it
  // to 480 to 1200 if the weekday were ignored.
  EXPECT_EQ(busyIntervals({slot(0, "10:00", "11:00"), slot(0, "09:00", "10:00"), slot(1, "08:00", "20:00")}, 0),
            (std::vector<Interval>{{540, 660}}));
  // The second slot ends inside the first; taking its end on merging would give 660 instead of
  // 720.
  EXPECT_EQ(busyIntervals({slot(0, "09:00", "12:00"), slot(0, "10:00", "11:00")}, 0),
            (std::vector<Interval>{{540, 720}}));
  EXPECT_EQ(busyIntervals({slot(0, "13:00", "14:00"), slot(0, "09:00", "10:00")}, 0),
            (std::vector<Interval>{{540, 600}, {780, 840}}));
  EXPECT_TRUE(busyIntervals({}, 0).empty());
}

TEST(CommonFreeWindows, FindsTheSharedGapsBetweenEightAndSeven) {
  // All cases ask for Monday. Busy until 10:00 and again from 10:30 leaves 600 to 630, which a
  // minimum of 45 drops and one of 30 keeps, so a gap of exactly the minimum counts. Slots
  // reaching past 08:00 or 19:00 are cut there: busy until 08:30 and from 18:30 leaves 510 to
  // 1110.
  const struct {
    std::vector<std::vector<Slot>> schedules;
    std::int64_t minimum;
    std::vector<Interval> expected;
  } cases[] = {
      {{{slot(1, "09:00", "10:00")}, {}}, 45, {{480, 1140}}},
      {{{slot(0, "12:00", "13:00")}}, 45, {{480, 720}, {780, 1140}}},
      {{{slot(0, "07:00", "08:30")}, {slot(0, "18:30", "20:00")}}, 45, {{510, 1110}}},
      {{{slot(0, "08:00", "10:00")}, {slot(0, "10:30", "19:00")}}, 45, {}},
      {{{slot(0, "08:00", "10:00")}, {slot(0, "10:30", "19:00")}}, 30, {{600, 630}}},
      {{{slot(0, "08:00", "19:00")}}, 1, {}},
      {{{slot(0, "06:00", "07:00"), slot(0, "20:00", "21:00")}}, 45, {{480, 1140}}},
      {{{slot(0, "18:59", "23:00")}}, 1, {{480, 1139}}},
  };
  for (const auto& [schedules, minimum, expected] : cases)
    EXPECT_EQ(commonFreeWindows(schedules, 0, minimum), expected);
}

TEST(AvailabilityNow, SaysUntilWhenTheFriendIsBusyOrFree) {
  const std::vector<Slot> slots = {slot(2, "09:00", "11:00"), slot(2, "13:00", "14:00")};
  // Minute 660 is the end of the first slot and already free, as ends are exclusive. Weekday 3 has
  // no slots but still reads as free for the rest of the day.
  const struct {
    int weekday;
    std::int64_t minute;
    Availability expected;
  } cases[] = {
      {2, 600, {false, "Busy until 11:00"}},    {2, 660, {true, "Free now until 13:00"}},
      {2, 480, {true, "Free now until 09:00"}}, {2, 900, {true, "Free for the rest of the day"}},
      {-1, 600, {true, "No classes today"}},    {3, 600, {true, "Free for the rest of the day"}},
  };
  for (const auto& [weekday, minute, expected] : cases) EXPECT_EQ(availabilityNow(slots, weekday, minute), expected);
  EXPECT_EQ(availabilityNow({slot(0, "09:05", "10:00")}, 0, 480).text, "Free now until 09:05");
  // Minute 1430 is 23:50; an end of 24:00 must not wrap to 00:00 in the text.
  EXPECT_EQ(availabilityNow({slot(0, "23:00", "24:00")}, 0, 1430).text, "Busy until 24:00");
}

TEST(NextDateOfWeekday, CountsForwardFromTheDay) {
  const Date wednesdayAfternoon = local(2025, 3, 12, 15, 30);
  EXPECT_EQ(nextDateOfWeekday(2, wednesdayAfternoon), local(2025, 3, 12));
  EXPECT_EQ(nextDateOfWeekday(1, wednesdayAfternoon), local(2025, 3, 18));
  // Where clocks go forward on the 30th, 48 hours added to Saturday's midnight would give Monday
  // 01:00, so days must be counted by the calendar.
  EXPECT_EQ(nextDateOfWeekday(0, local(2025, 3, 29, 12)), local(2025, 3, 31));  // across the spring change
}

// A friend with Monday Physics (c1), Monday Chemistry (c2) and Tuesday Maths, and a plan.
Account friendWithPlan() {
  Account account;
  account.id = "u1";
  account.schedule = {slot(0, "09:00", "10:00", "Physics", "C1"), slot(1, "09:00", "10:00", "Maths", "c3"),
                      slot(0, "11:00", "12:00", "Chemistry", "c2")};
  account.plan = PlanSnapshot{};
  return account;
}

CalendarEvent eventOn(std::string date, std::string title = "Party") {
  CalendarEvent event;
  event.id = "e1";
  event.date = std::move(date);
  event.title = std::move(title);
  event.start = "18:00";
  event.end = "20:00";
  event.color = SubjectColor::rose;
  event.room = "Bar";
  return event;
}

const Date monday = local(2025, 3, 10, 12);

TEST(EffectiveSlots, AppliesTheDatesOverridesToItsWeekdayOnly) {
  Account account = friendWithPlan();
  // Class ids match whatever their case: "c1" cancels the slot of "C1". The change to "C2" gives a
  // new start and no end, so 12:00 stays. "c3" has its slot on Tuesday, which an override dated
  // Monday must not touch.
  account.plan->overrides = {{"o1", "c1", "2025-03-10", "cancelled", {}, {}, {}},
                             {"o2", "C2", "2025-03-10", "modified", "11:30", std::nullopt, "Lab 4"},
                             {"o3", "c3", "2025-03-10", "skipped", {}, {}, {}}};
  Slot moved = slot(0, "11:30", "12:00", "Chemistry", "c2");  // the room stays the slot's
  EXPECT_EQ(effectiveSlots(account, monday), (std::vector<Slot>{slot(1, "09:00", "10:00", "Maths", "c3"), moved}));
}

TEST(EffectiveSlots, DropsTheWeekdayOutsideTheTermOrOnADayOffButKeepsTheEvents) {
  Account account = friendWithPlan();
  account.plan->events = {eventOn("2025-03-10"), eventOn("2025-03-11", "Other day")};
  Slot party;
  party.day = 0;
  party.start = "18:00";
  party.end = "20:00";
  party.subject = "Party";
  party.color = SubjectColor::rose;
  const std::vector<Slot> withoutMonday = {slot(1, "09:00", "10:00", "Maths", "c3"), party};

  account.plan->term = Term{"2025-03-11", std::nullopt};
  EXPECT_EQ(effectiveSlots(account, monday), withoutMonday);
  account.plan->term = Term{std::nullopt, "2025-03-09"};
  EXPECT_EQ(effectiveSlots(account, monday), withoutMonday);
  // Both ends of a term belong to it: the three scheduled slots and the party make four.
  account.plan->term = Term{"2025-03-10", "2025-03-10"};
  EXPECT_EQ(effectiveSlots(account, monday).size(), 4u);
  // The term still covers Monday here, so the range alone drops the classes, and its last day
  // counts as off.
  account.plan->ranges = {{"r1", "2025-03-08", "2025-03-10", "Break"}};
  EXPECT_EQ(effectiveSlots(account, monday), withoutMonday);
}

TEST(EffectiveSlots, WithoutAPlanIsTheWholeSchedule) {
  Account account = friendWithPlan();
  account.plan.reset();
  EXPECT_EQ(effectiveSlots(account, monday), account.schedule);
}

}  // namespace
}  // namespace quorvel
