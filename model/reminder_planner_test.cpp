/*
 * Pins down which reminders are planned for classes, meetups and exams, when they fire and what
 * they say. Small builders give an ordinary input, and a test then changes just the fields it is
 * about before it calls the planner. Class planning is handed the current moment, because it looks
 * only a limited time ahead; meetups and exams are planned without one. Expected moments are
 * Berlin clock times built through the same calendar the planner is given, so daylight saving
 * changes count on both sides. The tests share nothing that changes, so they can run in any order.
 */
#include "model/reminder_planner.h"

#include <gtest/gtest.h>

#include "model/day_key.h"

namespace quorvel {
namespace {

// Goes through the calendar so that the result is a wall clock time in its zone. The optional is
// dereferenced unchecked, so the arguments must name a date that exists.
Date localTime(int year, int month, int day, int hour = 0, int minute = 0) {
  return *Calendar::current().date(year, month, day, hour, minute);
}

// The day counts from Monday as 0, so 1 is Tuesday. Leaving leads out makes the class follow the
// default leads, whereas an empty list is a choice of its own and means no reminder. The fixed end
// lies after the starts used in this file.
ClassItem weeklyClass(std::string id, std::string subject, int day, std::string start, std::string room = "",
                      std::optional<std::vector<std::int64_t>> leads = std::nullopt) {
  ClassItem item;
  item.id = std::move(id);
  item.subject = std::move(subject);
  item.day = day;
  item.start = std::move(start);
  item.end = "23:59";
  item.room = std::move(room);
  item.reminderLeads = std::move(leads);
  return item;
}

// A plan whose term is the one day, so a weekly class takes place on it alone.
PlanSnapshot onlyOn(const std::string& dayKey) {
  PlanSnapshot plan;
  // Both ends of a term belong to it, so the same key twice leaves exactly that day.
  plan.term = Term{dayKey, dayKey};
  return plan;
}

// The default leads are left as the settings type sets them. Tests that expect an id ending in
// ".10" therefore rely on a built-in lead of ten minutes.
ReminderPlanSettings bothOn() {
  ReminderPlanSettings settings;
  settings.classesOn = true;
  settings.eventsOn = true;
  return settings;
}

// Keeps the planner's order, so comparing the result checks the order as well as the ids.
std::vector<std::string> ids(const std::vector<PlannedReminder>& reminders) {
  std::vector<std::string> list;
  for (const PlannedReminder& reminder : reminders) list.push_back(reminder.id);
  return list;
}

// Monday 14 December 2026, 10:00 in Berlin; Tuesday (weekday 1) is 2026-12-15.
const Date plannedMonday = localTime(2026, 12, 14, 10, 0);

TEST(PlanClassReminders, PlansTheDefaultLeadOfAClass) {
  const auto planned = planClassReminders({weeklyClass("AB12", "Physics", 1, "09:00", "B12")}, onlyOn("2026-12-15"),
                                          bothOn(), plannedMonday, Calendar::current());
  // The id joins the class id in lower case, the day and the lead in minutes, which keeps each
  // week and each lead of a class apart. Ten minutes before 09:00 gives 08:50. The last field
  // stays empty for a class; meetups and exams carry their own id there.
  const std::vector<PlannedReminder> expected = {{"quorvel.reminder.class.ab12|2026-12-15.10",
                                                  PlannedReminder::Kind::classStart, localTime(2026, 12, 15, 8, 50),
                                                  "Physics", "Starts at 09:00 \u00B7 B12", std::nullopt}};
  EXPECT_EQ(planned, expected);
}

TEST(PlanClassReminders, UsesTheClassesOwnLeadsLargestFirst) {
  const auto planned =
      planClassReminders({weeklyClass("AB12", "Physics", 1, "09:00", "B12", std::vector<std::int64_t>{10, 1440})},
                         onlyOn("2026-12-15"), bothOn(), plannedMonday, Calendar::current());
  ASSERT_EQ(planned.size(), 2u);
  EXPECT_EQ(planned[0].id, "quorvel.reminder.class.ab12|2026-12-15.1440");
  // 1440 minutes before Tuesday 09:00 is Monday 09:00, an hour before the planning moment. It is
  // planned nevertheless, and it comes first although the leads were given as 10, 1440.
  EXPECT_EQ(planned[0].fire, localTime(2026, 12, 14, 9, 0));
  EXPECT_EQ(planned[0].body, "Tomorrow at 09:00 \u00B7 B12");
  EXPECT_EQ(planned[1].fire, localTime(2026, 12, 15, 8, 50));
  EXPECT_EQ(planned[1].body, "Starts at 09:00 \u00B7 B12");
}

// A lead of 720 minutes is exactly half a day and already names the day, where a short lead says
// "Starts at". The day is named as seen from the moment of firing, not of planning: the 720 lead
// fires on Tuesday at 11:00 and says "Today", though it is planned on Sunday.
TEST(PlanClassReminders, NamesTheDayFromHalfADayAhead) {
  const auto planned =
      planClassReminders({weeklyClass("late", "Astronomy", 1, "23:00", "", std::vector<std::int64_t>{720, 2880})},
                         onlyOn("2026-12-15"), bothOn(), localTime(2026, 12, 13, 8, 0), Calendar::current());
  ASSERT_EQ(planned.size(), 2u);
  EXPECT_EQ(planned[0].fire, localTime(2026, 12, 13, 23, 0));
  EXPECT_EQ(planned[0].body, "Tue, Dec 15 at 23:00");
  EXPECT_EQ(planned[1].fire, localTime(2026, 12, 15, 11, 0));
  EXPECT_EQ(planned[1].body, "Today at 23:00");
}

// The empty list overrides the default lead even with the class switch on, so it must not be
// treated like a class without leads of its own.
TEST(PlanClassReminders, AnEmptyOwnLeadListMeansNoReminder) {
  EXPECT_TRUE(planClassReminders({weeklyClass("a", "Physics", 1, "09:00", "", std::vector<std::int64_t>{})},
                                 onlyOn("2026-12-15"), bothOn(), plannedMonday, Calendar::current())
                  .empty());
}

// Three things are left out here: a class skipped by an override, a class without a subject, and
// the second and third day of the trip. The trip begins at 18:00 on the 15th and ends at 10:00 on
// the 17th, so its end is the earlier clock time; only its first day gets a reminder. Event ids
// get the prefix "event-" and lower case, hence "event-trip".
TEST(PlanClassReminders, SkipsWhatDoesNotTakePlaceAndLaterDaysOfLongEvents) {
  PlanSnapshot plan = onlyOn("2026-12-15");
  plan.overrides.push_back({"o1", "skipped-class", "2026-12-15", "skipped", {}, {}, {}});
  CalendarEvent trip;
  trip.id = "Trip";
  trip.title = "Field trip";
  trip.date = "2026-12-15";
  trip.endDate = "2026-12-17";
  trip.start = "18:00";
  trip.end = "10:00";
  plan.events.push_back(trip);
  const std::vector<ClassItem> classes = {weeklyClass("skipped-class", "Chemistry", 1, "09:00"),
                                          weeklyClass("untitled", "", 1, "10:00")};
  EXPECT_EQ(ids(planClassReminders(classes, plan, bothOn(), plannedMonday, Calendar::current())),
            std::vector<std::string>{"quorvel.reminder.event.event-trip|2026-12-15.10"});
}

// The class would take place on that same Tuesday, so only its switch keeps it out. The talk has
// no leads of its own and takes the 30 minutes from the event defaults, not the class ones.
TEST(PlanClassReminders, FollowsTheSwitchesAndTheEventDefaults) {
  PlanSnapshot plan = onlyOn("2026-12-15");
  CalendarEvent talk;
  talk.id = "talk";
  talk.title = "Talk";
  talk.date = "2026-12-15";
  talk.start = "12:00";
  talk.end = "13:00";
  plan.events.push_back(talk);
  ReminderPlanSettings settings = bothOn();
  settings.classesOn = false;
  settings.defaults.events = {30};
  const auto planned =
      planClassReminders({weeklyClass("c", "Physics", 1, "09:00")}, plan, settings, plannedMonday, Calendar::current());
  EXPECT_EQ(ids(planned), std::vector<std::string>{"quorvel.reminder.event.event-talk|2026-12-15.30"});
  settings.eventsOn = false;
  EXPECT_TRUE(
      planClassReminders({weeklyClass("c", "Physics", 1, "09:00")}, plan, settings, plannedMonday, Calendar::current())
          .empty());
}

// The limit applies to the moment of firing, not to the day of the class. A class 27 days ahead
// with a lead of 10079 minutes, one minute short of seven days, fires on day 20 at 09:01 and is
// kept, while one on day 21 without a lead is not. The planner thus has to look at classes beyond
// the three weeks, by as much as the longest lead.
TEST(PlanClassReminders, KeepsOnlyWhatFiresWithinThreeWeeks) {
  const Calendar calendar = Calendar::current();
  const Date today = localTime(2026, 12, 14);
  const struct {
    int daysAhead;
    int lead;
    bool planned;
  } cases[] = {
      {20, 0, true},
      {21, 0, false},
      {27, 10079, true},  // fires at 09:01 on day 20
      {0, 0, true},
  };
  for (const auto& [daysAhead, lead, planned] : cases) {
    const Date day = calendar.addingDays(daysAhead, today);
    // Turns the calendar's weekday, where Sunday is 1, into the timetable's, where Monday is 0:
    // Monday gives (2 + 5) % 7 = 0 and Sunday gives (1 + 5) % 7 = 6.
    const ClassItem item =
        weeklyClass("c", "Physics", (calendar.weekday(day) + 5) % 7, "09:00", "", std::vector<std::int64_t>{lead});
    const auto reminders =
        planClassReminders({item}, onlyOn(dayFormatter().format(day)), bothOn(), today + 3600, calendar);
    EXPECT_EQ(reminders.size(), planned ? 1u : 0u) << daysAhead;
  }
}

// Planning at noon still returns the reminder for 08:50, so a caller has to expect moments that
// lie before the one it passed in.
TEST(PlanClassReminders, KeepsRemindersWhoseTimeHasPassed) {
  const auto planned = planClassReminders({weeklyClass("c", "Physics", 1, "09:00")}, onlyOn("2026-12-15"), bothOn(),
                                          localTime(2026, 12, 15, 12, 0), Calendar::current());
  ASSERT_EQ(planned.size(), 1u);
  EXPECT_EQ(planned[0].fire, localTime(2026, 12, 15, 8, 50));
}

TEST(PlanClassReminders, KeepsTheLocalClockTimeAcrossDaylightSavingChanges) {
  // Weekly Monday classes around the last Sundays of March and October 2026.
  const struct {
    Date now;
    // The Mondays of 23 and 30 March enclose a day of 23 hours, those of 19 and 26 October one of
    // 25. The gap is therefore 601200 or 608400 seconds instead of 604800.
    double week;
  } cases[] = {{localTime(2026, 3, 23), 7 * 86400.0 - 3600}, {localTime(2026, 10, 19), 7 * 86400.0 + 3600}};
  const Calendar calendar = Calendar::current();
  for (const auto& [now, week] : cases) {
    // A plan without a term does not limit the class, so it comes back every Monday.
    const auto planned =
        planClassReminders({weeklyClass("c", "Physics", 0, "09:00")}, PlanSnapshot{}, bothOn(), now, calendar);
    ASSERT_GE(planned.size(), 2u);
    // Plain seconds are enough here, since the clock change comes only on the following Sunday.
    // The second reminder is read back as clock time instead.
    EXPECT_EQ(planned[0].fire, now + (8 * 60 + 50) * 60);
    EXPECT_EQ(planned[1].fire - planned[0].fire, week);
    const DateComponents wall = calendar.components(planned[1].fire);
    EXPECT_EQ(std::pair(wall.hour, wall.minute), std::pair(8, 50));
  }
}

// Has no leads of its own and is not marked as the user's own meetup, so the default leads apply
// and the text names the organiser.
PlannerMeetup libraryMeetup() {
  PlannerMeetup meetup;
  meetup.id = "m-1";
  meetup.place = "Library";
  meetup.start = localTime(2026, 12, 15, 18, 0);
  meetup.end = localTime(2026, 12, 15, 19, 30);
  meetup.organizerFirstName = "Daz";
  return meetup;
}

TEST(PlanMeetupReminders, PlansTheDefaultLeadWithTheOrganiser) {
  // A meetup takes place once, so its id needs no day, just the meetup id and the lead.
  const std::vector<PlannedReminder> expected = {{"quorvel.reminder.meetup.m-1.10", PlannedReminder::Kind::meetup,
                                                  localTime(2026, 12, 15, 17, 50), "Library",
                                                  "Meetup at 18:00\u201319:30 \u00B7 with Daz", "m-1"}};
  EXPECT_EQ(planMeetupReminders({libraryMeetup()}, {10}, Calendar::current()), expected);
}

// Only the first letter of the day label is lowered, since it now stands mid-sentence: "Tue, Dec
// 15" becomes "tue, Dec 15" and the month keeps its capital. Without a place, the title falls back
// to "Meetup".
TEST(PlanMeetupReminders, NamesTheDayInLowerCaseForLongLeads) {
  PlannerMeetup meetup = libraryMeetup();
  meetup.place = "";
  meetup.leads = std::vector<std::int64_t>{1440, 2880};
  auto planned = planMeetupReminders({meetup}, {10}, Calendar::current());
  ASSERT_EQ(planned.size(), 2u);
  EXPECT_EQ(planned[0].body, "Meetup tue, Dec 15 at 18:00\u201319:30 \u00B7 with Daz");
  EXPECT_EQ(planned[1].title, "Meetup");
  EXPECT_EQ(planned[1].body, "Meetup tomorrow at 18:00\u201319:30 \u00B7 with Daz");
  EXPECT_EQ(planned[1].id, "quorvel.reminder.meetup.m-1.1440");

  // On the user's own meetup the organiser is dropped together with the separating dot.
  meetup.isMine = true;
  planned = planMeetupReminders({meetup}, {10}, Calendar::current());
  EXPECT_EQ(planned[1].body, "Meetup tomorrow at 18:00\u201319:30");
}

// No lead can come about in two ways: no own leads and empty defaults, or an empty own list, which
// wins over the default of 10.
TEST(PlanMeetupReminders, PlansNothingWithoutLeads) {
  PlannerMeetup meetup = libraryMeetup();
  EXPECT_TRUE(planMeetupReminders({meetup}, {}, Calendar::current()).empty());
  meetup.leads = std::vector<std::int64_t>{};
  EXPECT_TRUE(planMeetupReminders({meetup}, {10}, Calendar::current()).empty());
}

// A dated exam with a start and no grade, which is what an exam needs for reminders counted from
// its start. Its id keeps its capital letter in the reminder ids, unlike a class id.
Exam midterm() {
  Exam exam;
  exam.id = "E1";
  exam.subject = "Physics";
  exam.type = "Midterm";
  exam.room = "A1";
  exam.date = "2026-12-15";
  exam.start = "09:00";
  return exam;
}

TEST(PlanExamReminders, PlansEachLeadBeforeTheStart) {
  const std::vector<PlannedReminder> expected = {
      {"quorvel.reminder.exam.E1.1440", PlannedReminder::Kind::examDay, localTime(2026, 12, 14, 9, 0),
       "Midterm \u00B7 Physics", "Tomorrow at 09:00 \u00B7 A1", "E1"},
      {"quorvel.reminder.exam.E1.60", PlannedReminder::Kind::examHour, localTime(2026, 12, 15, 8, 0),
       "Midterm \u00B7 Physics", "In 1 hour, at 09:00 \u00B7 A1", "E1"},
  };
  EXPECT_EQ(planExamReminders({midterm()}, {1440, 60}, Calendar::current()), expected);

  Exam atStart = midterm();
  // The exam's own list replaces both defaults, so one reminder is left, at the start itself. An
  // empty room leaves no dot behind.
  atStart.reminderLeads = std::vector<std::int64_t>{0};
  atStart.room = "";
  const auto planned = planExamReminders({atStart}, {1440, 60}, Calendar::current());
  ASSERT_EQ(planned.size(), 1u);
  EXPECT_EQ(planned[0].body, "Starts now, at 09:00");
  EXPECT_EQ(planned[0].fire, localTime(2026, 12, 15, 9, 0));
}

// Without a start there is nothing to count a lead from, so two fixed moments are used: 18:00 the
// evening before and 07:30 that morning. Their ids hold no lead. The defaults have no say, even
// when empty; only an empty list on the exam itself silences both.
TEST(PlanExamReminders, RemindsTheEveningBeforeAndThatMorningWithoutAStartTime) {
  Exam exam = midterm();
  exam.start.reset();
  const std::vector<PlannedReminder> expected = {
      {"quorvel.reminder.exam-day.E1", PlannedReminder::Kind::examDay, localTime(2026, 12, 14, 18, 0),
       "Midterm \u00B7 Physics", "Tomorrow \u00B7 A1", "E1"},
      {"quorvel.reminder.exam-hour.E1", PlannedReminder::Kind::examHour, localTime(2026, 12, 15, 7, 30),
       "Midterm \u00B7 Physics", "Today \u00B7 A1", "E1"},
  };
  EXPECT_EQ(planExamReminders({exam}, {1440, 60}, Calendar::current()), expected);
  EXPECT_EQ(planExamReminders({exam}, {}, Calendar::current()), expected);
  exam.reminderLeads = std::vector<std::int64_t>{};
  EXPECT_TRUE(planExamReminders({exam}, {1440, 60}, Calendar::current()).empty());
}

TEST(PlanExamReminders, SkipsPendingGradedAndUndatedExams) {
  Exam pending = midterm();
  pending.status = Exam::Status::pending;
  Exam graded = midterm();
  graded.grade = "1,7";
  Exam undated = midterm();
  // Not in the year-month-day form of a day key, so the exam counts as having no date.
  undated.date = "15.12.2026";
  EXPECT_TRUE(planExamReminders({pending, graded, undated}, {60}, Calendar::current()).empty());

  Exam blankGrade = midterm();
  // A grade of nothing but white space counts as no grade, so the exam is still planned.
  blankGrade.grade = " \n";
  EXPECT_EQ(planExamReminders({blankGrade}, {60}, Calendar::current()).size(), 1u);
}

// An empty start is not the same as a missing one. It counts as 00:00, so the lead of 60 minutes
// fires at 23:00 on the day before, rather than at the fixed 18:00 and 07:30.
TEST(PlanExamReminders, TitlesAnUntypedExamAndCountsAnEmptyStartFromMidnight) {
  Exam exam = midterm();
  exam.type = "";
  exam.start = "";
  const auto planned = planExamReminders({exam}, {60}, Calendar::current());
  ASSERT_EQ(planned.size(), 1u);
  EXPECT_EQ(planned[0].title, "Exam \u00B7 Physics");
  EXPECT_EQ(planned[0].fire, localTime(2026, 12, 14, 23, 0));
  EXPECT_EQ(planned[0].body, "In 1 hour, at 00:00 \u00B7 A1");
}

// The clocks go forward on the morning of 29 March, so adding 18 hours to that midnight would give
// 19:00. The evening has to be set as a clock time. From there to 07:30 no change intervenes,
// which leaves the plain 13.5 hours.
TEST(PlanExamReminders, KeepsTheEveningTimeOnTheDayOfADaylightSavingChange) {
  Exam exam = midterm();
  exam.date = "2026-03-30";
  exam.start.reset();
  const auto planned = planExamReminders({exam}, {}, Calendar::current());
  ASSERT_EQ(planned.size(), 2u);
  EXPECT_EQ(planned[0].fire, localTime(2026, 3, 29, 18, 0));
  EXPECT_EQ(planned[1].fire - planned[0].fire, 13.5 * 3600);
}

// These texts also appear as the part of a reminder id after "quorvel.reminder.", except that exam
// reminders counted from a start use plain "exam".
TEST(PlannedReminderKind, HasItsTextValues) {
  EXPECT_EQ(rawValue(PlannedReminder::Kind::classStart), "class");
  EXPECT_EQ(rawValue(PlannedReminder::Kind::meetup), "meetup");
  EXPECT_EQ(rawValue(PlannedReminder::Kind::examDay), "exam-day");
  EXPECT_EQ(rawValue(PlannedReminder::Kind::examHour), "exam-hour");
}

}  // namespace
}  // namespace quorvel
