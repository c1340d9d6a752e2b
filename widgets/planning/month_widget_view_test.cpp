/*
 * Checks the grid, the focus, the marks and the drawn text on fixed dates, mostly around
 * Wednesday, March 12, 2025. The helpers build a view from a moment, a set of data and a month
 * choice, so a test varies the clock and the plans without touching the real time. The first three
 * tests call the view's methods directly; the last one draws the body and looks for text.
 */
#include "widgets/planning/month_widget_view.h"

#include <gtest/gtest.h>

#include "platform/time/calendar.h"
#include "platform/ui/testing/view_tester.h"
#include "widgets/kit/kit_test_fixture.h"

namespace quorvel {
namespace {

// The result is dereferenced unchecked, so callers must pass a date that exists.
Date monthDateAt(int year, int month, int day, int hour = 9) {
  return *Calendar::current().date(year, month, day, hour, 0, 0);
}

// Weekdays count from Monday as 0, so 2 is a Wednesday, and the class recurs on each of them. The
// id must stay the first field: initializers run in order, and the later ones move subject and
// start away.
ClassItem monthClass(int weekday, std::string start, std::string end, std::string subject = "Maths") {
  return {.id = subject + std::to_string(weekday) + start,
          .subject = std::move(subject),
          .day = weekday,
          .start = std::move(start),
          .end = std::move(end)};
}

MonthWidgetView monthViewAt(Date date, QuorData data, WMonthChoice month = WMonthChoice::current) {
  MonthWidgetView view{.entry = QuorEntry::at(date, std::make_shared<const QuorData>(std::move(data)))};
  view.config.month.value = month;
  return view;
}

class MonthWidgetViewTest : public WidgetKitTest {};

TEST_F(MonthWidgetViewTest, TheGridIsWholeMondayFirstWeeks) {
  struct Case {
    int year, month;
    std::size_t cells, leading;
  };
  // February 2027 starts on a Monday and fills four weeks exactly. June 2025 starts on a Sunday: 6
  // blanks and 30 days make 36, padded to 42.
  const std::vector<Case> cases{{2027, 2, 28, 0}, {2025, 6, 42, 6}, {2025, 3, 42, 5}, {2025, 9, 35, 0}};
  for (const Case& each : cases) {
    const std::vector<std::optional<Date>> cells = monthViewAt(monthDateAt(each.year, each.month, 10), {}).cells();
    EXPECT_EQ(cells.size(), each.cells) << each.month;
    std::size_t blanks = 0;
    while (blanks < cells.size() && !cells[blanks]) ++blanks;
    EXPECT_EQ(blanks, each.leading) << each.month;
  }
  const std::vector<std::optional<Date>> next = monthViewAt(monthDateAt(2025, 3, 12), {}, WMonthChoice::next).cells();
  // April 2025 starts on a Tuesday, so index 0 is blank and index 1 holds the first.
  EXPECT_EQ(Calendar::current().components(*next[1]).month, 4);
}

TEST_F(MonthWidgetViewTest, TheFocusIsWhatIsLeftTodayOrTheNextDayWithPlansWithinTenDays) {
  const std::vector<ClassItem> wednesdays{monthClass(2, "09:00", "10:00")};
  const std::optional<MonthWidgetView::Focus> morning =
      monthViewAt(monthDateAt(2025, 3, 12, 8), {.classes = wednesdays}).focus();
  ASSERT_TRUE(morning);
  EXPECT_EQ(morning->label, "Today");
  const std::optional<MonthWidgetView::Focus> evening =
      monthViewAt(monthDateAt(2025, 3, 11, 20), {.classes = wednesdays}).focus();
  ASSERT_TRUE(evening);
  EXPECT_EQ(evening->label, "Tomorrow");
  // By 20:00 the Wednesday class is over, so the search goes on to the one seven days later.
  const std::optional<MonthWidgetView::Focus> week =
      monthViewAt(monthDateAt(2025, 3, 12, 20), {.classes = wednesdays}).focus();
  ASSERT_TRUE(week);
  EXPECT_EQ(week->label, "Wed, Mar 19");

  // March 29 is 17 days ahead, past the ten searched.
  QuorData farAway;
  farAway.plan.events = {{.id = "e", .date = "2025-03-29", .title = "Trip", .start = "09:00", .end = "10:00"}};
  EXPECT_EQ(monthViewAt(monthDateAt(2025, 3, 12), farAway).focus(), std::nullopt);
  farAway.plan.events[0].date = "2025-04-03";
  const std::optional<MonthWidgetView::Focus> next =
      monthViewAt(monthDateAt(2025, 3, 12), farAway, WMonthChoice::next).focus();
  ASSERT_TRUE(next);
  EXPECT_TRUE(Calendar::current().isSameDay(next->date, monthDateAt(2025, 4, 3)));
}

TEST_F(MonthWidgetViewTest, CellsCarryAtMostThreeMarksAndTodayNoDots) {
  // Four classes each Wednesday are one more than a cell can show. March 26 has only these and
  // shows three dots; March 19 also has an exam and a meetup, which leaves room for one.
  QuorData data{.classes = {monthClass(2, "09:00", "10:00"), monthClass(2, "11:00", "12:00", "Art"),
                            monthClass(2, "13:00", "14:00", "Music"), monthClass(2, "15:00", "16:00", "Drama")}};
  data.exams = {{.id = "x", .subject = "Chemistry", .date = "2025-03-19", .start = "17:00"}};
  data.meetups = {{.id = "m", .startsAt = monthDateAt(2025, 3, 19, 19), .isMine = true}};
  const MonthWidgetView view = monthViewAt(monthDateAt(2025, 3, 12), data);
  const MonthWidgetView::Marks today = view.marks(monthDateAt(2025, 3, 12));
  EXPECT_TRUE(today.today);
  EXPECT_TRUE(today.dots.empty());
  const MonthWidgetView::Marks plain = view.marks(monthDateAt(2025, 3, 26));
  EXPECT_EQ(plain.dots.size(), 3u);
  EXPECT_FALSE(plain.past);
  const MonthWidgetView::Marks busy = view.marks(monthDateAt(2025, 3, 19));
  EXPECT_TRUE(busy.exam);
  EXPECT_TRUE(busy.meetup);
  EXPECT_EQ(busy.dots.size(), 1u);
  EXPECT_TRUE(view.marks(monthDateAt(2025, 3, 5)).past);
  // March 5 is faded in the current month's view, but not when the next month is chosen.
  const MonthWidgetView::Marks ahead =
      monthViewAt(monthDateAt(2025, 3, 12), data, WMonthChoice::next).marks(monthDateAt(2025, 3, 5));
  EXPECT_FALSE(ahead.past);
  EXPECT_FALSE(ahead.today);
}

TEST_F(MonthWidgetViewTest, BothFamiliesDrawTheMonthAndThePanel) {
  // At 09:00 the 15:00 class is still to come, so the panel shows today.
  const QuorData data{.classes = {monthClass(2, "15:00", "16:00")}};
  MonthWidgetView medium = monthViewAt(monthDateAt(2025, 3, 12), data);
  ViewTester mediumTester = drawn([medium] { return medium.body(); });
  for (const char* text : {"March", "Today", "March 12", "Maths", "12", "31"})
    EXPECT_NO_THROW(textNode(mediumTester, text)) << text;
  MonthWidgetView large = medium;
  large.family = WidgetFamily::systemLarge;
  large.config.content.value = WContent::classes;
  ViewTester largeTester = drawn([large] { return large.body(); });
  for (const char* text : {"March", "2025", "Maths"}) EXPECT_NO_THROW(textNode(largeTester, text)) << text;
  // The classes choice turns exams off, and the legend entry goes with them.
  EXPECT_THROW(textNode(largeTester, "Exam"), ViewNotFound);
  MonthWidgetView empty = monthViewAt(monthDateAt(2025, 3, 12), {});
  ViewTester emptyTester = drawn([empty] { return empty.body(); });
  EXPECT_NO_THROW(textNode(emptyTester, "A clear month"));
}

}  // namespace
}  // namespace quorvel
