// The timeline arithmetic: hour range, overlaps and their pairs, lanes, card frames,
// the current-time line and the row a day opens at.
#include "screens/12-calendar/day_timeline_layout.h"

#include <gtest/gtest.h>

#include "screens/12-calendar/testing/marked_off.h"

namespace quorvel {
namespace {

using testing::markedOff;

// Title and id are the same; the kind and the rest keep their defaults.
DayEntry timed(std::string id, int start, int end) {
  return DayEntry{.id = id, .title = id, .startMin = start, .endMin = end};
}

TEST(DayTimelineLayoutTest, TheGridCoversEightToSevenAndGrowsToWholeHours) {
  // Each row probes one edge. 479 is the last minute that pulls the start to 7, and 1140 and 1141
  // lie on either side of a new row at the bottom. 23:59 and 24:00 both end at 24, and an entry
  // that is off widens the grid like any other.
  const struct {
    const char* name;
    std::vector<DayEntry> entries;
    HourRange expected;
  } cases[] = {
      {"nothing timed", {DayEntry{.id = "all-day"}}, {8, 19}},
      {"07:30–08:15", {timed("a", 450, 495)}, {7, 19}},
      {"07:59", {timed("a", 479, 540)}, {7, 19}},
      {"00:10", {timed("a", 10, 60)}, {0, 19}},
      {"ends 19:00", {timed("a", 600, 1140)}, {8, 19}},
      {"ends 19:01", {timed("a", 600, 1141)}, {8, 20}},
      {"ends 23:59", {timed("a", 1300, 1439)}, {8, 24}},
      {"ends 24:00", {timed("a", 1300, 1440)}, {8, 24}},
      {"an off entry counts", {markedOff(timed("a", 360, 420))}, {6, 19}},
  };
  // The row's name is printed on failure, since the loop reports the same source line for every
  // case.
  for (const auto& check : cases) EXPECT_EQ(hourRange(check.entries), check.expected) << check.name;
}

TEST(DayTimelineLayoutTest, OverlapsAndLanesFollowTheStrictRuleAndTheMinimumBlock) {
  // Overlaps and lanes are checked on the same entries because they may disagree: lanes count
  // entries that are off and the minimum block, overlaps use neither.
  const struct {
    const char* name;
    std::vector<DayEntry> entries;
    std::set<std::string> overlapping;
    std::vector<std::pair<std::string, std::string>> pairs;
    std::map<std::string, ClassLane> lanes;
  } cases[] = {
      {"touching", {timed("a", 540, 600), timed("b", 600, 660)}, {}, {}, {{"a", {0, 1}}, {"b", {0, 1}}}},
      {"overlapping",
       {timed("a", 540, 600), timed("b", 570, 630)},
       {"a", "b"},
       {{"a", "b"}},
       {{"a", {0, 2}}, {"b", {1, 2}}}},
      {"a lane reused in the cluster",
       {timed("a", 540, 720), timed("b", 570, 600), timed("c", 630, 660)},
       {"a", "b", "c"},
       {{"a", "b"}, {"a", "c"}},
       {{"a", {0, 2}}, {"b", {1, 2}}, {"c", {1, 2}}}},
      {"off shares lanes but never overlaps",
       {markedOff(timed("skipped", 600, 660)), timed("exam", 600, 660)},
       {},
       {},
       {{"skipped", {0, 2}}, {"exam", {1, 2}}}},
      // A 5-minute entry blocks its lane for 33 minutes: the next one at 09:20 goes beside it.
      {"short entries side by side",
       {timed("a", 540, 545), timed("b", 560, 600)},
       {},
       {},
       {{"a", {0, 2}}, {"b", {1, 2}}}},
      {"untimed entries are left out", {DayEntry{.id = "all-day"}, timed("a", 540, 600)}, {}, {}, {{"a", {0, 1}}}},
  };
  for (const auto& check : cases) {
    EXPECT_EQ(overlappingEntryIds(check.entries), check.overlapping) << check.name;
    std::vector<std::pair<std::string, std::string>> pairs;
    // Pairs are reduced to ids, so a failure shows short names and the order within each pair is
    // still checked.
    for (const auto& [first, second] : overlapPairs(check.entries)) pairs.emplace_back(first.id, second.id);
    EXPECT_EQ(pairs, check.pairs) << check.name;
    // 36 pt at 64 pt an hour makes the block 33 minutes: an entry from 540 to 545 holds its lane
    // until 573, past the next start at 560.
    EXPECT_EQ(dayEntryLanes(check.entries, minimumBlock(36, 64)), check.lanes) << check.name;
  }
}

TEST(DayTimelineLayoutTest, CountsPairsOfSeveralOverlapsInEntryOrder) {
  // Given out of order on purpose: by start time they run a, b, c, d. The latest start, 560, is
  // before the earliest end, 600, so all four overlap one another and give 4 * 3 / 2 = 6 pairs.
  const std::vector<DayEntry> four = {timed("d", 560, 620), timed("a", 540, 600), timed("c", 550, 610),
                                      timed("b", 545, 600)};
  const auto pairs = overlapPairs(four);
  // An ASSERT, as the lines below index up to `pairs[5]` and must not run on a shorter list.
  ASSERT_EQ(pairs.size(), 6u);
  EXPECT_EQ(pairs[0].first.id, "a");
  EXPECT_EQ(pairs[0].second.id, "b");
  EXPECT_EQ(pairs[5].first.id, "c");
  EXPECT_EQ(pairs[5].second.id, "d");
  // One entry overlapping two that do not overlap each other gives two pairs.
  EXPECT_EQ(overlapPairs({timed("a", 540, 720), timed("b", 540, 600), timed("c", 600, 660)}).size(), 2u);
}

TEST(DayTimelineLayoutTest, PlacesCardsInTheirLaneWithTheMinimumHeight) {
  const HourRange hours{7, 19};
  EXPECT_EQ(minimumBlock(36, 64), 33);
  // 07:30 is half an hour below 07:00, so 32 + 2 = 34 from the top; 45 minutes are 48 pt, less 4
  // for the gaps.
  EXPECT_EQ(dayCardFrame(timed("a", 450, 495), {0, 1}, hours, 64, 36, 300), (CardFrame{0, 34, 300, 44}));
  // Two hours down is 128 + 2 = 130, and lane 1 of 2 starts at half of 300. Ten minutes would
  // leave under 7 pt, so 36 - 4 applies.
  EXPECT_EQ(dayCardFrame(timed("a", 600, 610), {1, 2}, {8, 19}, 64, 36, 300), (CardFrame{150, 130, 150, 32}))
      << "a 10-minute entry is 32 tall";
}

TEST(DayTimelineLayoutTest, OpensOneHourAboveNowOrTheFirstEntryAndShowsTheLineOnlyWithinTheGrid) {
  const HourRange hours{8, 19};
  EXPECT_EQ(scrollToStart({}, hours, std::nullopt), 0);
  // 6 - 1 - 8 is negative and is raised to row 0; the now line is hidden as 390 lies before 480.
  EXPECT_EQ(scrollToStart({}, hours, 390), 0) << "06:30 today";
  EXPECT_FALSE(showsNowLine(hours, 390));
  EXPECT_EQ(scrollToStart({}, hours, 800), 4) << "13:20 today opens at 12:00";
  EXPECT_TRUE(showsNowLine(hours, 800));
  // 1140 is 19 * 60, the grid's lower edge, which still counts as inside.
  EXPECT_TRUE(showsNowLine(hours, 1140)) << "the last hour itself";
  EXPECT_FALSE(showsNowLine(hours, std::nullopt));
  // The entry at 10:00 is off, so 15:00 decides: 15 - 1 - 8 = 6.
  EXPECT_EQ(scrollToStart({markedOff(timed("off", 600, 660)), timed("b", 900, 960)}, hours, std::nullopt), 6)
      << "above the first attended entry";
  // With nothing attended, 10:00 is used after all: 10 - 1 - 8 = 1.
  EXPECT_EQ(scrollToStart({markedOff(timed("off", 600, 660))}, hours, std::nullopt), 1) << "else above the first entry";
  // 23 - 1 - 8 = 14 fits, since a grid from 8 to 24 has 15 as its last row.
  EXPECT_EQ(scrollToStart({timed("late", 1380, 1440)}, {8, 24}, std::nullopt), 14);
  // 23:50 would also ask for row 14, but this grid ends at 19 and its last row is 10.
  EXPECT_EQ(scrollToStart({}, hours, 1430), 10) << "never past the last row";
}

}  // namespace
}  // namespace quorvel
