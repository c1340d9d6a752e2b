/*
 * Checks how a calendar day becomes a sorted list of occurrences. The tests build class, override
 * and event values with small helpers, put them into a `PlanSnapshot`, call `expandOccurrences`
 * and compare the result, often by item id. The expected values fix the rules: the term limits
 * classes but not events, a day off outranks an override, and an override outranks the class's own
 * default. Dates are made through the current calendar and the daylight saving cases expect Berlin
 * time, so results depend on the calendar's time zone. The constants are read-only, so the tests
 * can run in any order.
 */
#include "model/occurrences.h"

#include <gtest/gtest.h>

#include "platform/time/calendar.h"

namespace quorvel {
namespace {

// Noon is the default because it lies well inside the day, away from midnight and from the hours
// when clocks change. The result is dereferenced without a check, so pass only dates and times
// that exist in the current calendar.
Date localTime(int year, int month, int day, int hour = 12, int minute = 0) {
  return *Calendar::current().date(year, month, day, hour, minute);
}

// Monday 10 March 2025 and the days around it.
const Date monday = localTime(2025, 3, 10);
const Date tuesday = localTime(2025, 3, 11);
const Date wednesday = localTime(2025, 3, 12);

// Weekdays count from 0 for Monday to 6 for Sunday. The optional-looking fields are filled with
// distinct values so that a comparison of whole items notices one that gets lost on the way into
// an occurrence.
ClassItem weeklyClass(std::string id, int day, std::string start, std::string end, std::string subject = "Algebra") {
  ClassItem item;
  item.id = std::move(id);
  item.subject = std::move(subject);
  item.day = day;
  item.start = std::move(start);
  item.end = std::move(end);
  item.room = "B 204";
  item.type = "Lecture";
  item.color = SubjectColor::sage;
  item.notes = "notes";
  item.teacher = "Dr. Ito";
  item.reminderLeads = std::vector<std::int64_t>{15};
  return item;
}

// The id is built from `classID` and `date` before they are moved from: a braced list is evaluated
// from left to right, so the order of these initialisers matters. The three empty values are the
// replacement start, end and room, which tests set afterwards when they need them.
ClassOverride change(std::string classID, std::string date, std::string kind) {
  return ClassOverride{"o-" + classID + date, std::move(classID), std::move(date), std::move(kind),
                       std::nullopt,          std::nullopt,       std::nullopt};
}

// `status` is left at its default, and without `endDate` the event covers the single day `date`.
// For a longer event `end` is the time on the last day, so it may be earlier than `start`.
CalendarEvent event(std::string id, std::string date, std::string start, std::string end,
                    std::optional<std::string> endDate = std::nullopt) {
  CalendarEvent made;
  made.id = std::move(id);
  made.date = std::move(date);
  made.title = "Trip";
  made.start = std::move(start);
  made.end = std::move(end);
  made.room = "Station";
  made.color = SubjectColor::rose;
  made.customHex = "#112233";
  made.notes = "Pack";
  made.reminderLeads = std::vector<std::int64_t>{60};
  made.endDate = std::move(endDate);
  return made;
}

// Reduces occurrences to their item ids in result order, so one comparison checks which items are
// present and how they are sorted. Items made from events show up with the prefix "event-" and a
// lower-cased id.
std::vector<std::string> ids(const std::vector<Occurrence>& occurrences) {
  std::vector<std::string> result;
  for (const Occurrence& occurrence : occurrences) result.push_back(occurrence.item.id);
  return result;
}

// A weekday outside 0 to 6, such as the 9 of "bad", matches no day and is dropped without an
// error.
TEST(ExpandOccurrences, GivesTheClassesOfTheWeekdayAsStored) {
  const std::vector<ClassItem> classes = {weeklyClass("mon", 0, "09:00", "10:00"),
                                          weeklyClass("tue", 1, "09:00", "10:00"),
                                          weeklyClass("bad", 9, "09:00", "10:00")};
  const std::vector<Occurrence> occurrences = expandOccurrences(monday, classes, PlanSnapshot{});
  ASSERT_EQ(occurrences.size(), 1u);
  // For an untouched class, `item` and `base` are equal, there is no event id and the segment is
  // `whole`. The comparison covers the whole struct, so a new field with a changed default shows
  // up here.
  const Occurrence expected{classes[0], monday,     false,        std::nullopt,
                            false,      classes[0], std::nullopt, EventSegment::whole};
  EXPECT_EQ(occurrences[0], expected);
  EXPECT_EQ(occurrences[0].id(), "mon|2025-03-10");
  EXPECT_EQ(ids(expandOccurrences(tuesday, classes, PlanSnapshot{})), std::vector<std::string>{"tue"});
}

// Both ends of the term are inclusive and either may be absent, which leaves that side open. With
// a start of 2025-03-04, Monday 3 March has no class, yet the event of that day remains because
// events ignore the term.
TEST(ExpandOccurrences, KeepsClassesInsideTheTermOnly) {
  const std::vector<ClassItem> classes = {weeklyClass("mon", 0, "09:00", "10:00")};
  PlanSnapshot plan;
  // The event lies on 3 March alone, so the cases that ask for another Monday expect no event
  // whatever their term is.
  plan.events = {event("E", "2025-03-03", "18:00", "19:00")};
  const struct {
    Term term;
    Date date;
    std::vector<std::string> expected;
  } cases[] = {
      {Term{"2025-03-04", std::nullopt}, localTime(2025, 3, 3), {"event-e"}},  // before the start: the event only
      {Term{"2025-03-03", std::nullopt}, localTime(2025, 3, 3), {"mon", "event-e"}},
      {Term{std::nullopt, "2025-03-03"}, localTime(2025, 3, 3), {"mon", "event-e"}},  // the last day still counts
      {Term{std::nullopt, "2025-03-09"}, monday, {}},
      {Term{}, localTime(2030, 1, 7), {"mon"}},
      {Term{"2025-03-20", "2025-03-01"}, monday, {}},  // ends before it starts: no day has classes
  };
  for (const auto& [term, date, expected] : cases) {
    plan.term = term;
    // The streamed text prints the term of the failing case, with "-" for an open end, since the
    // rows of the table have no names.
    EXPECT_EQ(ids(expandOccurrences(date, classes, plan)), expected)
        << term.start.value_or("-") << " " << term.end.value_or("-");
  }
}

// A day off is decided before the override is looked at: even "attending" cannot bring the class
// back, and a modified time is not applied.
TEST(ExpandOccurrences, DayOffSkipsEveryClassWhateverItsOverride) {
  std::vector<ClassItem> classes;
  // Each kind doubles as the id of its class. "none" gets no override below and stands for the
  // plain class.
  for (const char* kind : {"attending", "cancelled", "modified", "none"})
    classes.push_back(weeklyClass(kind, 0, "09:00", "10:00"));
  PlanSnapshot plan;
  // Both ranges contain 10 March, the last day of the first and the single day of the second. The
  // reason takes its label from the first range in stored order, here "Spring break".
  plan.ranges = {{"r1", "2025-03-08", "2025-03-10", "Spring break"}, {"r2", "2025-03-10", "2025-03-10", "Other"}};
  plan.overrides = {change("attending", "2025-03-10", "attending"), change("cancelled", "2025-03-10", "cancelled"),
                    change("modified", "2025-03-10", "modified")};
  // Gives the modification a real effect to suppress. If it leaked through, the item would start
  // at 11:00 and differ from its base.
  plan.overrides[2].start = "11:00";
  for (const Occurrence& occurrence : expandOccurrences(monday, classes, plan)) {
    EXPECT_TRUE(occurrence.skipped) << occurrence.item.id;
    EXPECT_EQ(occurrence.reason, SkipReason::dayOff("Spring break")) << occurrence.item.id;
    EXPECT_FALSE(occurrence.modified) << occurrence.item.id;
    EXPECT_EQ(occurrence.item, *occurrence.base) << occurrence.item.id;
  }
}

// Without an override, `skipByDefault` decides whether the class is skipped. With one, the kind
// decides: "skipped" and "cancelled" skip the class, "attending" restores it, and another kind,
// even an unknown one such as "moved", counts as a modification.
TEST(ExpandOccurrences, AppliesTheOverrideOfTheDay) {
  // The class ids are upper case and the overrides use "opt-1", "reg-1" or "Reg-1", so these rows
  // also need the id match to ignore case.
  ClassItem optional = weeklyClass("OPT-1", 0, "09:00", "10:00");
  optional.skipByDefault = true;
  const ClassItem regular = weeklyClass("REG-1", 0, "11:00", "12:00");

  const struct {
    const char* name;
    ClassItem item;
    std::optional<ClassOverride> dayChange;
    bool skipped;
    std::optional<SkipReason> reason;
    bool modified;
  } cases[] = {
      {"optional, no override", optional, std::nullopt, true, SkipReason::optional(), false},
      {"optional, attending", optional, change("opt-1", "2025-03-10", "attending"), false, std::nullopt, false},
      {"optional, modified", optional, change("opt-1", "2025-03-10", "modified"), false, std::nullopt, true},
      {"regular, no override", regular, std::nullopt, false, std::nullopt, false},
      {"regular, attending", regular, change("reg-1", "2025-03-10", "attending"), false, std::nullopt, false},
      {"regular, skipped", regular, change("Reg-1", "2025-03-10", "skipped"), true, SkipReason::skipped(), false},
      {"regular, cancelled", regular, change("reg-1", "2025-03-10", "cancelled"), true, SkipReason::cancelled(), false},
      {"regular, unknown kind", regular, change("reg-1", "2025-03-10", "moved"), false, std::nullopt, true},
      {"regular, another day", regular, change("reg-1", "2025-03-11", "cancelled"), false, std::nullopt, false},
  };
  for (const auto& [name, item, dayChange, skipped, reason, modified] : cases) {
    PlanSnapshot plan;
    if (dayChange) plan.overrides = {*dayChange};
    const std::vector<Occurrence> occurrences = expandOccurrences(monday, {item}, plan);
    ASSERT_EQ(occurrences.size(), 1u) << name;
    EXPECT_EQ(occurrences[0].skipped, skipped) << name;
    EXPECT_EQ(occurrences[0].reason, reason) << name;
    EXPECT_EQ(occurrences[0].modified, modified) << name;
    // `base` has to equal the stored class whatever the override did, so that a caller can still
    // compare the changed item with the timetable.
    EXPECT_EQ(occurrences[0].base, item) << name;
  }
}

// A field the override leaves empty keeps the value of the class. With only a room given, the
// times stay 09:00 to 10:00; after start and end are added, the three changes apply together.
TEST(ExpandOccurrences, ModificationReplacesOnlyTheGivenTimesAndRoom) {
  const ClassItem item = weeklyClass("c", 0, "09:00", "10:00");
  PlanSnapshot plan;
  plan.overrides = {change("c", "2025-03-10", "modified")};
  plan.overrides[0].room = "Aula";

  // `at(0)` throws on an empty result, which fails the test instead of reading past the end of the
  // vector.
  const Occurrence roomOnly = expandOccurrences(monday, {item}, plan).at(0);
  ClassItem expected = item;
  expected.room = "Aula";
  EXPECT_EQ(roomOnly.item, expected);
  EXPECT_EQ(roomOnly.base, item);

  plan.overrides[0].start = "13:00";
  plan.overrides[0].end = "14:15";
  expected.start = "13:00";
  expected.end = "14:15";
  EXPECT_EQ(expandOccurrences(monday, {item}, plan).at(0).item, expected);
}

// "C" and "c" name the same class here, so two overrides compete for one day. The earlier one in
// the list applies and the class is cancelled, not attended.
TEST(ExpandOccurrences, TheFirstMatchingOverrideWins) {
  PlanSnapshot plan;
  plan.overrides = {change("C", "2025-03-10", "cancelled"), change("c", "2025-03-10", "attending")};
  EXPECT_EQ(expandOccurrences(monday, {weeklyClass("c", 0, "09:00", "10:00")}, plan).at(0).reason,
            SkipReason::cancelled());
}

// An event is turned into a `ClassItem` so that callers can handle both kinds alike. `expected`
// leaves the teacher and the span at their defaults, which an event of one day must also do.
TEST(ExpandOccurrences, MakesAnItemForAOneDayEvent) {
  PlanSnapshot plan;
  plan.events = {event("EvT-9", "2025-03-10", "18:00", "19:30")};
  const std::vector<Occurrence> occurrences = expandOccurrences(monday, {}, plan);
  ASSERT_EQ(occurrences.size(), 1u);

  ClassItem expected;
  expected.id = "event-evt-9";
  expected.subject = "Trip";
  expected.day = 0;
  expected.start = "18:00";
  expected.end = "19:30";
  expected.room = "Station";
  expected.type = "Event";
  expected.color = SubjectColor::rose;
  expected.customHex = "#112233";
  expected.notes = "Pack";
  expected.reminderLeads = std::vector<std::int64_t>{60};
  // The item id is lower-cased to "event-evt-9", while the separate event id keeps the stored
  // spelling "EvT-9". That matters because the store finds events by exact id. `base` is empty
  // because no weekly class lies behind the item.
  const Occurrence wanted{expected, monday, false, std::nullopt, false, std::nullopt, "EvT-9", EventSegment::whole};
  EXPECT_EQ(occurrences[0], wanted);
  EXPECT_EQ(occurrences[0].id(), "event-evt-9|2025-03-10");
  EXPECT_TRUE(expandOccurrences(tuesday, {}, plan).empty());
}

// A multi-day event gives one occurrence for each day it touches, cut at the day's edges. From 10
// March 18:00 to 12 March 10:00 this makes 18:00 to 23:59, then 00:00 to 23:59, then 00:00 to
// 10:00.
TEST(ExpandOccurrences, SplitsAMultiDayEventIntoSegments) {
  PlanSnapshot plan;
  plan.events = {event("E", "2025-03-10", "18:00", "10:00", "2025-03-12")};
  const struct {
    Date date;
    int weekday;
    const char* start;
    const char* end;
    EventSegment segment;
  } days[] = {{monday, 0, "18:00", "23:59", EventSegment::first},
              {tuesday, 1, "00:00", "23:59", EventSegment::middle},
              {wednesday, 2, "00:00", "10:00", EventSegment::last}};
  for (const auto& [date, weekday, start, end, segment] : days) {
    const std::vector<Occurrence> occurrences = expandOccurrences(date, {}, plan);
    ASSERT_EQ(occurrences.size(), 1u);
    const ClassItem& item = occurrences[0].item;
    EXPECT_EQ(item.day, weekday);
    EXPECT_EQ(item.start, start);
    EXPECT_EQ(item.end, end);
    EXPECT_EQ(occurrences[0].segment, segment);
    // The span repeats the real end of the event on each day, because the item's own end time is
    // only that of the segment. The middle day ends at 23:59 but still carries 2025-03-12 and
    // 10:00.
    EXPECT_EQ(item.span, (EventSpan{segment, "2025-03-12", "10:00"}));
  }
  // The days just after and just before the event give nothing, which pins both borders of the
  // range.
  EXPECT_TRUE(expandOccurrences(localTime(2025, 3, 13), {}, plan).empty());
  EXPECT_TRUE(expandOccurrences(localTime(2025, 3, 9), {}, plan).empty());
}

// An end date of 8 March for an event on 10 March is ignored rather than read as a backwards
// range, so the event appears on its own date only and carries no span.
TEST(ExpandOccurrences, AnEndDateBeforeTheDateMakesAOneDayEvent) {
  PlanSnapshot plan;
  plan.events = {event("E", "2025-03-10", "18:00", "19:00", "2025-03-08")};
  const std::vector<Occurrence> occurrences = expandOccurrences(monday, {}, plan);
  ASSERT_EQ(occurrences.size(), 1u);
  EXPECT_EQ(occurrences[0].segment, EventSegment::whole);
  EXPECT_EQ(occurrences[0].item.start, "18:00");
  EXPECT_EQ(occurrences[0].item.span, std::nullopt);
  EXPECT_TRUE(expandOccurrences(localTime(2025, 3, 8), {}, plan).empty());
}

// Status values are compared with exact case. "Cancelled" with a capital is not recognised, and
// the event counts as planned.
TEST(ExpandOccurrences, EventStatusDecidesWhetherItIsSkipped) {
  const struct {
    const char* status;
    bool skipped;
    std::optional<SkipReason> reason;
  } cases[] = {{"planned", false, std::nullopt},
               {"skipped", true, SkipReason::skipped()},
               {"cancelled", true, SkipReason::cancelled()},
               {"Cancelled", false, std::nullopt}};
  for (const auto& [status, skipped, reason] : cases) {
    PlanSnapshot plan;
    plan.events = {event("E", "2025-03-10", "18:00", "19:00")};
    plan.events[0].status = status;
    const Occurrence occurrence = expandOccurrences(monday, {}, plan).at(0);
    EXPECT_EQ(occurrence.skipped, skipped) << status;
    EXPECT_EQ(occurrence.reason, reason) << status;
  }
}

// Start times are compared as minutes, not as text: "9:00" and "09:00" are both minute 540 and
// tie, whereas a text comparison would put "9:00" after "14:00". On a tie the input order holds,
// so "a" stays before "b" and both come before the event at nine.
TEST(ExpandOccurrences, SortsByStartKeepingClassesBeforeEventsOnTies) {
  const std::vector<ClassItem> classes = {weeklyClass("late", 0, "14:00", "15:00"),
                                          weeklyClass("a", 0, "9:00", "10:00"), weeklyClass("b", 0, "09:00", "09:30"),
                                          weeklyClass("midnight", 0, "00:00", "01:00")};
  PlanSnapshot plan;
  plan.events = {event("nine", "2025-03-10", "09:00", "10:00"),
                 event("trip", "2025-03-09", "18:00", "12:00", "2025-03-11"),
                 event("early", "2025-03-10", "08:00", "08:30")};
  EXPECT_EQ(ids(expandOccurrences(monday, classes, plan)),
            (std::vector<std::string>{"midnight", "event-trip", "event-early", "a", "b", "event-nine", "late"}));
}

// Weekday and day key must come from the local calendar, not from a count of 24-hour days, which
// would drift on days of 23 or 25 hours.
TEST(ExpandOccurrences, FindsTheLocalDayAcrossDaylightSavingChanges) {
  const std::vector<ClassItem> classes = {weeklyClass("sun", 6, "09:00", "10:00"),
                                          weeklyClass("mon", 0, "09:00", "10:00")};
  PlanSnapshot plan;
  plan.overrides = {change("mon", "2025-03-31", "cancelled")};
  // Sunday 30 March 2025 is 23 hours long in Berlin; both its ends still belong to it.
  EXPECT_EQ(ids(expandOccurrences(localTime(2025, 3, 30, 0, 0), classes, plan)), std::vector<std::string>{"sun"});
  EXPECT_EQ(ids(expandOccurrences(localTime(2025, 3, 30, 23, 59), classes, plan)), std::vector<std::string>{"sun"});
  // In Berlin summer time, 00:15 on 31 March is still 22:15 UTC on 30 March. A day key made in UTC
  // would miss both the Monday class and its cancellation.
  const std::vector<Occurrence> afterTheChange = expandOccurrences(localTime(2025, 3, 31, 0, 15), classes, plan);
  ASSERT_EQ(ids(afterTheChange), std::vector<std::string>{"mon"});
  EXPECT_EQ(afterTheChange[0].reason, SkipReason::cancelled());
  // Sunday 26 October 2025 is 25 hours long; 02:30 happens twice and is Sunday both times.
  const Date firstHalfPastTwo = Date::fromUnixSeconds(1761438600);
  EXPECT_EQ(ids(expandOccurrences(firstHalfPastTwo, classes, plan)), std::vector<std::string>{"sun"});
  // One hour of elapsed time later the wall clock again reads 02:30, now in winter time.
  EXPECT_EQ(ids(expandOccurrences(firstHalfPastTwo + 3600, classes, plan)), std::vector<std::string>{"sun"});
  EXPECT_EQ(ids(expandOccurrences(localTime(2025, 10, 26, 23, 59), classes, plan)), std::vector<std::string>{"sun"});
}

// The occurrence keeps the time of day it was asked with, here 21:07, for classes and events
// alike. A caller that compares dates of occurrences must therefore compare days, not instants.
TEST(ExpandOccurrences, CopiesTheAskedDateUnchanged) {
  const Date evening = localTime(2025, 3, 10, 21, 7);
  PlanSnapshot plan;
  plan.events = {event("E", "2025-03-10", "18:00", "19:00")};
  for (const Occurrence& occurrence : expandOccurrences(evening, {weeklyClass("c", 0, "09:00", "10:00")}, plan))
    EXPECT_EQ(occurrence.date, evening);
}

// The two values differ in nothing but the segment. Their ids are equal too, since an id is made
// from the item id and the day, so equal ids do not mean equal occurrences.
TEST(Occurrence, EqualityCoversTheSegment) {
  Occurrence first{weeklyClass("ABC", 0, "09:00", "10:00"),
                   monday,
                   false,
                   std::nullopt,
                   false,
                   std::nullopt,
                   std::nullopt,
                   EventSegment::whole};
  Occurrence second = first;
  EXPECT_EQ(first, second);
  EXPECT_EQ(first.id(), "abc|2025-03-10");
  second.segment = EventSegment::middle;
  EXPECT_NE(first, second);
}

}  // namespace
}  // namespace quorvel
