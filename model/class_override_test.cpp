/*
 * Checks an override's JSON form in both directions by comparing whole records or whole dumped
 * texts, so an extra, lost or reordered key fails too.
 */
#include "model/class_override.h"

#include <gtest/gtest.h>

#include "platform/foundation/json.h"

namespace quorvel {
namespace {

using Json = nlohmann::ordered_json;

// A missing key and an explicit null must give equal records, with the times and room empty.
TEST(ClassOverrideJson, MissingOrNullKindReadsAsSkipped) {
  const ClassOverride expected{"o1", "abc-1", "2025-03-10", "skipped", std::nullopt, std::nullopt, std::nullopt};
  EXPECT_EQ(Json::parse(R"({"id":"o1","classID":"abc-1","date":"2025-03-10"})").get<ClassOverride>(), expected);
  EXPECT_EQ(Json::parse(R"({"id":"o1","classID":"abc-1","date":"2025-03-10","kind":null})").get<ClassOverride>(),
            expected);
}

// With all seven members set, the dump must equal the input character for character, which also
// fixes the key order.
TEST(ClassOverrideJson, RoundTripsAModification) {
  const char* stored =
      R"({"id":"o2","classID":"abc-1","date":"2025-03-10","kind":"modified","start":"10:00","end":"11:30","room":"A 1"})";
  const ClassOverride change = Json::parse(stored).get<ClassOverride>();
  EXPECT_EQ(change, (ClassOverride{"o2", "abc-1", "2025-03-10", "modified", "10:00", "11:30", "A 1"}));
  EXPECT_EQ(Json(change).dump(), stored);
}

// Absent optionals produce no key at all, not a null.
TEST(ClassOverrideJson, LeavesOutAbsentTimesAndRoom) {
  const ClassOverride change{"o3", "abc-1", "2025-03-10", "cancelled", std::nullopt, std::nullopt, std::nullopt};
  EXPECT_EQ(Json(change).dump(), R"({"id":"o3","classID":"abc-1","date":"2025-03-10","kind":"cancelled"})");
}

// Three rows each lack one required member. The fourth has them all but a numeric `kind`: the
// default replaces an absent kind, not one of the wrong type.
TEST(ClassOverrideJson, RequiresIdClassAndDate) {
  for (const char* stored : {R"({"classID":"a","date":"2025-03-10"})", R"({"id":"o","date":"2025-03-10"})",
                             R"({"id":"o","classID":"a"})", R"({"id":"o","classID":"a","date":"2025-03-10","kind":1})"})
    EXPECT_THROW(Json::parse(stored).get<ClassOverride>(), std::exception) << stored;
}

}  // namespace
}  // namespace quorvel
