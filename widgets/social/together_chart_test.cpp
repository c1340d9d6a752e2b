/*
 * Checks the chart at two levels: the computed rows, blocks and needle for fixed instants, then
 * the drawn views once a size has been reported to them. The helpers build friends and entries
 * around one Monday, so slots of day 0 fall on the entry's own day at offset 0. Tests that read
 * positions call measureAll first, because the overlay's coordinates come from the size given to
 * its geometry reader.
 */
#include "widgets/social/together_chart.h"

#include "platform/time/calendar.h"
#include "widgets/kit/kit_test_fixture.h"
#include "widgets/social/friends_test_fixture.h"

namespace quorvel {
namespace {

// Monday 10 March 2025 at the given time.
Date chartMonday(int hour, int minute = 0) { return *Calendar::current().date(2025, 3, 10, hour, minute); }

// The id also forms the name and the email, so friends with different ids differ in all three.
Account chartFriend(std::string id, std::vector<Slot> schedule) {
  return {.id = id,
          .name = id + " Friend",
          .email = id + "@uni.example",
          .color = SubjectColor::sky,
          .schedule = std::move(schedule)};
}

Slot mondaySlot(std::string start, std::string end) {
  return {.day = 0, .start = std::move(start), .end = std::move(end), .subject = "Class"};
}

// The data is the student's own timetable. Left at its default it holds no classes, so the
// friends' slots alone decide which windows remain.
WTogetherChart chartAt(Date at, std::vector<Account> people, int offset = 0, QuorData data = {}) {
  return {.entry = QuorEntry::at(at, std::make_shared<const QuorData>(std::move(data))),
          .people = std::move(people),
          .offset = offset,
          .minimum = 45};
}

class TogetherChartTest : public WidgetKitTest {};

TEST_F(TogetherChartTest, WindowsThatAreOverFadeAndTheNeedleStandsOnlyOnTheEntrysDayInsideTheAxis) {
  // Busy 08:00-09:00, 10:00-12:00 and 13:00-19:00 leaves 09:00-10:00 and 12:00-13:00.
  const Account busy =
      chartFriend("b", {mondaySlot("08:00", "09:00"), mondaySlot("10:00", "12:00"), mondaySlot("13:00", "19:00")});
  // On Tuesday the friend is free all day.
  const struct Case {
    Date at;
    // Counted from the day of at: the case with 1 starts on Monday 3 March and so charts Tuesday 4
    // March.
    int offset;
    // Free windows end at 1140, which is 19:00, although the axis runs on to 1200. A day without
    // slots therefore gives the single window 480 to 1140.
    std::vector<WTogetherChart::Block> blocks;
    // Empty at 08:00 and 20:00, as both ends of the axis are excluded, and on the Tuesday, which
    // is not the entry's day. One minute past 08:00 is enough for a needle at 481.
    std::optional<std::int64_t> needle;
  } cases[] = {
      {chartMonday(12, 30), 0, {{{540, 600}, 0.35}, {{720, 780}, 1}}, 750},
      // A window that ends at the current minute is over.
      {chartMonday(13, 0), 0, {{{540, 600}, 0.35}, {{720, 780}, 0.35}}, 780},
      {chartMonday(12, 30) - 7 * 86400.0, 1, {{{480, 1140}, 1}}, std::nullopt},
      {chartMonday(8, 0), 0, {{{540, 600}, 1}, {{720, 780}, 1}}, std::nullopt},
      {chartMonday(20, 0), 0, {{{540, 600}, 0.35}, {{720, 780}, 0.35}}, std::nullopt},
      {chartMonday(8, 1), 0, {{{540, 600}, 1}, {{720, 780}, 1}}, 481},
  };
  for (const Case& each : cases) {
    const WTogetherChart chart = chartAt(each.at, {busy}, each.offset);
    EXPECT_EQ(chart.blocks(), each.blocks) << each.at.secondsSinceReferenceDate;
    EXPECT_EQ(chart.needle(), each.needle) << each.at.secondsSinceReferenceDate;
  }
}

TEST_F(TogetherChartTest, APausedFriendKeepsAnEmptyRowAndNarrowsNothing) {
  QuorData mine{.classes = {{.id = "c", .subject = "Maths", .day = 0, .start = "09:00", .end = "10:30"}}};
  // If these hours counted, the window 630 to 900 would shrink to 630 to 660, fall below the 45
  // minute minimum and vanish.
  const Account paused = withSharingPaused(chartFriend("p", {mondaySlot("11:00", "18:00")}));
  // The two slots overlap, so they have to come out as one interval: 900 to 960 and 930 to 1020
  // become 900 to 1020.
  const Account other = chartFriend("o", {mondaySlot("15:00", "16:00"), mondaySlot("15:30", "17:00")});
  const WTogetherChart chart = chartAt(chartMonday(8), {paused, other}, 0, mine);
  const std::vector<WTogetherChart::Row> rows = chart.rows();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_FALSE(rows[0].acc);
  EXPECT_EQ(rows[0].busy, (std::vector<Interval>{{540, 630}}));
  EXPECT_EQ(rows[1].acc->id, "p");
  EXPECT_TRUE(rows[1].busy.empty());
  EXPECT_EQ(rows[2].busy, (std::vector<Interval>{{900, 1020}}));
  // The student is busy 540 to 630 and the other friend 900 to 1020, which splits 480 to 1140 into
  // three windows. At 08:00 none has ended, so all are at full strength.
  EXPECT_EQ(chart.blocks(), (std::vector<WTogetherChart::Block>{{{480, 540}, 1}, {{630, 900}, 1}, {{1020, 1140}, 1}}));
  // Nobody passed: the student's own row and own free windows.
  const WTogetherChart alone = chartAt(chartMonday(8), {}, 0, mine);
  EXPECT_EQ(alone.rows().size(), 1u);
  EXPECT_EQ(alone.blocks(), (std::vector<WTogetherChart::Block>{{{480, 540}, 1}, {{630, 1140}, 1}}));
}

// Reports `size` to every view that measures itself, as the page does after a layout.
void measureAll(ViewTester& tester, Size size) {
  std::uint64_t sequence = 1;
  // Only nodes that listen for geometry get an event, each addressed by its path and all told the
  // same size.
  for (const ResolvedNode* measured :
       resolvedNodes(tester, [](const Node& node) { return node.handlers && node.handlers->geometry; })) {
    UiEvent reported;
    reported.sequence = sequence++;
    reported.kind = UiEventKind::geometry;
    reported.target = measured->path;
    reported.size = size;
    tester.viewSession().handle(reported);
  }
  tester.settle();
}

// Matching by prefix finds every block, since a block's identity ends in its start minute, as in
// free-540.
std::vector<const ResolvedNode*> withIdentity(ViewTester& tester, const std::string& prefix) {
  return resolvedNodes(tester, [&](const Node& node) { return node.identity.starts_with(prefix); });
}

TEST_F(TogetherChartTest, CompactAndRegularRowsDrawTheirLabelsAndBlocksOverTheBars) {
  const struct Case {
    bool compact;
    double youFont;
    double label;
  } cases[] = {{true, 7, 18}, {false, 8.5, 24}};
  for (const Case& each : cases) {
    WTogetherChart chart = chartAt(
        chartMonday(12, 30),
        {chartFriend("b", {mondaySlot("08:00", "09:00"), mondaySlot("10:00", "12:00"), mondaySlot("13:00", "19:00")})});
    chart.compact = each.compact;
    ViewTester tester = drawn([chart] { return chart.body(); });
    EXPECT_DOUBLE_EQ(textNode(tester, "You").node->style.font->size, each.youFont);
    // The height of 40 gives the numbers checked below: blocks are 40 + 8 = 48 tall and the needle
    // 40 + 10 = 50.
    measureAll(tester, {280, 40});
    // 09:00-10:00 is over and faded; 12:00-13:00 is not. The axis starts after the label column and its spacing.
    const double left = each.label + 7;
    const double barWidth = 280 - left;
    const auto blocks = withIdentity(tester, "free-");
    // A wrong count has to stop the test here, because the loop below indexes both blocks.
    ASSERT_EQ(blocks.size(), 2u) << each.compact;
    const struct Expected {
      // One hour is a twelfth of the axis, and 12:00 lies four hours in. For the compact chart the
      // bar is 255 wide, so the first block starts at 25 + 21.25 = 46.25.
      double x, width, opacity;
    } expected[] = {{left + barWidth / 12, barWidth / 12, 0.35}, {left + barWidth * 4 / 12, barWidth / 12, 1}};
    for (std::size_t index = 0; index < 2; ++index) {
      const Style& style = blocks[index]->node->style;
      EXPECT_NEAR(style.placement().offsetX, expected[index].x, 0.01) << each.compact << index;
      EXPECT_NEAR(style.placement().offsetY, -4, 0.01);
      EXPECT_NEAR(*style.placement().width, expected[index].width, 0.01) << each.compact << index;
      EXPECT_NEAR(*style.placement().height, 48, 0.01);
      EXPECT_DOUBLE_EQ(style.opacity.value_or(1), expected[index].opacity) << each.compact << index;
    }
    const auto needle = withIdentity(tester, "now");
    ASSERT_EQ(needle.size(), 1u);
    // 12:30 is minute 750, 270 past the start of the axis; the 1 taken off is half the needle's
    // width.
    EXPECT_NEAR(needle[0]->node->style.placement().offsetX, left + barWidth * 270 / 720 - 1, 0.01);
    EXPECT_NEAR(*needle[0]->node->style.placement().height, 50, 0.01);
  }
}

TEST_F(TogetherChartTest, TheLoneNeedleStandsOnlyStrictlyInsideItsAxis) {
  const struct Case {
    std::int64_t now;
    // At a width of 720 a minute is one point, so 840 gives 360 - 1 = 359 and 481 gives 1 - 1 = 0.
    // No value means nothing is drawn.
    std::optional<double> x;
  } cases[] = {{480, std::nullopt}, {1200, std::nullopt}, {400, std::nullopt}, {840, 359}, {481, 0}};
  for (const Case& each : cases) {
    ViewTester tester = drawn([now = each.now] { return WNowNeedle(now, 40); });
    measureAll(tester, {720, 60});
    const auto drawnShapes = shapes(tester);
    // The needle is the only shape this view can draw, so the number of shapes tells whether it is
    // there.
    ASSERT_EQ(drawnShapes.size(), each.x ? 1u : 0u) << each.now;
    if (!each.x) continue;
    EXPECT_NEAR(drawnShapes[0]->node->style.placement().offsetX, *each.x, 0.01);
    // The needle is centred in the height offered: (60 - 40) / 2 = 10.
    EXPECT_NEAR(drawnShapes[0]->node->style.placement().offsetY, 10, 0.01);
  }
  ViewTester scale = drawn([] { return WHourScale(31); });
  EXPECT_EQ(scale.shownTexts(), (std::vector<std::string>{"8", "11", "14", "17", "20"}));
}

}  // namespace
}  // namespace quorvel
