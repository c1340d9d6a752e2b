/*
 * Checks the day widget's decisions on data built around one fixed Wednesday, mostly as tables of
 * cases run through the same few calls. The helpers make classes, events and a view for a given
 * time; the early tests question single methods such as shownOffset, fittedRows and countSummary,
 * and the last one draws whole widgets and looks for their texts. Many cases choose today
 * explicitly, because the automatic choice would move on to tomorrow once the day is over and test
 * another list.
 */
#include "widgets/planning/day_widget_view.h"
#include "widgets/planning/month_widget_view.h"

#include <gtest/gtest.h>

#include "platform/time/calendar.h"
#include "platform/ui/testing/view_tester.h"
#include "widgets/kit/kit_test_fixture.h"
#include "widgets/planning/day_timeline.h"

namespace quorvel {
namespace {

// Wednesday 12 March 2025, weekday index 2.
Date dayWidgetDateAt(int hour, int minute) { return *Calendar::current().date(2025, 3, 12, hour, minute, 0); }

// The default subject carries the start time, so rows can be told apart by title: "Class 09:00".
// The id is built from the subject before the subject is moved away, which holds because braced
// initialisers run from left to right; keep that order.
ClassItem dayWidgetClass(std::string start, std::string end, int weekday = 2, std::string subject = "") {
  if (subject.empty()) subject = "Class " + start;
  return {.id = subject + std::to_string(weekday),
          .subject = std::move(subject),
          .day = weekday,
          .start = std::move(start),
          .end = std::move(end)};
}

// The date is a day key such as "2025-03-12", where a class has a weekday index. Passing "skipped"
// as the status makes an item that is listed but not live.
CalendarEvent dayWidgetEvent(std::string id, std::string date, std::string start, std::string end,
                             std::string status = "planned", std::string title = "Talk") {
  return {.id = std::move(id),
          .date = std::move(date),
          .title = std::move(title),
          .start = std::move(start),
          .end = std::move(end),
          .status = std::move(status)};
}

// Fills in an owner when the data has none, so a test about a missing owner has to build its view
// itself. The family stays at its default, small, which makes no difference to the methods
// questioned through this helper.
DayWidgetView dayWidgetAt(int hour, int minute, QuorData data, WDayChoice day = WDayChoice::automatic) {
  if (!data.ownerID) data.ownerID = "me";
  DayWidgetView view{
      .entry = QuorEntry::at(dayWidgetDateAt(hour, minute), std::make_shared<const QuorData>(std::move(data)))};
  view.config.day.value = day;
  return view;
}

// The rows by the titles of their items and the identities of their gaps.
std::vector<std::string> dayWidgetRowNames(const DayWidgetView::FittedRows& fitted) {
  std::vector<std::string> names;
  for (const DayWidgetView::Row& row : fitted.rows)
    names.push_back(std::holds_alternative<WItem>(row) ? std::get<WItem>(row).title : DayWidgetView::rowID(row));
  return names;
}

class DayWidgetViewTest : public WidgetKitTest {};

TEST_F(DayWidgetViewTest, AutomaticShowsTomorrowOnceTheLastTimedItemIsOver) {
  const std::vector<ClassItem> day{dayWidgetClass("09:00", "14:30")};
  QuorData allDayOnly;
  // Has neither start nor end, so it is an all-day item and must not keep the day open.
  allDayOnly.apple = {{.id = "a", .date = "2025-03-12", .title = "Holiday", .calendar = "Home", .colorHex = "#3D9BFF"}};
  struct Case {
    const char* name;
    int hour, minute;
    QuorData data;
    WDayChoice choice;
    int offset;
  };
  // The end minute already counts as over, hence the pair 14:29 and 14:30. Without timed items the
  // day turns at noon, with or without an all-day one. An explicit choice wins over the clock in
  // both directions.
  const std::vector<Case> cases{
      {"before the end", 14, 29, {.classes = day}, WDayChoice::automatic, 0},
      {"at the last end", 14, 30, {.classes = day}, WDayChoice::automatic, 1},
      {"afternoon", 15, 0, {.classes = day}, WDayChoice::automatic, 1},
      {"nothing timed, morning", 11, 59, {}, WDayChoice::automatic, 0},
      {"nothing timed, noon", 12, 0, {}, WDayChoice::automatic, 1},
      {"all-day only, noon", 12, 0, allDayOnly, WDayChoice::automatic, 1},
      {"today chosen", 15, 0, {.classes = day}, WDayChoice::today, 0},
      {"tomorrow chosen", 8, 0, {.classes = day}, WDayChoice::tomorrow, 1},
  };
  for (const Case& each : cases) {
    const DayWidgetView view = dayWidgetAt(each.hour, each.minute, each.data, each.choice);
    EXPECT_EQ(view.shownOffset(), each.offset) << each.name;
    // The current minute must exist exactly when today is shown.
    EXPECT_EQ(view.nowMinute().has_value(), each.offset == 0) << each.name;
    EXPECT_EQ(view.dayTitle(), each.offset == 1 ? "Tomorrow" : "Wednesday") << each.name;
  }
}

TEST_F(DayWidgetViewTest, RowsKeepTheLastFinishedItemAndFitTheHeight) {
  // At 13:00 the first three are finished and only the one from 11:00 stays. Its end, 720, opens
  // the gap to 840, and the two dropped ones do not count as hidden.
  const std::vector<ClassItem> fourClasses{dayWidgetClass("09:00", "10:00"), dayWidgetClass("10:00", "11:00"),
                                           dayWidgetClass("11:00", "12:00"), dayWidgetClass("14:00", "15:00")};
  struct Case {
    const char* name;
    int hour;
    std::vector<ClassItem> classes;
    std::vector<CalendarEvent> events;
    double available;
    std::vector<std::string> rows;
    int hidden;
  };
  // A height of 1000 cuts nothing, so those cases test the gaps and the finished items alone. In
  // 100, three classes of 34 would need 102, so two stay and one is hidden. In the case where a
  // gap would come last, two classes and the gap fill 94, the third class does not fit, and the
  // gap is taken away again. The skipped item stands before its gap, which still runs from 600 to
  // 780.
  const std::vector<Case> cases{
      {"finished ones drop but the last", 13, fourClasses, {}, 1000, {"Class 11:00", "gap-720", "Class 14:00"}, 0},
      {"one finished stays",
       10,
       {dayWidgetClass("09:00", "10:00"), dayWidgetClass("10:00", "11:00")},
       {},
       1000,
       {"Class 09:00", "Class 10:00"},
       0},
      {"29 minutes make no gap",
       8,
       {dayWidgetClass("09:00", "10:00"), dayWidgetClass("10:29", "11:00")},
       {},
       1000,
       {"Class 09:00", "Class 10:29"},
       0},
      {"30 minutes make one",
       8,
       {dayWidgetClass("09:00", "10:00"), dayWidgetClass("10:30", "11:00")},
       {},
       1000,
       {"Class 09:00", "gap-600", "Class 10:30"},
       0},
      {"three classes, two fit",
       8,
       {dayWidgetClass("09:00", "10:00"), dayWidgetClass("10:00", "11:00"), dayWidgetClass("11:00", "12:00")},
       {},
       100,
       {"Class 09:00", "Class 10:00"},
       1},
      {"item gap item gap item",
       8,
       {dayWidgetClass("09:00", "10:00"), dayWidgetClass("11:00", "12:00"), dayWidgetClass("13:00", "14:00")},
       {},
       100,
       {"Class 09:00", "gap-600", "Class 11:00"},
       1},
      {"a gap never ends the list",
       8,
       {dayWidgetClass("09:00", "10:00"), dayWidgetClass("10:00", "11:00"), dayWidgetClass("12:00", "13:00")},
       {},
       100,
       {"Class 09:00", "Class 10:00"},
       1},
      {"a skipped item opens no gap and moves no cursor",
       8,
       {dayWidgetClass("09:00", "10:00"), dayWidgetClass("13:00", "14:00")},
       {dayWidgetEvent("off", "2025-03-12", "11:00", "12:00", "skipped", "Off")},
       1000,
       {"Class 09:00", "Off", "gap-600", "Class 13:00"},
       0},
  };
  for (const Case& each : cases) {
    const DayWidgetView view =
        dayWidgetAt(each.hour, 0, {.classes = each.classes, .plan = {.events = each.events}}, WDayChoice::today);
    // 34 and 26 are the heights that body passes for the medium list.
    const DayWidgetView::FittedRows fitted = view.fittedRows(34, 26, each.available);
    EXPECT_EQ(dayWidgetRowNames(fitted), each.rows) << each.name;
    EXPECT_EQ(fitted.hidden, each.hidden) << each.name;
  }
}

TEST_F(DayWidgetViewTest, SummariesCountClassesAndTheRest) {
  const std::vector<CalendarEvent> oneEvent{dayWidgetEvent("e", "2025-03-12", "15:00", "16:00")};
  // The calendar content leaves classes out and the data has none, so the single event is a thing
  // and not one more.
  DayWidgetView calendar = dayWidgetAt(8, 0, {.plan = {.events = oneEvent}}, WDayChoice::today);
  calendar.config.content.value = WContent::calendar;
  EXPECT_EQ(calendar.countSummary(), "1 thing");
  EXPECT_EQ(dayWidgetAt(8, 0, {.classes = {dayWidgetClass("09:00", "10:00")}, .plan = {.events = oneEvent}},
                        WDayChoice::today)
                .countSummary(),
            "1 class \u00b7 1 more");
  EXPECT_EQ(dayWidgetAt(8, 0, {}, WDayChoice::today).countSummary(), "");

  // Custom without classes must still ask for their changes, and the hide style must switch
  // skipped items off.
  DayConfig custom;
  custom.content.value = WContent::custom;
  custom.categories.classes.value = false;
  custom.off.value = WOffStyle::hide;
  const WContentFlags flags = DayWidgetView::contentFlags(custom);
  EXPECT_TRUE(flags.changes);
  EXPECT_FALSE(flags.showSkipped);
  EXPECT_FALSE(flags.classes);
}

TEST_F(DayWidgetViewTest, TheDayAndMonthConfigurationsGiveTheKindsTheyShow) {
  using Flags = WContentFlags;
  // The flags are listed by position: classes, events, exams, meetups, apple, showSkipped,
  // changes. The month never shows skipped items or changes in these cases, whatever the day does.
  const struct Case {
    WContent content;
    bool classesToggle;
    WOffStyle off;
    Flags day;
    Flags month;
  } cases[] = {
      {WContent::everything,
       true,
       WOffStyle::dim,
       {true, true, true, true, true, true, false},
       {true, true, true, true, true, false, false}},
      {WContent::classes,
       true,
       WOffStyle::hide,
       {true, false, false, false, false, false, false},
       {true, false, false, false, false, false, false}},
      // The Day still lists moved and cancelled classes in its calendar content; the Month does not.
      {WContent::calendar,
       true,
       WOffStyle::dim,
       {false, true, true, true, true, true, true},
       {false, true, true, true, true, false, false}},
      // Custom with every toggle off: only the changes of classes, and what the off style says.
      {WContent::custom,
       false,
       WOffStyle::hide,
       {false, false, false, false, false, false, true},
       {false, false, false, false, false, false, false}},
      {WContent::custom,
       true,
       WOffStyle::dim,
       {true, false, false, false, false, true, false},
       {true, false, false, false, false, false, false}},
  };
  for (const Case& testCase : cases) {
    DayConfig day;
    MonthConfig month;
    day.content.value = month.content.value = testCase.content;
    day.off.value = testCase.off;
    // With the other toggles off, the custom cases depend on the classes toggle alone. The fixed
    // contents must not be affected by any of this.
    for (CategoryToggles* toggles : {&day.categories, &month.categories}) {
      toggles->classes.value = testCase.classesToggle;
      toggles->events.value = toggles->exams.value = toggles->meetups.value = toggles->apple.value = false;
    }
    EXPECT_EQ(DayWidgetView::contentFlags(day), testCase.day)
        << static_cast<int>(testCase.content) << testCase.classesToggle;
    EXPECT_EQ(MonthWidgetView::contentFlags(month), testCase.month)
        << static_cast<int>(testCase.content) << testCase.classesToggle;
  }
}

TEST_F(DayWidgetViewTest, TheNextPlannedDayIsSearchedUpToTwoWeeksAfterTheSelectedDay) {
  // Places one event on the given day and asks from the 12th, with the choice fixing where the
  // search begins.
  const auto lookAt = [](std::string dayKey, WDayChoice choice) {
    return dayWidgetAt(8, 0, {.plan = {.events = {dayWidgetEvent("e", std::move(dayKey), "09:00", "10:00")}}}, choice)
        .nextPlannedDay();
  };
  // The 13th is offset 1: found from today, but skipped from tomorrow, where the search begins at
  // offset 2. The 26th is offset 14, the last one allowed, and the 27th is one too far.
  EXPECT_EQ(lookAt("2025-03-13", WDayChoice::today)->offset, 1);
  EXPECT_EQ(lookAt("2025-03-13", WDayChoice::tomorrow), std::nullopt);
  EXPECT_EQ(lookAt("2025-03-26", WDayChoice::tomorrow)->offset, 14);
  EXPECT_EQ(lookAt("2025-03-27", WDayChoice::today), std::nullopt);
}

TEST_F(DayWidgetViewTest, TheSmallWidgetListsTheNextTwoItemsOrTheLastTwo) {
  const std::vector<ClassItem> day{dayWidgetClass("09:00", "10:00"), dayWidgetClass("10:00", "11:00"),
                                   dayWidgetClass("12:00", "13:00"), dayWidgetClass("14:00", "15:00")};
  const auto titles = [](const std::vector<WItem>& items) {
    std::vector<std::string> names;
    for (const WItem& item : items) names.push_back(item.title);
    return names;
  };
  // At 10:15 the first class is over and the second still running, so the running one and the next
  // are listed and the fourth is cut.
  EXPECT_EQ(titles(dayWidgetAt(10, 15, {.classes = day}).smallItems()),
            (std::vector<std::string>{"Class 10:00", "Class 12:00"}));
  // Today has to be chosen here: all four classes are over by 16:00, and the automatic choice
  // would show tomorrow instead of the last two.
  EXPECT_EQ(titles(dayWidgetAt(16, 0, {.classes = day}, WDayChoice::today).smallItems()),
            (std::vector<std::string>{"Class 12:00", "Class 14:00"}));
  // These are on Thursday, weekday 3. Wednesday has nothing timed, so after noon the automatic
  // choice shows tomorrow, where no item is dropped and the first two of three are taken.
  const std::vector<ClassItem> tomorrow{dayWidgetClass("16:00", "17:00", 3), dayWidgetClass("18:00", "19:00", 3),
                                        dayWidgetClass("20:00", "21:00", 3)};
  EXPECT_EQ(titles(dayWidgetAt(16, 0, {.classes = tomorrow}).smallItems()),
            (std::vector<std::string>{"Class 16:00", "Class 18:00"}));
}

TEST_F(DayWidgetViewTest, TimelineRangesAndFocusFollowTheItems) {
  struct Case {
    std::vector<ClassItem> classes;
    DayWidgetView::HourRange large;
  };
  // 17:45 rounds up to 18. The day starting at 07:15 ends at 12, which is stretched to 15 for the
  // eight-hour minimum. A late class leaves the start at 8, and 23:30 reaches the cap of 24.
  const std::vector<Case> cases{
      {{dayWidgetClass("09:00", "10:30"), dayWidgetClass("13:00", "17:45")}, {8, 18}},
      {{dayWidgetClass("07:15", "12:00")}, {7, 15}},
      {{dayWidgetClass("22:00", "23:30")}, {8, 24}},
      {{}, {8, 18}},
  };
  for (const Case& each : cases)
    EXPECT_EQ(dayWidgetAt(6, 0, {.classes = each.classes}, WDayChoice::today).largeHours(), each.large);

  const std::vector<ClassItem> day{dayWidgetClass("09:00", "10:00"), dayWidgetClass("12:00", "13:00")};
  // At 11:00 the first class is over, so the focus moves to the next; by 14:00 both are over and
  // it returns to the first.
  EXPECT_EQ(dayWidgetAt(11, 0, {.classes = day}).timelineFocus()->title, "Class 12:00");
  EXPECT_EQ(dayWidgetAt(14, 0, {.classes = day}, WDayChoice::today).timelineFocus()->title, "Class 09:00");

  // Times are minutes of the day: 435 is 07:15, and 1300 is 21:40, which rounds up to 22. Without
  // items the ribbon keeps its default hours.
  const auto ribbon = [](int start, int end) { return ribbonHours({WItem{.id = "a", .start = start, .end = end}}); };
  EXPECT_EQ(ribbonHours({}), (RibbonHours{8, 18}));
  EXPECT_EQ(ribbon(435, 1300), (RibbonHours{7, 22}));
  EXPECT_EQ(ribbon(600, 1410), (RibbonHours{8, 24}));
  // Ten hours still get a label for each hour, both ends included. From eleven on only every
  // second hour is labelled, so 19 itself gets none.
  EXPECT_EQ(timelineHourRows(8, 18).size(), 11u);
  EXPECT_EQ(timelineHourRows(8, 19), (std::vector<int>{8, 10, 12, 14, 16, 18}));
  // Without an end the item is over even before its start at 600. Without a current minute the
  // same item is not.
  EXPECT_TRUE(isOverOnScale(WItem{.start = 600}, 500));
  EXPECT_FALSE(isOverOnScale(WItem{.start = 600}, std::nullopt));
}

TEST_F(DayWidgetViewTest, EachFamilyAndStyleDrawsItsTexts) {
  struct Case {
    const char* name;
    WidgetFamily family;
    WDayStyle style;
    int hour;
    QuorData data;
    std::vector<std::string> texts;
  };
  const std::vector<ClassItem> day{dayWidgetClass("09:00", "10:00"), dayWidgetClass("11:00", "12:00")};
  // Thursday's classes for the look-ahead. There are three, one more than the medium block has
  // lines for, so only the first two are expected.
  const std::vector<ClassItem> nextDay{dayWidgetClass("09:00", "10:00", 3, "Physics"),
                                       dayWidgetClass("11:00", "12:00", 3, "Art"),
                                       dayWidgetClass("13:00", "14:00", 3, "Music")};
  QuorData nobody{.plan = {.events = {dayWidgetEvent("e", "2025-03-12", "15:00", "16:00")}}};
  nobody.ownerID = std::nullopt;
  // The hours matter. At 8:00 a Wednesday without classes still counts as today, so the look-ahead
  // reads "Nothing else today" and then names tomorrow. At 10:00 the first class has just ended,
  // which puts the focus on the one from 11:00 with its timer still "to go". The free hour between
  // the two classes appears as "1h free".
  const std::vector<Case> cases{
      {"invitation",
       WidgetFamily::systemMedium,
       WDayStyle::list,
       8,
       {.ownerID = std::nullopt},
       {"Your day, at a glance", "Snap timetable"}},
      {"small today",
       WidgetFamily::systemSmall,
       WDayStyle::list,
       8,
       {.classes = day},
       {"Wednesday", "12", "Class 09:00", "Class 11:00"}},
      {"medium list",
       WidgetFamily::systemMedium,
       WDayStyle::list,
       8,
       {.classes = day},
       {"Wednesday", "2 classes", "1h free"}},
      {"medium nothing left",
       WidgetFamily::systemMedium,
       WDayStyle::list,
       8,
       {.classes = nextDay},
       {"Nothing else today", "Next \u00b7 Tomorrow", "09:00  Physics", "11:00  Art"}},
      {"medium timeline",
       WidgetFamily::systemMedium,
       WDayStyle::timeline,
       10,
       {.classes = day},
       {"Class 11:00", "11:00\u201312:00", "to go"}},
      {"large list",
       WidgetFamily::systemLarge,
       WDayStyle::list,
       8,
       {.classes = day},
       {"Today", "2 classes", "09:00 \u2013 12:00"}},
      {"large timeline",
       WidgetFamily::systemLarge,
       WDayStyle::timeline,
       8,
       {.classes = day},
       {"Today", "Wednesday, Mar 12"}},
  };
  for (const Case& each : cases) {
    QuorData data = each.data;
    DayWidgetView view{.family = each.family,
                       .entry = QuorEntry::at(dayWidgetDateAt(each.hour, 0), std::make_shared<const QuorData>(data))};
    // The name is turned into a string so that the text is compared and not the pointers. The
    // entry holds its own copy of the data, so setting the owner afterwards would not reach it and
    // the entry is built again.
    if (std::string(each.name) != "invitation") {
      data.ownerID = "me";
      view.entry = QuorEntry::at(dayWidgetDateAt(each.hour, 0), std::make_shared<const QuorData>(data));
    }
    view.config.style.value = each.style;
    ViewTester tester = drawn([view] { return view.body(); });
    // Each expected text is looked up in the drawn tree, and a lookup that throws fails the case
    // under its name. Texts beyond the expected ones are not checked.
    for (const std::string& text : each.texts) EXPECT_NO_THROW(textNode(tester, text)) << each.name << ": " << text;
  }
}

}  // namespace
}  // namespace quorvel
