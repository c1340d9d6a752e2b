/*
 * Checks the Week widget around the week of Monday 10 March 2025: when it turns to next week, what
 * it counts, how the grid is framed and which texts each family draws. The helpers build a date, a
 * class and a view from plain values, so a case is stated as a moment plus its data. Most tests
 * walk a table of cases and print the case's name on failure. The last one draws the body and
 * looks for its texts, while the others call the methods directly.
 */
#include "widgets/planning/week_widget_view.h"

#include <gtest/gtest.h>

#include "platform/time/calendar.h"
#include "platform/ui/testing/view_tester.h"
#include "widgets/kit/kit_test_fixture.h"
#include "widgets/planning/planning_days.h"
#include "widgets/planning/week_grid.h"

namespace quorvel {
namespace {

// The week of Monday 10 March 2025.
Date weekDateAt(int day, int hour, int minute) { return *Calendar::current().date(2025, 3, day, hour, minute, 0); }

// Weekday 0 is Monday. The id joins subject, weekday and start, as in "Maths009:00", so two
// classes that agree in all three would share an id. Members are initialised in the order written,
// so the id is built before `subject` and `start` are moved from; it has to stay first.
ClassItem weekClass(int weekday, std::string start, std::string end, std::string subject = "Maths") {
  return {.id = subject + std::to_string(weekday) + start,
          .subject = std::move(subject),
          .day = weekday,
          .start = std::move(start),
          .end = std::move(end)};
}

// Family and configuration keep their defaults; a test that needs others sets them on the result.
WeekWidgetView weekViewAt(Date date, QuorData data) {
  return {.entry = QuorEntry::at(date, std::make_shared<const QuorData>(std::move(data)))};
}

class WeekWidgetViewTest : public WidgetKitTest {};

// The Monday class is in every case so that the timetable is never empty, yet it is past by
// Thursday and cannot hold the week back itself.
TEST_F(WeekWidgetViewTest, AutomaticTurnsToNextWeekOnFridayEveningOnceTheClassesAreOver) {
  const ClassItem monday = weekClass(0, "09:00", "10:00");
  struct Case {
    const char* name;
    int day, hour, minute;
    std::vector<ClassItem> classes;
    bool next;
  };
  // Day 14 is the Friday. The first two cases sit on either side of 18:00, minute 1080; the
  // evening class shows that a lesson under way outweighs the hour, and the Thursday case that an
  // idle evening earlier in the week changes nothing.
  const std::vector<Case> cases{
      {"Friday 17:59, nothing left", 14, 17, 59, {monday}, false},
      {"Friday 18:00, nothing left", 14, 18, 0, {monday}, true},
      {"Friday 20:00, an evening class", 14, 20, 0, {monday, weekClass(4, "19:00", "21:00")}, false},
      {"Friday, a class ended a minute ago", 14, 21, 1, {monday, weekClass(4, "19:00", "21:00")}, true},
      {"Saturday, a class on Sunday", 15, 10, 0, {monday, weekClass(6, "09:00", "10:00")}, false},
      {"Saturday, nothing left", 15, 10, 0, {monday}, true},
      {"Thursday evening, nothing left", 13, 22, 0, {monday}, false},
  };
  for (const Case& each : cases)
    EXPECT_EQ(weekViewAt(weekDateAt(each.day, each.hour, each.minute), {.classes = each.classes})
                  .showsNextWeek(WWeekChoice::automatic),
              each.next)
        << each.name;
  // On a Wednesday morning automatic would stay on this week, so the second expectation can only
  // come from the explicit choice.
  const WeekWidgetView view = weekViewAt(weekDateAt(12, 9, 0), {.classes = {monday}});
  EXPECT_FALSE(view.showsNextWeek(WWeekChoice::thisWeek));
  EXPECT_TRUE(view.showsNextWeek(WWeekChoice::next));
}

// The times add up to 90 + 120 = 210 minutes; the one-hour talk on Tuesday is there to show that
// events add neither a class nor time.
TEST_F(WeekWidgetViewTest, TheSummaryCountsClassesTheirTimeExamsAndMeetups) {
  QuorData data{.classes = {weekClass(0, "09:00", "10:30"), weekClass(2, "13:00", "15:00")}};
  data.exams = {{.id = "x", .subject = "Chemistry", .date = "2025-03-13", .start = "10:00"}};
  data.meetups = {{.id = "m", .startsAt = weekDateAt(14, 18, 0), .isMine = true}};
  data.plan.events = {{.id = "e", .date = "2025-03-11", .title = "Talk", .start = "12:00", .end = "13:00"}};
  WeekWidgetView view = weekViewAt(weekDateAt(12, 9, 0), data);
  EXPECT_EQ(view.summary(), (WeekSummary{.classes = 2, .minutes = 210, .exams = 1, .meetups = 1, .cancelled = 0}));
  // Classes recur each week while the exam and the meetup are tied to dates, so the next week
  // keeps 2 classes and 210 minutes and the other counts drop to zero.
  view.config.week.value = WWeekChoice::next;
  EXPECT_EQ(view.summary(), (WeekSummary{.classes = 2, .minutes = 210}));
  EXPECT_EQ(view.rangeText(), "Mar 17 \u2013 Mar 23");
  EXPECT_EQ(view.title(), "Next week");
}

TEST_F(WeekWidgetViewTest, TheGridTakesItsColumnsAndHoursFromTheTimetableAndTheWeek) {
  const ClassItem weekday = weekClass(1, "09:00", "10:00");
  struct Case {
    const char* name;
    std::vector<ClassItem> classes;
    std::vector<Exam> exams;
    WWeekend weekend;
    bool marks;
    int columns, first, last;
  };
  // The Saturday exam must open the weekend although marks are off. The hours check the rounding:
  // 07:15 goes down to 7, 18:10 up to 19 and 23:30 up to 24, while the plain cases rest on the
  // limits of 8 and 18. In the "never" case the Saturday class gets no column.
  const std::vector<Case> cases{
      {"weekdays only", {weekday}, {}, WWeekend::automatic, true, 5, 8, 18},
      {"a Saturday class", {weekday, weekClass(5, "07:15", "09:00")}, {}, WWeekend::automatic, true, 7, 7, 18},
      {"an exam on Saturday, marks off",
       {weekday},
       {{.id = "x", .subject = "Art", .date = "2025-03-15", .start = "10:00"}},
       WWeekend::automatic,
       false,
       7,
       8,
       18},
      {"never", {weekday, weekClass(5, "09:00", "10:00")}, {}, WWeekend::never, true, 5, 8, 18},
      {"always", {weekday}, {}, WWeekend::always, true, 7, 8, 18},
      {"an evening", {weekClass(2, "17:00", "18:10")}, {}, WWeekend::automatic, true, 5, 8, 19},
      {"late night", {weekClass(2, "22:00", "23:30")}, {}, WWeekend::automatic, true, 5, 8, 24},
  };
  for (const Case& each : cases) {
    const WeekGrid grid{.entry = QuorEntry::at(
                            weekDateAt(12, 9, 0),
                            std::make_shared<const QuorData>(QuorData{.classes = each.classes, .exams = each.exams})),
                        .weekend = each.weekend,
                        .marks = each.marks};
    EXPECT_EQ(grid.dayCount(), each.columns) << each.name;
    EXPECT_EQ(grid.firstHour(), each.first) << each.name;
    EXPECT_EQ(grid.lastHour(), each.last) << each.name;
  }
}

// The empty case takes the invitation branch, the others the grid. In the small family "M" and "F"
// are the single-letter headers, while the large one shows "Mon" and "Fri". The medium column
// writes the time as one text, "3h 30m of class"; the large footer splits value and label, so they
// are looked up separately.
TEST_F(WeekWidgetViewTest, EachFamilyDrawsItsCounts) {
  const std::vector<ClassItem> classes{weekClass(0, "09:00", "10:30"), weekClass(2, "13:00", "15:00")};
  struct Case {
    const char* name;
    WidgetFamily family;
    std::vector<ClassItem> classes;
    std::vector<std::string> texts;
  };
  const std::vector<Case> cases{
      {"empty", WidgetFamily::systemMedium, {}, {"Your week in one look", "Snap timetable"}},
      {"small", WidgetFamily::systemSmall, classes, {"This week", "M", "F"}},
      {"medium", WidgetFamily::systemMedium, classes, {"This week", "2", "classes", "3h 30m of class"}},
      {"large",
       WidgetFamily::systemLarge,
       classes,
       {"This week", "Mar 10 \u2013 Mar 16", "in class", "3h 30m", "Mon", "Fri"}},
  };
  for (const Case& each : cases) {
    WeekWidgetView view = weekViewAt(weekDateAt(12, 9, 0), {.classes = each.classes});
    view.family = each.family;
    ViewTester tester = drawn([view] { return view.body(); });
    for (const std::string& text : each.texts) EXPECT_NO_THROW(textNode(tester, text)) << each.name << ": " << text;
  }
}

}  // namespace
}  // namespace quorvel
