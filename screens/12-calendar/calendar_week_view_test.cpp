// The week layout: one hour range for every column, the hour height from the space
// given, the all-day row, lanes and marks per day, and its taps.
#include "screens/12-calendar/calendar_week_view.h"

#include <gtest/gtest.h>

#include "app/model/app_model_key.h"
#include "app/model/testing/app_model_fixture.h"
#include "model/day_key.h"
#include "platform/time/calendar.h"
#include "platform/ui/testing/view_tester.h"
#include "screens/12-calendar/testing/marked_off.h"

namespace quorvel {
namespace {

using testing::markedOff;

// The parsed result is dereferenced unchecked, so a key has to be a valid "2025-03-10" style day.
Date day(const char* key) { return *dayFormatter().parse(key); }

// The id doubles as the title, so a test can find a card by the same word it later expects in
// `openedIDs`. A start of -1 makes the entry untimed.
DayEntry entry(std::string id, int start, int end, DayEntry::Kind kind = DayEntry::Kind::lesson) {
  return DayEntry{.id = id, .kind = kind, .title = id, .color = Color::hex(0x3366CC), .startMin = start, .endMin = end};
}

// The hour labels are hidden from accessibility, so the tests count what the page draws.
int drawn(const ViewTester& tester, const std::string& label) {
  // The brackets of the surrounding markup are part of the needle, so "08" counts only where it is
  // an element's whole text and not inside "08:00".
  const std::string html = tester.page().app, needle = ">" + label + "<";
  int count = 0;
  for (std::size_t at = html.find(needle); at != std::string::npos; at = html.find(needle, at + 1)) ++count;
  return count;
}

class CalendarWeekViewTest : public AppModelTest {
protected:
  // The view's callbacks hold `this`, so the returned tester must not outlive the fixture. `days`
  // is copied, while `planned` is read at each drawing: fill it before calling `show`.
  std::unique_ptr<ViewTester> show(std::vector<Date> days, Size window = {1000, 800}) {
    Environment environment;
    environment.windowSize = window;
    environment.set<AppModelKey>(model.get());
    return std::make_unique<ViewTester>(
        [this, days](ViewContext&) {
          return CalendarWeekView(
              days,
              [this](Date date) {
                ++calls;
                // Days are looked up by their formatted key, and a day without a plan yields an
                // empty list instead of adding one to `planned`.
                const auto found = planned.find(dayFormatter().format(date));
                return found == planned.end() ? std::vector<DayEntry>{} : found->second;
              },
              [this](const DayEntry& opened) { openedIDs.push_back(opened.id); },
              [this](Date picked) { pickedDays.push_back(dayFormatter().format(picked)); }, 44, 64);
        },
        environment);
  }

  // Monday 2025-03-10 to Sunday 2025-03-16, stepped by calendar days.
  std::vector<Date> week() const {
    std::vector<Date> days;
    for (int offset = 0; offset < 7; ++offset)
      days.push_back(Calendar::current().addingDays(offset, day("2025-03-10")));
    return days;
  }

