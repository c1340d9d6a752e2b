/*
 * Feeds frames to rendered timetables and checks the blocks that come out, after a first table of
 * cases for the hour range alone. The fixture's fields are the input: `grid` and `timeline` read
 * them on every render, so a test sets them, renders through a `ViewTester`, reports the frames,
 * and only then asks `blockOf` for positions. A test that changes a field midway has to call
 * `rerender` before it looks again. Expected numbers are in points: hours since 08:00 times the
 * hour height, less the gap around a card.
 */
#include "screens/11-week/timeline_grid.h"

#include <gtest/gtest.h>

#include "app/model/testing/app_model_fixture.h"
#include "screens/11-week/testing/week_test_support.h"

namespace quorvel {
namespace {

using testing::Block;
using testing::blockOf;
using testing::Layout;
using testing::lesson;
using testing::reportFrames;
using testing::shownWith;

// The start rounds down to a whole hour and the end rounds up: 07:30 gives 7 and 19:01 gives 20,
// while 24:00 stays 24. The limits hold even for an end such as 25:30, which is cut to 24.
TEST(TimelineHourRangeTest, CoversEightToSevenAtLeastAndWidensToWholeHours) {
  struct Case {
    const char* name;
    std::vector<ClassItem> classes;
    std::pair<int, int> range;
  };
  const Case cases[] = {
      {"no classes", {}, {8, 19}},
      {"inside the day", {lesson("a", "A", 0, "09:00", "17:00")}, {8, 19}},
      {"early and late", {lesson("a", "A", 0, "07:30", "09:00"), lesson("b", "B", 3, "17:00", "19:01")}, {7, 20}},
      {"latest end 18:00", {lesson("a", "A", 0, "10:00", "18:00")}, {8, 19}},
      {"latest end 23:59", {lesson("a", "A", 0, "22:00", "23:59")}, {8, 24}},
      {"latest end 24:00", {lesson("a", "A", 0, "22:00", "24:00")}, {8, 24}},
      {"past midnight", {lesson("a", "A", 0, "00:10", "25:30")}, {0, 24}},
  };
  for (const Case& testCase : cases) EXPECT_EQ(timelineHourRange(testCase.classes), testCase.range) << testCase.name;
}

class TimelineGridTest : public AppModelTest {
protected:
  std::vector<ClassItem> classes;
  // Filled by the `onOpen` callback of both views, so a test can tell which class a tap handed
  // back.
  std::vector<ClassItem> opened;
  // Left empty, the views use an hour height of their own; the week tests below count on 52 pt
  // compact and 38 pt wide. Tests that set it get round numbers that do not depend on the layout.
  std::optional<double> hourOverride;
  Layout layout = Layout::compact;
  std::optional<Rect> dayBar;
  // Weekday numbers with Monday as 0, so this is Monday to Friday.
  std::vector<int> days{0, 1, 2, 3, 4};
  int timelineDay = 0;

