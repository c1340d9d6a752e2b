/*
 * Checks assignLanes on a table of small days and on items that share an id. An expected entry
 * gives the item's lane, then the lane count of its cluster.
 */
#include "model/lane_layout.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

// Fills only the fields assignLanes reads: the id and the two clock times.
ClassItem block(std::string id, std::string start, std::string end) {
  ClassItem item;
  item.id = std::move(id);
  item.start = std::move(start);
  item.end = std::move(end);
  return item;
}

using Lanes = std::map<std::string, ClassLane>;

// In the freed-lane case, "short" ends at 10:00, so "next" takes lane 0, while "long" keeps the
// cluster open until 12:00 and the count at 2. In the minimum case, "a" runs until 09:30 and so
// overlaps "b" at 09:20; without the minimum it ends at 09:10 and both stand alone.
TEST(AssignLanes, PlacesOverlappingItemsSideBySide) {
  const struct {
    const char* name;
    std::vector<ClassItem> items;
    std::int64_t minimum;
    Lanes expected;
  } cases[] = {
      {"nothing", {}, 0, {}},
      {"touching items do not overlap",
       {block("a", "09:00", "10:00"), block("b", "10:00", "11:00")},
       0,
       {{"a", {0, 1}}, {"b", {0, 1}}}},
      {"overlapping", {block("a", "09:00", "10:00"), block("b", "09:30", "10:30")}, 0, {{"a", {0, 2}}, {"b", {1, 2}}}},
      {"sorted by start, then end; a freed lane is reused",
       {block("long", "09:00", "12:00"), block("short", "09:00", "10:00"), block("next", "10:00", "11:00")},
       0,
       {{"short", {0, 2}}, {"long", {1, 2}}, {"next", {0, 2}}}},
      {"a short item lasts the minimum",
       {block("a", "09:00", "09:10"), block("b", "09:20", "10:00")},
       30,
       {{"a", {0, 2}}, {"b", {1, 2}}}},
      {"the same without a minimum",
       {block("a", "09:00", "09:10"), block("b", "09:20", "10:00")},
       0,
       {{"a", {0, 1}}, {"b", {0, 1}}}},
      {"clusters count their own lanes",
       {block("a", "08:00", "09:00"), block("b", "08:30", "09:30"), block("c", "08:45", "09:15"),
        block("d", "13:00", "14:00")},
       0,
       {{"a", {0, 3}}, {"b", {1, 3}}, {"c", {2, 3}}, {"d", {0, 1}}}},
  };
  for (const auto& [name, items, minimum, expected] : cases) EXPECT_EQ(assignLanes(items, minimum), expected) << name;
}

TEST(AssignLanes, TheLaterItemOfAnIdWins) {
  // Three items leave two entries, because the result is keyed by id.
  const Lanes lanes = assignLanes(
      {block("same", "09:30", "10:30"), block("other", "09:00", "10:00"), block("same", "09:00", "09:15")}, 0);
  // Sorted: same 09:00-09:15 (lane 0), other 09:00-10:00 (lane 1), same 09:30-10:30 (lane 0 again).
  EXPECT_EQ(lanes, (Lanes{{"same", {0, 2}}, {"other", {1, 2}}}));
  // An hour already exceeds the minimum of 30, and a lone item gets the full width.
  EXPECT_EQ(assignLanes({block("x", "09:00", "10:00")}, 30), (Lanes{{"x", {0, 1}}}));
}

}  // namespace
}  // namespace quorvel
