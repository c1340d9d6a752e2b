/*
 * Fixes the JSON form of ranges and plans, the two lookups and the loading from shared storage.
 * The JSON tests decode a literal and compare the dumped text with it, so key order and omitted
 * keys count as well as content. The storage test puts good and bad values side by side to show
 * that each one succeeds or falls back alone.
 */
#include "model/plan_snapshot.h"

#include <gtest/gtest.h>

#include "model/shared_storage.h"
#include "platform/container/testing/temporary_container.h"
#include "platform/foundation/json.h"

namespace quorvel {
namespace {

using Json = nlohmann::ordered_json;

TEST(DayOffRangeJson, RoundTripsAndRequiresAllFour) {
  const char* stored = R"({"id":"r1","start":"2025-04-14","end":"2025-04-25","label":"Easter break"})";
  const DayOffRange range = Json::parse(stored).get<DayOffRange>();
  EXPECT_EQ(range, (DayOffRange{"r1", "2025-04-14", "2025-04-25", "Easter break"}));
  EXPECT_EQ(Json(range).dump(), stored);
  EXPECT_THROW(Json::parse(R"({"id":"r1","start":"2025-04-14","end":"2025-04-25"})").get<DayOffRange>(),
               std::exception);
  // One bad element fails the whole list: the first range is complete, but the second has only an
  // id.
  EXPECT_THROW(Json::parse(R"([{"id":"r1","start":"2025-04-14","end":"2025-04-25","label":"x"},{"id":"r2"}])")
                   .get<std::vector<DayOffRange>>(),
               std::exception);
}

TEST(PlanSnapshotJson, WritesAndRequiresAllFourKeys) {
  // The term has just an end and the override just four keys; as the dump must equal this text,
  // absent values are left out and not written as null.
  const char* stored = R"({"overrides":[{"id":"o","classID":"a","date":"2025-03-10","kind":"skipped"}],"events":[],)"
                       R"("ranges":[],"term":{"end":"2025-07-18"}})";
  const PlanSnapshot plan = Json::parse(stored).get<PlanSnapshot>();
  ASSERT_EQ(plan.overrides.size(), 1u);
  EXPECT_EQ(plan.term.end, "2025-07-18");
  EXPECT_EQ(Json(plan).dump(), stored);
  // Empty lists and an empty term are still written, because reading throws when a key such as
  // "term" is absent.
  EXPECT_EQ(Json(PlanSnapshot{}).dump(), R"({"overrides":[],"events":[],"ranges":[],"term":{}})");
  EXPECT_THROW(Json::parse(R"({"overrides":[],"events":[],"ranges":[]})").get<PlanSnapshot>(), std::exception);
}

TEST(PlanSnapshot, RangeContainingTakesTheFirstRangeIncludingBothEnds) {
  PlanSnapshot plan;
  // The backwards range can hold no key, not even the 15th between its ends. The inner range also
  // covers the 15th but comes after easter, so it loses there.
  plan.ranges = {{"backwards", "2025-04-20", "2025-04-10", "Never"},
                 {"easter", "2025-04-14", "2025-04-25", "Easter"},
                 {"inner", "2025-04-15", "2025-04-16", "Inner"}};
  EXPECT_EQ(plan.rangeContaining("2025-04-13"), nullptr);
  EXPECT_EQ(plan.rangeContaining("2025-04-14")->id, "easter");
  EXPECT_EQ(plan.rangeContaining("2025-04-15")->id, "easter");
  EXPECT_EQ(plan.rangeContaining("2025-04-25")->id, "easter");
  EXPECT_EQ(plan.rangeContaining("2025-04-26"), nullptr);
}

TEST(PlanSnapshot, OverrideForMatchesTheClassWithoutCaseAndTheDayExactly) {
  PlanSnapshot plan;
  plan.overrides = {{"1", "abc-1", "2025-03-11", "skipped", {}, {}, {}},
                    {"2", "ABC-1", "2025-03-10", "cancelled", {}, {}, {}},
                    {"3", "abc-1", "2025-03-10", "attending", {}, {}, {}}};
  // Override 1 has another day; 2 and 3 both fit, and 2 wins because it is stored first.
  EXPECT_EQ(plan.overrideFor("Abc-1", "2025-03-10")->id, "2");
  EXPECT_EQ(plan.overrideFor("abc-1", "2025-03-11")->id, "1");
  EXPECT_EQ(plan.overrideFor("abc-1", "2025-03-12"), nullptr);
  EXPECT_EQ(plan.overrideFor("abc-2", "2025-03-10"), nullptr);
}

TEST(PlanSnapshot, LoadSharedReadsEachValueOnItsOwn) {
  TemporaryContainer container;
  // Nothing has been stored yet, so the load must equal a default plan.
  EXPECT_EQ(PlanSnapshot::loadShared(), PlanSnapshot{});
  sharedDefaults().setData("quorvel.overrides.v1", R"([{"id":"o","classID":"c","date":"2025-03-10"}])");
  sharedDefaults().setData("quorvel.ranges.v1",
                           R"([{"id":"r","start":"2025-03-10","end":"2025-03-14","label":"Break"}])");
  // Text that is not JSON and a term whose start is a number both fall back, without disturbing
  // the overrides and ranges stored above.
  sharedDefaults().setData("quorvel.events.v1", "not json");
  sharedDefaults().setData("quorvel.term.v1", R"({"start":7})");
  const PlanSnapshot plan = PlanSnapshot::loadShared();
  ASSERT_EQ(plan.overrides.size(), 1u);
  EXPECT_EQ(plan.overrides[0].classID, "c");
  ASSERT_EQ(plan.ranges.size(), 1u);
  EXPECT_EQ(plan.ranges[0].label, "Break");
  EXPECT_TRUE(plan.events.empty());
  EXPECT_EQ(plan.term, Term{});
}

}  // namespace
}  // namespace quorvel