  View grid() {
    View view = WeekGrid(classes, days, 0, dayBar, [this](const ClassItem& item) { opened.push_back(item); });
    if (hourOverride) view.environment<HourHeightKey>(hourOverride);
    return shownWith(std::move(view), *model, layout);
  }
  View timeline() {
    View view = DayTimeline(classes, timelineDay, 0, dayBar, [this](const ClassItem& item) { opened.push_back(item); });
    if (hourOverride) view.environment<HourHeightKey>(hourOverride);
    return shownWith(std::move(view), *model, layout);
  }
};

// Half an hour at 52 pt is only 26 pt, so the short class is raised to the 44 pt minimum and shown
// 42 pt high, less the 2 pt gap. Lanes must reckon with that raised height, or a class at 10:40
// would be drawn over the end of the one before it.
TEST_F(TimelineGridTest, CompactWeekBlocksAreAtLeast44PointsAndLanesCountTheMinimumBlock) {
  struct Case {
    const char* name;
    std::string secondStart;
    bool sideBySide;
  };
  // At 52 pt an hour the minimum block is 50 minutes: a 10:00-10:30 class counts until 10:50.
  const Case cases[] = {{"10:40 overlaps", "10:40", true}, {"10:50 starts a new cluster", "10:50", false}};
  for (const Case& testCase : cases) {
    classes = {lesson("short", "Stats", 0, "10:00", "10:30"), lesson("next", "Law", 0, testCase.secondStart, "11:30")};
    ViewTester tester([this](ViewContext&) { return grid(); });
    // 5 columns of 100 pt each, 96 pt inside their insets.
    reportFrames(tester, {{20, 100}, {500, 600}});
    const Block first = blockOf(tester, "short");
    const Block second = blockOf(tester, "next");
    EXPECT_EQ(first.height, 42) << testCase.name;
    EXPECT_EQ(first.y, 2 * 52) << testCase.name;
    // Two lanes halve the 96 pt inside a column. At 10:50 the first block has just ended, so both
    // classes get the full width again.
    EXPECT_EQ(first.width, testCase.sideBySide ? 48 : 96) << testCase.name;
    EXPECT_EQ(second.x, testCase.sideBySide ? 48 : 0) << testCase.name;
    EXPECT_EQ(second.width, testCase.sideBySide ? 48 : 96) << testCase.name;
  }
}

TEST_F(TimelineGridTest, BlocksGoToTheColumnOfTheirWeekdayAndTapsOpenTheirClass) {
  classes = {lesson("mon", "Maths", 0, "09:00", "10:30"), lesson("wed", "Maths", 2, "09:00", "10:30"),
             lesson("sat", "Sport", 5, "09:00", "10:00")};
  hourOverride = 60;
  ViewTester tester([this](ViewContext&) { return grid(); });
  reportFrames(tester, {{20, 100}, {500, 600}});
  // The number in the path is the column. It can be compared with the weekday here because `days`
  // runs from 0 without gaps.
  EXPECT_NE(blockOf(tester, "mon").path.find("/#0/"), std::string::npos) << blockOf(tester, "mon").path;
  EXPECT_NE(blockOf(tester, "wed").path.find("/#2/"), std::string::npos) << blockOf(tester, "wed").path;
  // One and a half hours at 60 pt, less the 2 pt gap.
  EXPECT_EQ(blockOf(tester, "mon").height, 90 - 2);
  EXPECT_EQ(blockOf(tester, "wed").y, 60);
  // Saturday has no column, though it still counts for the hours.
  EXPECT_FALSE(tester.exists(ViewTester::identity("sat")));
  tester.tap(ViewTester::label("Maths, Wednesday 09:00 to 10:30"));
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].id, "wed");
}

TEST_F(TimelineGridTest, WideColumnsShareTheWidthWithTheAxisOrFollowTheDayBar) {
  layout = Layout::wide;
  classes = {lesson("mon", "Maths", 0, "09:00", "10:00")};
  ViewTester tester([this](ViewContext&) { return grid(); });
  // Before the day bar is measured, 608 pt give each column 100 pt and the axis 108.
  reportFrames(tester, {{16, 100}, {608, 418}});
  // (608 - 108) / 5 is 100 pt a column, less 4 pt of insets.
  EXPECT_EQ(blockOf(tester, "mon").width, 96);
  EXPECT_EQ(blockOf(tester, "mon").height, 42) << "a 38 pt hour still gives a 44 pt block";

  // Once a frame is given, its width of 520 alone sets the columns, 104 pt each, and the reported
  // 608 no longer counts.
  dayBar = Rect{{200, 20}, {520, 48}};
  testing::rerender(tester);
  reportFrames(tester, {{16, 100}, {608, 418}});
  EXPECT_EQ(blockOf(tester, "mon").width, 520.0 / 5 - 4) << "the columns are the day bar's segments";
}

