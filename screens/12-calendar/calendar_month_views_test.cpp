// The month-shaped views: the full-month grid (cells, marks, chip capacity and "+N",
// taps), the month list (listed days, rows, scrolling) and the year's heat map.
#include <gtest/gtest.h>

#include <set>

#include "app/model/app_model_key.h"
#include "app/model/testing/app_model_fixture.h"
#include "model/day_key.h"
#include "platform/time/calendar.h"
#include "platform/ui/testing/view_tester.h"
#include "screens/12-calendar/calendar_full_month.h"
#include "screens/12-calendar/calendar_list_view.h"
#include "screens/12-calendar/calendar_year_view.h"
#include "screens/12-calendar/testing/marked_off.h"

namespace quorvel {
namespace {

using testing::markedOff;

// `key` must be a valid day key, as the parsed optional is dereferenced straight away.
Date day(const char* key) { return *dayFormatter().parse(key); }

// The id doubles as the title, so a test can look for either by one name. A start of -1 stands for
// an entry without a time.
DayEntry entry(std::string id, int start, int end, DayEntry::Kind kind = DayEntry::Kind::lesson) {
  return DayEntry{.id = id, .kind = kind, .title = id, .color = Color::hex(0x3366CC), .startMin = start, .endMin = end};
}

std::string keyOf(const std::optional<Date>& date) { return date ? dayFormatter().format(*date) : "-"; }

// Feeds the month views from `planned` and records the days they hand back in `picked`, so a test
// sets up entries by key, taps and compares strings. The callbacks capture the fixture and must
// not outlive it.
class CalendarMonthViewsTest : public AppModelTest {
protected:
  Environment environment(Size window = {390, 700}) {
    Environment chosen;
    chosen.windowSize = window;
    chosen.set<AppModelKey>(model.get());
    return chosen;
  }

  // Entries by day key.
  std::map<std::string, std::vector<DayEntry>> planned;
  // Looks into `planned` at each call rather than copying it, so a later edit of the map shows up
  // the next time a view asks. A day that is not in the map has no entries.
  std::function<std::vector<DayEntry>(Date)> entriesOf() {
    return [this](Date date) {
      const auto found = planned.find(dayFormatter().format(date));
      return found == planned.end() ? std::vector<DayEntry>{} : found->second;
    };
  }
  std::vector<std::string> picked;
  std::function<void(Date)> pick() {
    return [this](Date date) { picked.push_back(dayFormatter().format(date)); };
  }

