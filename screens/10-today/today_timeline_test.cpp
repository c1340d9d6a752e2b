// The day list: its rows and gaps, the shown day, the current and past marks.
#include "screens/10-today/today_timeline.h"

#include "model/schedule_store.h"
#include "screens/10-today/today_test_support.h"

namespace quorvel {
namespace {

using TodayTimelineTest = TodayTest;
using Row = TodayTimeline::Row;

// Day 0 is the pinned Monday, so the same items serve the bare row tests and, put in the store,
// appear as today's in the view tests.
ClassItem at(std::string id, std::string start, std::string end) {
  return weeklyClass(std::move(id), 0, std::move(start), std::move(end));
}

// Needs no fixture, since rows is static and works from its argument alone, without model or
// clock.
TEST(TodayTimelineRowsTest, GapsOfThirtyMinutesOrMoreStandOnlyBetweenItems) {
  struct Case {
    const char* name;
    std::vector<ClassItem> items;
    std::vector<std::string> ids;
  };
  // A gap's id carries its start as a minute of the day: 10:30 is 10 * 60 + 30, hence "gap-630".
  // The checks after the loop pick cases by index, so a new case belongs at the end.
  const Case cases[] = {
      {"a gap of exactly 30", {at("a", "09:00", "10:30"), at("b", "11:00", "12:00")}, {"a", "gap-630", "b"}},
      {"29 minutes make none", {at("a", "09:00", "10:00"), at("b", "10:29", "11:00")}, {"a", "b"}},
      {"three classes an hour apart",
       {at("a", "08:00", "09:00"), at("b", "10:00", "11:00"), at("c", "12:00", "13:00")},
       {"a", "gap-540", "b", "gap-660", "c"}},
      // Measured from the end of the item listed last, not the latest end.
      {"overlap",
       {at("a", "09:00", "12:00"), at("b", "10:00", "10:30"), at("c", "11:30", "13:00")},
       {"a", "b", "gap-630", "c"}},
      {"one item", {at("a", "09:00", "10:00")}, {"a"}},
      {"nothing", {}, {}},
  };
  for (const Case& testCase : cases) {
    std::vector<std::string> ids;
    for (const Row& row : TodayTimeline::rows(testCase.items)) ids.push_back(row.id());
    EXPECT_EQ(ids, testCase.ids) << testCase.name;
  }
  // Rows 1 and 3 are the two gaps among the three classes; only the earlier one may carry the
  // first mark, which later becomes the scroll target.
  const std::vector<Row> rows = TodayTimeline::rows(cases[2].items);
  EXPECT_TRUE(std::get<Row::Gap>(rows[1].value).first);
  EXPECT_FALSE(std::get<Row::Gap>(rows[3].value).first);
  // The gap runs from b's end at 10:30, minute 630, to c's start at 11:30, minute 690.
  EXPECT_EQ(std::get<Row::Gap>(TodayTimeline::rows(cases[3].items)[2].value),
            (Row::Gap{.start = 630, .end = 690, .first = true}));
}

TEST(TodayTimelineRowsTest, AMiddleDayOfAnEventMakesNoGap) {
  ClassItem middle = at("event-e", "00:00", "23:59");
  // The event stays in its place between the classes, and the 10 minutes from 09:00 to 09:10 are
  // below the threshold, so three items give exactly three rows.
  middle.span = EventSpan{.segment = EventSegment::middle, .lastDay = "2025-03-12", .end = "10:00"};
  std::vector<std::string> ids;
  for (const Row& row : TodayTimeline::rows({at("a", "08:00", "09:00"), middle, at("b", "09:10", "10:00")}))
    ids.push_back(row.id());
  EXPECT_EQ(ids, (std::vector<std::string>{"a", "event-e", "b"}));
}

TEST_F(TodayTimelineTest, GapRowsReadTheirDurationAndRangeAndTheFirstIsTheFreeGap) {
  // The free times are 10:30 to 11:00, 12:00 to 13:30 and 14:15 to 15:00: 30, 90 and 45 minutes.
  // They cover the threshold itself, a text with hours and minutes, and one with minutes only.
  model->schedule.setClasses(
      {at("a", "09:00", "10:30"), at("b", "11:00", "12:00"), at("c", "13:30", "14:15"), at("d", "15:00", "16:00")});
  auto timeline = show([] { return TodayTimeline{}.body(); });
  EXPECT_TRUE(timeline->shows("Today"));
  EXPECT_TRUE(timeline->shows("30m free"));
  EXPECT_TRUE(timeline->shows("10:30 \u2013 11:00"));
  EXPECT_TRUE(timeline->shows("1h 30m free"));
  EXPECT_TRUE(timeline->shows("45m free"));
  EXPECT_TRUE(timeline->exists(ViewTester::identity("free-gap")));
  // The later gaps are identified by their start: 12:00 is minute 720 and 14:15 is minute 855.
  EXPECT_TRUE(timeline->exists(ViewTester::identity("gap-720")));
  EXPECT_TRUE(timeline->exists(ViewTester::identity("gap-855")));
  EXPECT_FALSE(timeline->exists(ViewTester::identity("gap-630"))) << "the first gap is only the free gap";
}

TEST_F(TodayTimelineTest, DividersStandOnlyBetweenTwoItemRows) {
  model->schedule.setClasses({at("a", "09:00", "10:00"), at("b", "10:20", "11:00")});
  auto close = show([] { return TodayTimeline{}.body(); });
  const std::string& html = close->page().app;
  // A divider is the only 1 pt high view of the card.
  const auto lines = [](const std::string& page) {
    std::size_t count = 0;
    // Searching again from one character past each hit makes the loop move on; from the hit itself
    // it would find the same one forever.
    for (std::size_t found = page.find("height:1px;"); found != std::string::npos;
         found = page.find("height:1px;", found + 1))
      ++count;
    return count;
  };
  EXPECT_EQ(lines(html), 1u) << "two classes 20 minutes apart have a divider between them";

  // An hour lies between each two of these classes, so both places where a divider could stand are
  // taken by gap rows. The mounted view has to pick up the new timetable by itself.
  model->schedule.setClasses({at("a", "09:00", "10:00"), at("b", "11:00", "12:00"), at("c", "13:00", "14:00")});
  close->settle();
  EXPECT_EQ(lines(close->page().app), 0u) << "gap rows stand between the classes instead";
}

TEST_F(TodayTimelineTest, AnEmptyTodayShowsTheFirstDayAheadThatHoldsSomething) {
  struct Case {
    int day;
    const char* heading;
  };
  // Seen from the pinned Monday these are offsets 1, 6 and 7: the one day with a name of its own,
  // a plain weekday, and the last day the look-ahead reaches.
  for (const Case& testCase : {Case{1, "Tomorrow"}, Case{6, "Sunday"}, Case{0, "Monday"}}) {
    // A class on Monday is today's; put the Monday case a week out through a day off today.
    model->schedule.setClasses({weeklyClass("x", testCase.day, "09:00", "10:00")});
    // Without the day off the class would be found today and the heading would read "Today". With
    // it, today is empty and the next Monday, a full week ahead, is the first day that holds
    // something.
    if (testCase.day == 0)
      model->schedule.overrides.setRanges({DayOffRange{.start = "2025-03-10", .end = "2025-03-10"}});
    auto timeline = show([] { return TodayTimeline{}.body(); });
    EXPECT_TRUE(timeline->shows(testCase.heading)) << testCase.heading;
    EXPECT_TRUE(timeline->shows("Subject x"));
    // Clears the day off, so that it does not reach the checks that follow the loop.
    model->schedule.overrides.setRanges({});
  }

  // With no class on any weekday the look-ahead finds nothing, and the view falls back to today's
  // heading with the placeholder.
  model->schedule.setClasses({});
  auto empty = show([] { return TodayTimeline{}.body(); });
  EXPECT_TRUE(empty->shows("Today"));
  EXPECT_TRUE(empty->shows("Nothing scheduled today"));
}

TEST_F(TodayTimelineTest, PastAndCurrentItemsAreMarked) {
  model->schedule.setClasses({at("a", "09:00", "10:00"), at("b", "10:00", "11:00"), at("c", "11:00", "12:00")});
  // At exactly 10:00 class a has just ended and b has just begun, so one row is past, one is
  // current and c is neither.
  setTime(10, 0);
  auto timeline = show([] { return TodayTimeline{}.body(); });
  const std::string& html = timeline->page().app;
  // The past class's title is at half opacity; the accent bar marks the current class.
  EXPECT_NE(html.find("opacity:0.5"), std::string::npos) << html;
  // This value belongs to the bar of a past row, which is dimmed further than its title.
  EXPECT_NE(html.find("opacity:0.35"), std::string::npos);
  EXPECT_NE(html.find("rgb(255,107,74)"), std::string::npos) << "one accent bar";

  // A day ahead has no current or past item.
  model->schedule.setClasses({weeklyClass("t", 1, "09:00", "10:00")});
  timeline->settle();
  EXPECT_EQ(timeline->page().app.find("opacity:0.35"), std::string::npos);
  EXPECT_EQ(timeline->page().app.find("rgb(255,107,74)"), std::string::npos);
}

TEST_F(TodayTimelineTest, EventRowsCarryTheirBadgeAndTimes) {
  // Monday the 10th is the middle day of the trip, so its row shows "All day" and its badge names
  // the end on Tuesday the 11th. The talk lies within one day and gets the plain badge.
  model->schedule.overrides.setEvents({
      CalendarEvent{.id = "TRIP",
                    .date = "2025-03-09",
                    .title = "Trip",
                    .start = "18:00",
                    .end = "10:00",
                    .endDate = "2025-03-11"},
      CalendarEvent{
          .id = "TALK", .date = "2025-03-10", .title = "Talk", .start = "17:00", .end = "18:00", .room = "Aula 2"},
  });
  auto timeline = show([] { return TodayTimeline{}.body(); });
  EXPECT_TRUE(timeline->shows("All day"));
  EXPECT_TRUE(timeline->shows("UNTIL TUE 10:00"));
  EXPECT_TRUE(timeline->shows("EVENT"));
  EXPECT_TRUE(timeline->shows("Aula 2"));

  // A tap on an event must open the event's own sheet and not the class editor. The sheet carries
  // the event under its store id, without the "event-" prefix that list items have.
  timeline->tap(ViewTester::text("Talk"));
  const auto* sheet = std::get_if<AppSheet::Event>(&model->sheet.get()->value);
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->event.id, "TALK");
}

}  // namespace
}  // namespace quorvel
