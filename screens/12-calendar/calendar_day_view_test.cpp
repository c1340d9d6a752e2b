// The day timeline against the real model's clock: empty states, untimed rows, the
// overlap banner and marks, card lines by height, taps, and where it opens.
#include "screens/12-calendar/calendar_day_view.h"

#include <gtest/gtest.h>

#include "app/model/app_model_key.h"
#include "app/model/testing/app_model_fixture.h"
#include "model/app_clock.h"
#include "model/day_key.h"
#include "platform/time/calendar.h"
#include "platform/ui/testing/view_tester.h"
#include "screens/12-calendar/now_line_view.h"
#include "screens/12-calendar/testing/marked_off.h"

namespace quorvel {
namespace {

using testing::markedOff;

// Fixed dates keep the expectations independent of the day the tests run. The result of parsing is
// used unchecked, so the text must be a valid day key.
const Date monday = *dayFormatter().parse("2025-03-10");
const Date tuesday = *dayFormatter().parse("2025-03-11");

// The id doubles as the title, so one name finds the entry on screen and in `openedIDs`. Pass -1
// for both times to get an entry without a time.
DayEntry entry(std::string id, DayEntry::Kind kind, int start, int end, std::string detail = "") {
  return DayEntry{.id = id,
                  .kind = kind,
                  .title = id,
                  .detail = std::move(detail),
                  .color = Color::hex(0x3366CC),
                  .startMin = start,
                  .endMin = end};
}

// Each test builds its views over the fixture's model, so setting `model->clock` before `show`
// decides what counts as today.
class CalendarDayViewTest : public AppModelTest {
protected:
  // Shown as the calendar screen shows it under `filter`.
  std::unique_ptr<ViewTester> show(Date day, std::vector<DayEntry> entries, CalendarFilter filter = {}) {
    Environment environment;
    environment.set<AppModelKey>(model.get());
    // The day, entries and filter are captured by copy because the tester keeps the builder after
    // `show` has returned. `this` is captured for the list of opened ids, so a tester must not
    // outlive its test.
    return std::make_unique<ViewTester>(
        [=, this](ViewContext&) {
          return CalendarDayView(day, entries, filter != CalendarFilter{},
                                 [this](const DayEntry& opened) { openedIDs.push_back(opened.id); });
        },
        environment);
  }