  const ResolvedNode& cell(ViewTester& tester, const std::string& label) {
    return tester.find(ViewTester::label(label));
  }
  static std::string valueOf(const ResolvedNode& node) { return node.node->style.rare().accessibilityValue; }
};

TEST_F(CalendarMonthViewsTest, MonthGridsStartOnMondayAndFillWholeWeeks) {
  // Leading blanks come from the weekday, then the total rounds up to whole weeks. April 1, 2025
  // is a Tuesday, weekday 3, so (3 + 5) % 7 = 1 blank; 1 + 30 = 31 cells round up to 35.
  const struct {
    const char* month;
    std::size_t leading, count;
  } cases[] = {
      {"2021-02-01", 0, 28},  // a Monday, 28 days: 4 rows
      {"2025-03-01", 5, 42},  // a Saturday, 31 days: 6 rows
      {"2024-09-01", 6, 42},  // a Sunday, 30 days: 6 rows
      {"2025-04-01", 1, 35},
  };
  for (const auto& check : cases) {
    const std::vector<std::optional<Date>> cells = fullMonthCells(day(check.month));
    EXPECT_EQ(cells.size(), check.count) << check.month;
    for (std::size_t index = 0; index < check.leading; ++index) EXPECT_FALSE(cells[index]) << check.month;
    EXPECT_EQ(keyOf(cells[check.leading]), check.month);
  }
}

TEST_F(CalendarMonthViewsTest, ARowShowsAsManyChipsAsFitAndSumsUpTheRest) {
  // At 100 high four chips fit. Four entries all show, but with five the overflow line takes the
  // fourth place and three chips remain. At 40 only one fits, so two entries leave no chip and
  // just the line. No entries means neither chips nor a line.
  const struct {
    double height;
    std::size_t count;
    ChipLimit expected;
  } cases[] = {
      {100, 4, {4, false}}, {100, 5, {3, true}}, {100, 9, {3, true}}, {40, 1, {1, false}},
      {40, 2, {0, true}},   {60, 2, {2, false}}, {60, 3, {1, true}},  {26, 0, {0, false}},
  };
  for (const auto& check : cases)
    EXPECT_EQ(chipLimit(check.height, check.count), check.expected) << check.height << " pt, " << check.count;
}

TEST_F(CalendarMonthViewsTest, TheFullMonthMarksDaysSpeaksThemAndHandsBackATappedDay) {
  // March 2025 has six rows: 100 pt each in a 600 pt tall window.
  planned["2025-03-10"] = {entry("Maths", 540, 600), entry("Physics", 570, 630), entry("Lunch", 720, 780),
                           entry("Gym", 1000, 1060), entry("Choir", 1100, 1160), entry("Reading", -1, -1)};
  // Both run from 540 to 600, so only the off mark keeps them from counting as an overlap.
  planned["2025-03-11"] = {markedOff(entry("Skipped", 540, 600, DayEntry::Kind::lesson)),
                           entry("Exam", 540, 600, DayEntry::Kind::exam)};
  planned["2025-03-12"] = {entry("One", 540, 600), entry("Two", 600, 660), entry("Three", 700, 760),
                           entry("Four", 800, 860)};
  ViewTester tester(
      [&](ViewContext&) {
        return CalendarFullMonth(day("2025-03-01"), day("2025-03-10"), day("2025-03-12"), entriesOf(), pick());
      },
      environment({390, 600}));
  // Reading has no time and sorts first. The chips are then Reading, Maths and Physics, leaving
  // three for "+3", while the spoken value names four and counts 2 more. Maths until 600 and
  // Physics from 570 are the one overlap.
  EXPECT_EQ(valueOf(cell(tester, "Monday, March 10")),
            "Reading, Maths, Physics, Lunch, and 2 more. Two things overlap");
  EXPECT_TRUE(tester.shows("+3")) << "six entries at capacity 4: three chips and the line";
  EXPECT_TRUE(tester.shows("Physics"));
  EXPECT_FALSE(tester.shows("Lunch")) << "not drawn as a chip";
  EXPECT_EQ(valueOf(cell(tester, "Tuesday, March 11")), "Exam, Skipped") << "an off entry never overlaps";
  EXPECT_EQ(valueOf(cell(tester, "Wednesday, March 12")), "One, Two, Three, Four");
  EXPECT_TRUE(tester.shows("Four")) << "exactly the capacity";
  EXPECT_EQ(valueOf(cell(tester, "Thursday, March 13")), "Nothing planned");
  EXPECT_EQ(cell(tester, "Wednesday, March 12").node->style.rare().accessibilitySelected, true);
  // An unset value counts as not selected. Today is the 10th and the selected day the 12th, so
  // neither mark can stand in for the other.
  EXPECT_FALSE(cell(tester, "Monday, March 10").node->style.rare().accessibilitySelected.value_or(false));

  // The 14th has nothing planned, which shows that empty days can be tapped too.
  tester.tap(ViewTester::label("Friday, March 14"));
  EXPECT_EQ(picked, (std::vector<std::string>{"2025-03-14"}));
}

TEST_F(CalendarMonthViewsTest, TheListShowsDaysWithEntriesAndTodayAndScrollsFromTodayOn) {
  planned["2025-03-03"] = {entry("Past", 540, 600)};
  planned["2025-03-12"] = {entry("Exam", -1, -1, DayEntry::Kind::exam), entry("A", 540, 600), entry("B", 570, 630),
                           entry("Trip", -1, -1, DayEntry::Kind::event)};
  // Index 2 is B, in the order written above, before the view sorts its own copy. The tag alone
  // does not mark B as off, so B still counts as overlapping.
  planned["2025-03-12"][2].tag = "Cancelled";
  std::vector<std::string> opened;
  // `month` and `filter` are captured by value, since the tester can build its view after this
  // lambda has returned. `filter` only changes the wording of empty texts here, as entriesOf()
  // does not filter.
  const auto list = [&](Date month, CalendarFilter filter) {
    return std::make_unique<ViewTester>(
        [&, month, filter](ViewContext&) {
          return CalendarListView(month, day("2025-03-10"), entriesOf(), filter != CalendarFilter{},
                                  [&](const DayEntry& shown) { opened.push_back(shown.id); });
        },
        environment());
  };
  const auto march = list(day("2025-03-01"), CalendarFilter{});
  std::vector<std::string> days;
  for (const ListedDay& listed : listedDays(day("2025-03-01"), day("2025-03-10"), entriesOf()))
    days.push_back(dayFormatter().format(listed.date));
  EXPECT_EQ(days, (std::vector<std::string>{"2025-03-03", "2025-03-10", "2025-03-12"}));
  EXPECT_TRUE(march->exists(ViewTester::label("Monday, March 10, today")));
  EXPECT_TRUE(march->shows("Nothing planned")) << "today's empty card";
  EXPECT_TRUE(march->shows("No time"));
  EXPECT_TRUE(march->shows("All day"));
  EXPECT_TRUE(march->exists(ViewTester::label("Exam, All day")));
  EXPECT_TRUE(march->exists(ViewTester::label("A, 09:00–10:00, overlaps with another")));
  EXPECT_TRUE(march->exists(ViewTester::label("B, 09:30–10:30, Cancelled, overlaps with another")));
  ASSERT_FALSE(march->commands().empty());
  // The 10th is listed but empty, so the target is the 12th.
  EXPECT_EQ(march->commands().back(), (ViewCommands::Command{"scrollTo", "2025-03-12", "start", false}));
  march->tap(ViewTester::label("Past, 09:00–10:00"));
  EXPECT_EQ(opened, (std::vector<std::string>{"Past"}));

  const auto april = list(day("2025-04-01"), CalendarFilter{});
  EXPECT_TRUE(april->shows("Nothing planned in April"));
  EXPECT_TRUE(april->commands().empty()) << "a month without today is not scrolled";
  EXPECT_TRUE(
      list(day("2025-04-01"), CalendarFilter{.hideCancelled = true})->shows("Nothing to show with this filter"));

  planned.erase("2025-03-12");
  EXPECT_EQ(list(day("2025-03-01"), CalendarFilter{.hideCancelled = true})->commands().back().target, "2025-03-10")
      << "no later entries: today";
}

TEST_F(CalendarMonthViewsTest, TheYearTintsDaysByCountAndHandsBackDaysAndMonths) {
  // Each pair sits on both sides of a step: the third column comes above 760, the fourth above
  // 1150.
  EXPECT_EQ(yearColumns(760), 2);
  EXPECT_EQ(yearColumns(761), 3);
  EXPECT_EQ(yearColumns(1150), 3);
  EXPECT_EQ(yearColumns(1151), 4);
  // Four things already give the strongest tint, so nine look the same.
  const std::pair<int, double> heat[] = {{0, 0}, {1, 0.26}, {2, 0.36}, {3, 0.46}, {4, 0.55}, {9, 0.55}};
  for (const auto& [count, intensity] : heat) EXPECT_NEAR(heatIntensity(count), intensity, 1e-9) << count;

  std::vector<std::string> months;
  // Collects the days the view asks about, which tells which month cards have been built. Being a
  // set, it does not grow when a day is asked for twice.
  std::set<std::string> counted;
  const auto year = [&](int shown) {
    return std::make_unique<ViewTester>(
        [&, shown](ViewContext&) {
          return CalendarYearView(
              shown,
              [&](Date date) {
                counted.insert(dayFormatter().format(date));
                return Calendar::current().components(date).day == 5 ? 3 : 0;
              },
              pick(), [&](Date first) { months.push_back(dayFormatter().format(first)); });
        },
        environment());
  };
  const auto current = year(2025);
  EXPECT_TRUE(counted.empty()) << "no card is built before the page shows where it goes";
  EXPECT_EQ(current->findAll(ViewTester::text("M")).size(), 0u);
  // Scrolling an empty card into view makes the page build that month; its id goes by month
  // number.
  for (const char* month : {"empty-3", "empty-6"}) current->scrollIntoView(ViewTester::identity(month));
  EXPECT_EQ(counted.size(), 31u + 30u) << "only the days of March and June are counted";
  EXPECT_TRUE(counted.contains("2025-03-01") && counted.contains("2025-06-30"));
  EXPECT_FALSE(counted.contains("2025-04-01"));
  EXPECT_TRUE(current->exists(ViewTester::identity("empty-4"))) << "April waits as its empty card";
  EXPECT_TRUE(current->exists(ViewTester::label("Wednesday, March 5, 3 things")));
  EXPECT_TRUE(current->exists(ViewTester::label("Thursday, March 6")));
  EXPECT_EQ(current->findAll(ViewTester::text("M")).size(), 2u) << "one Monday letter per month built";
  // A day goes to one callback and a month's name to the other, which gets the first day of that
  // month.
  current->tap(ViewTester::label("Monday, March 10"));
  current->tap(ViewTester::text("June"));
  EXPECT_EQ(picked, (std::vector<std::string>{"2025-03-10"}));
  EXPECT_EQ(months, (std::vector<std::string>{"2025-06-01"}));
}

}  // namespace
}  // namespace quorvel