TEST_F(TimelineGridTest, DayTimelineLanesAndHeightsHaveNoMinimum) {
  hourOverride = 72;
  classes = {lesson("long", "A", 0, "10:00", "12:00"), lesson("inner", "B", 0, "10:30", "11:00"),
             lesson("later", "C", 0, "11:15", "11:45"), lesson("tiny", "D", 1, "10:00", "10:03")};
  ViewTester tester([this](ViewContext&) { return timeline(); });
  // 300 pt of layer: the row less the 36 pt axis and 8 pt trailing padding.
  reportFrames(tester, {{12, 100}, {344, 792}});
  // The three classes form one cluster of two lanes, because "long" overlaps both others. "inner"
  // ends at 11:00, so its lane is free again for "later" at 11:15 and no third lane is opened.
  EXPECT_EQ(blockOf(tester, "long").x, 0);
  EXPECT_EQ(blockOf(tester, "inner").x, 150);
  EXPECT_EQ(blockOf(tester, "later").x, 150) << "the lowest lane free at its start";
  EXPECT_EQ(blockOf(tester, "later").width, 150 - 8);
  EXPECT_EQ(blockOf(tester, "inner").height, 36 - 4);
  // 10:30 lies 2.5 hours below 08:00; the extra 2 pt is the upper half of the 4 pt gap.
  EXPECT_EQ(blockOf(tester, "inner").y, 2.5 * 72 + 2);

  timelineDay = 1;
  testing::rerender(tester);
  reportFrames(tester, {{12, 100}, {344, 792}});
  // Three minutes at 72 pt are 3.6 pt, less than the 4 pt gap, so the height stops at 0 instead of
  // turning negative.
  EXPECT_EQ(blockOf(tester, "tiny").height, 0);
  EXPECT_EQ(blockOf(tester, "tiny").width, 300 - 8);
}

TEST_F(TimelineGridTest, TheNowMarkerShowsOnlyTodayWithinTheHours) {
  // The test clock stands at Monday 12:00.
  classes = {lesson("now", "Maths", 0, "11:30", "12:30"), lesson("later", "Law", 0, "12:30", "13:00")};
  hourOverride = 60;
  ViewTester tester([this](ViewContext&) { return timeline(); });
  reportFrames(tester, {{12, 100}, {344, 660}});
  // The marker is recognised as the node that takes no taps. The search runs afresh on each call,
  // so it sees the tree as it is after a rerender.
  const auto marker = [&] {
    return testing::findNode(*tester.viewSession().tree().root,
                             [](const ResolvedNode& node) { return !node.node->style.hitTesting; });
  };
  ASSERT_NE(marker(), nullptr);
  EXPECT_EQ(marker()->node->style.placement().offsetY, 4 * 60) << "its top edge at 12:00 of a day from 08:00";
  // Tuesday is shown while the clock stays on Monday, so the marker has to go although 12:00 is
  // still within the hours.
  timelineDay = 1;
  testing::rerender(tester);
  EXPECT_EQ(marker(), nullptr);
}

// The start counts as in progress and the end does not: at 12:00 the class ending then is over and
// the one starting then is current. The Tuesday class covers the same time but is not today's.
TEST_F(TimelineGridTest, AClassInProgressTodayIsCurrentUntilItsEnd) {
  classes = {lesson("now", "Maths", 0, "11:30", "12:00"), lesson("on", "Law", 0, "12:00", "13:00"),
             lesson("tue", "Art", 1, "11:00", "13:00")};
  ViewTester tester([this](ViewContext&) { return grid(); });
  reportFrames(tester, {{20, 100}, {500, 600}});
  // A current card glows in its own colour; the others cast the plain black shadow.
  std::size_t glowing = 0;
  const std::function<void(const ResolvedNode&)> count = [&](const ResolvedNode& node) {
    // The shadow radius of 9 is what tells the glow from the plain shadow here, so a change to the
    // card's glow has to be made here as well.
    if (node.node->style.rare().shadow && node.node->style.rare().shadow->radius == 9) ++glowing;
    for (const ResolvedNode& child : node.children) count(child);
  };
  count(*tester.viewSession().tree().root);
  EXPECT_EQ(glowing, 1u);
}

}  // namespace
}  // namespace quorvel