  std::map<std::string, std::vector<DayEntry>> planned;
  std::vector<std::string> openedIDs, pickedDays;
  int calls = 0;
};

TEST_F(CalendarWeekViewTest, TheHoursFillTheHeightButNeverBelowFortySixPoints) {
  const struct {
    double height;
    bool untimed;
    HourRange hours;
    double expected;
  } cases[] = {
      {800, false, {8, 19}, (800.0 - 64 - 12) / 11},
      {800, true, {8, 19}, (800.0 - 64 - 40 - 12) / 11},
      {400, false, {8, 19}, 46},
      {800, false, {6, 22}, 46},
      {800, false, {8, 8}, 800.0 - 64 - 12},
  };
  for (const auto& check : cases)
    EXPECT_DOUBLE_EQ(weekHourHeight(check.height, 64, check.untimed, check.hours), check.expected) << check.height;
}

TEST_F(CalendarWeekViewTest, ColumnsShareOneHourRangeAndTheAllDayRowShowsOnlyWhenNeeded) {
  const auto empty = show(week());
  EXPECT_EQ(drawn(*empty, "08"), 1);
  EXPECT_EQ(drawn(*empty, "19"), 1) << "the last hour is labelled";
  EXPECT_EQ(drawn(*empty, "07"), 0);
  EXPECT_EQ(drawn(*empty, "20"), 0);
  EXPECT_TRUE(empty->shows("MON"));
  EXPECT_TRUE(empty->shows("16"));

  // 375 / 60 gives 6 for the top of the grid, and 1290 rounded up to a whole hour gives 22 for its
  // end, hence no "23".
  planned["2025-03-11"] = {entry("Early", 375, 420)};
  // A start of -1 keeps the holiday out of the hour range and the lanes; it is drawn in the
  // all-day row.
  planned["2025-03-12"] = {markedOff(entry("Holiday", -1, -1, DayEntry::Kind::dayOff))};
  planned["2025-03-14"] = {entry("Late", 1200, 1290)};
  // Drawing the empty week has already counted its own calls.
  calls = 0;
  const auto busy = show(week());
  EXPECT_EQ(calls, 7) << "each day once per drawing";
  EXPECT_EQ(drawn(*busy, "06"), 1) << "Tuesday's 06:15 moves every column";
  EXPECT_EQ(drawn(*busy, "22"), 1) << "Friday's 21:30";
  EXPECT_EQ(drawn(*busy, "23"), 0);
  EXPECT_TRUE(busy->shows("Holiday"));
  busy->tap(ViewTester::text("Holiday"));
  EXPECT_EQ(openedIDs, (std::vector<std::string>{"Holiday"}));
}

TEST_F(CalendarWeekViewTest, OverlappingEntriesShareTheColumnAndHeadersPickTheirDay) {
  // A, Skipped and B collide around 09:30, and an entry that is off still takes a lane. Exam
  // starts after all of them have ended, so it has the column to itself.
  planned["2025-03-13"] = {entry("B", 570, 630), entry("A", 540, 600),
                           markedOff(entry("Skipped", 540, 600, DayEntry::Kind::lesson)),
                           entry("Exam", 720, 735, DayEntry::Kind::exam)};
  const auto tester = show(week());
  EXPECT_TRUE(tester->exists(ViewTester::label("A, 09:00–10:00")));
  EXPECT_TRUE(tester->exists(ViewTester::label("Skipped, 09:00–10:00")));
  // Shared cards show their start alone on the second line.
  EXPECT_TRUE(tester->shows("09:30"));
  // At about 65.8 pt an hour, 15 minutes would come to roughly 16 pt, so the card's smallest
  // height applies.
  EXPECT_FALSE(tester->shows("12:00–12:15")) << "a 15-minute card is 28 pt tall: its title alone";

  tester->tap(ViewTester::label("Exam, 12:00–12:15"));
  tester->tap(ViewTester::label("Thursday, March 13"));
  EXPECT_EQ(openedIDs, (std::vector<std::string>{"Exam"}));
  // Only the header's day is in the list: the tap on the Exam card opened the entry without also
  // picking its day.
  EXPECT_EQ(pickedDays, (std::vector<std::string>{"2025-03-13"}));
}

TEST_F(CalendarWeekViewTest, AnEmptyWeekListShowsOnlyTheHourScale) {
  // The hour labels are hidden from accessibility, so `shownTexts` stays empty while `drawn`,
  // which searches the markup, still finds them.
  const auto tester = show({});
  EXPECT_TRUE(tester->shownTexts().empty()) << "no headers, no chips";
  EXPECT_EQ(drawn(*tester, "08"), 1);
  EXPECT_EQ(drawn(*tester, "19"), 1);
}

}  // namespace
}  // namespace quorvel
