/*
 * Checks the built-in leads, the exact text written, and the fallbacks, cleaning and failures on
 * reading, with a shared helper that decodes a literal.
 */
#include "model/reminder_defaults.h"

#include <gtest/gtest.h>

#include "platform/foundation/json.h"

namespace quorvel {
namespace {

ReminderDefaults decodedDefaults(std::string_view text) {
  return nlohmann::ordered_json::parse(text).get<ReminderDefaults>();
}

TEST(ReminderDefaults, StartsWithTheDefaultLeads) {
  const ReminderDefaults defaults;
  EXPECT_EQ(defaults.classes, std::vector<std::int64_t>{10});
  EXPECT_EQ(defaults.events, std::vector<std::int64_t>{10});
  EXPECT_EQ(defaults.exams, (std::vector<std::int64_t>{1440, 60}));
  EXPECT_EQ(defaults.meetups, std::vector<std::int64_t>{10});
}

TEST(ReminderDefaults, WritesAllFourKeysInOrderWithTheListsAsSet) {
  ReminderDefaults defaults;
  EXPECT_EQ(nlohmann::ordered_json(defaults).dump(),
            R"({"classes":[10],"events":[10],"exams":[1440,60],"meetups":[10]})");
  // The repeated 5 must survive writing and be dropped by reading.
  defaults.classes = {5, 5};
  const std::string written = nlohmann::ordered_json(defaults).dump();
  EXPECT_EQ(written, R"({"classes":[5,5],"events":[10],"exams":[1440,60],"meetups":[10]})");
  EXPECT_EQ(decodedDefaults(written).classes, std::vector<std::int64_t>{5});
}

TEST(ReminderDefaults, ReadsMissingKeysAsDefaultsAndCleansEveryList) {
  const ReminderDefaults defaults;
  EXPECT_EQ(decodedDefaults("{}"), defaults);
  EXPECT_EQ(decodedDefaults(R"({"classes":null})").classes, std::vector<std::int64_t>{10});
  EXPECT_EQ(decodedDefaults(R"({"exams":[60,1440,60]})").exams, (std::vector<std::int64_t>{1440, 60}));
  // An empty list means no reminders, unlike null or a missing key, so the default 10 must not
  // come back.
  EXPECT_EQ(decodedDefaults(R"({"meetups":[]})").meetups, std::vector<std::int64_t>{});
  // -3 is raised to 0 and 20000 lowered to 10079, then the larger goes first; the unknown key has
  // no effect.
  EXPECT_EQ(decodedDefaults(R"({"events":[-3,20000],"other":"ignored"})").events,
            (std::vector<std::int64_t>{10079, 0}));
}

TEST(ReminderDefaults, FailsOnAValueThatIsNotAListOfWholeNumbers) {
  // Each text is valid JSON, so the exception comes from decoding. The last is an array, which
  // fails before a list is looked up.
  for (const char* text : {R"({"classes":"10"})", R"({"exams":[60,"x"]})", R"({"meetups":[1.5]})", "[]"})
    EXPECT_THROW(decodedDefaults(text), std::exception) << text;
}

}  // namespace
}  // namespace quorvel