  std::vector<std::string> openedIDs;
};

// Switching off exams makes the filter differ from the default, which is all the view is told, and
// that alone changes the message. With nothing to scroll to, the grid opens at its first row.
TEST_F(CalendarDayViewTest, AnEmptyDaySaysWhyAboveTheBareGrid) {
  EXPECT_TRUE(show(tuesday, {})->shows("Nothing planned this day"));
  const auto filtered = show(tuesday, {}, CalendarFilter{.exams = false});
  EXPECT_TRUE(filtered->shows("Nothing to show with this filter"));
  EXPECT_FALSE(filtered->shows("Two things overlap"));
  ASSERT_FALSE(filtered->commands().empty());
  EXPECT_EQ(filtered->commands().back(), (ViewCommands::Command{"scrollTo", "calendar-day-hour-0", "start", false}));
}

// The exam and the day off tie at -1, so this also covers the title as the last sorting rule and
// the different time wording of the two kinds.
TEST_F(CalendarDayViewTest, EntriesWithoutATimeAreRowsThatOpenTheirEntry) {
  DayEntry off = markedOff(entry("Dies academicus", DayEntry::Kind::dayOff, -1, -1));
  DayEntry exam = entry("Algebra", DayEntry::Kind::exam, -1, -1);
  const auto tester = show(tuesday, {exam, off});
  EXPECT_FALSE(tester->shows("Nothing planned this day")) << "the day is not empty";
  EXPECT_TRUE(tester->exists(ViewTester::label("Dies academicus, all day")));
  EXPECT_TRUE(tester->exists(ViewTester::label("Algebra, exam, no time")));
  EXPECT_TRUE(tester->shows("No time"));
  EXPECT_TRUE(tester->shows("All day"));
  // Sorted by the entry order: the day off (equal times) sorts by title after Algebra.
  const std::vector<std::string> texts = tester->shownTexts();
  EXPECT_LT(std::find(texts.begin(), texts.end(), "Algebra"), std::find(texts.begin(), texts.end(), "Dies academicus"));
  tester->tap(ViewTester::label("Dies academicus, all day"));
  EXPECT_EQ(openedIDs, (std::vector<std::string>{"Dies academicus"}));
}

// The second case has four entries that all collide, giving 4 * 3 / 2 = 6 pairs; two are listed, B
// and C is the third and must stay hidden. The last two cases set the limits: an end equal to the
// next start is no overlap, and neither is a clash with an entry that is off.
TEST_F(CalendarDayViewTest, TheBannerCountsOverlappingPairsAndTheCardsCarryTheMark) {
  const struct {
    const char* name;
    std::vector<DayEntry> entries;
    std::vector<std::string> bannerLines;
    std::vector<std::string> absent;
  } cases[] = {
      {"two",
       {entry("A", DayEntry::Kind::lesson, 540, 600), entry("B", DayEntry::Kind::lesson, 570, 630)},
       {"Two things overlap", "A and B  ·  09:30–10:00"},
       {"and 0 more"}},
      {"four",
       {entry("A", DayEntry::Kind::lesson, 540, 600), entry("B", DayEntry::Kind::lesson, 545, 600),
        entry("C", DayEntry::Kind::lesson, 550, 610), entry("D", DayEntry::Kind::lesson, 560, 620)},
       {"6 overlaps", "A and B  ·  09:05–10:00", "A and C  ·  09:10–10:00", "and 4 more"},
       {"B and C  ·  09:10–10:00"}},
      {"touching",
       {entry("A", DayEntry::Kind::lesson, 540, 600), entry("B", DayEntry::Kind::lesson, 600, 660)},
       {},
       {"Two things overlap"}},
      {"an off entry",
       {markedOff(entry("A", DayEntry::Kind::lesson, 540, 600)), entry("B", DayEntry::Kind::exam, 540, 600)},
       {},
       {"Two things overlap"}},
  };
  for (const auto& check : cases) {
    const auto tester = show(tuesday, check.entries);
    for (const std::string& line : check.bannerLines) EXPECT_TRUE(tester->shows(line)) << check.name << ": " << line;
    for (const std::string& line : check.absent) EXPECT_FALSE(tester->shows(line)) << check.name << ": " << line;
    // In every case of the table either all entries overlap or none do, so one flag covers them. A
    // new case with a mix would need its own expectation for each entry.
    const bool overlapping = !check.bannerLines.empty();
    for (const DayEntry& shown : check.entries) {
      const std::string label = shown.title + ", " + shown.timeLabel();
      EXPECT_EQ(tester->exists(ViewTester::label(label + ", overlaps with another")), overlapping) << check.name;
      EXPECT_EQ(tester->exists(ViewTester::label(label)), !overlapping) << check.name;
    }
  }
}

// Checks both sides of the 44 limit. At 64 an hour, 20 minutes would be about 21 tall and is
// raised to the minimum of 36, while 45 minutes gives 48; the card itself comes out 4 lower, at 32
// and 44.
TEST_F(CalendarDayViewTest, ACardShowsItsSecondLineFromFortyFourPointsAndOpensOnATap) {
  DayEntry brief = entry("Short", DayEntry::Kind::lesson, 540, 560, "R1");
  DayEntry longer = entry("Longer", DayEntry::Kind::lesson, 720, 765, "R2");
  longer.tag = "Changed";
  DayEntry shared1 = entry("Left", DayEntry::Kind::exam, 900, 990);
  DayEntry shared2 = entry("Right", DayEntry::Kind::lesson, 930, 990);
  const auto tester = show(tuesday, {brief, longer, shared1, shared2});
  EXPECT_FALSE(tester->shows("09:00–09:20  ·  R1")) << "32 pt tall: the title alone";
  EXPECT_TRUE(tester->shows("12:00–12:45  ·  R2")) << "44 pt tall";
  EXPECT_TRUE(tester->exists(ViewTester::label("Longer, 12:00–12:45, R2, Changed")));
  EXPECT_TRUE(tester->shows("15:00")) << "a shared card shows its start alone";
  EXPECT_TRUE(tester->shows("15:30"));

  tester->tap(ViewTester::label("Longer, 12:00–12:45, R2, Changed"));
  EXPECT_EQ(openedIDs, (std::vector<std::string>{"Longer"}));
}

// The late lesson starts at minute 1000, 16:40, yet today's grid opens by the clock: an hour above
// 13:20 falls in the 12:00 row, four below 08:00.
TEST_F(CalendarDayViewTest, TodayOpensAnHourAboveNowAndShowsTheMarkerWithinTheGrid) {
  model->clock->setDate(*Calendar::current().dateBySettingTime(13, 20, 0, monday));
  const auto today = show(monday, {entry("Late", DayEntry::Kind::lesson, 1000, 1060)});
  ASSERT_FALSE(today->commands().empty());
  EXPECT_EQ(today->commands().back().target, "calendar-day-hour-4") << "the 12:00 row";
  EXPECT_NE(today->page().app.find("translate(0px,341.33"), std::string::npos) << "5⅓ hours below 08:00";

  // 06:30 lies before the grid's first hour. Unchecked, the marker would land at (390 - 480) / 60
  // * 64 = -96, and the scroll target would be above row 0.
  model->clock->setDate(*Calendar::current().dateBySettingTime(6, 30, 0, monday));
  const auto early = show(monday, {});
  EXPECT_EQ(early->commands().back().target, "calendar-day-hour-0");
  EXPECT_EQ(early->page().app.find("translate(0px,-96px)"), std::string::npos) << "no marker above the grid";

  // The clock still stands on Monday, so Tuesday ignores it and opens by its first entry: an hour
  // above 16:40 is 15:40, in row 7 of a grid from 08:00.
  const auto otherDay = show(tuesday, {entry("Late", DayEntry::Kind::lesson, 1000, 1060)});
  EXPECT_EQ(otherDay->commands().back().target, "calendar-day-hour-7") << "an hour above 16:40";
}

}  // namespace
}  // namespace quorvel
