/*
 * Checks the reminder store against three outputs: its observed map, the JSON in shared defaults
 * and the calls to `onChange`, which the fixture records in `changes`. Loading happens in the
 * constructor, so the loading tests plant text first and then build a store of their own. To prove
 * that a call writes nothing, a test removes the stored key and checks that it stays absent.
 */
#include "stores/meetup_reminder_store.h"

#include "platform/observation/testing/notification_counter.h"
#include "stores/testing/store_test_fixture.h"

#include <cstdint>
#include <limits>

namespace quorvel {
namespace {

using Json = nlohmann::ordered_json;
using Leads = std::optional<std::vector<std::int64_t>>;

class MeetupReminderStoreTest : public StoreTest {
protected:
  MeetupReminderStoreTest() {
    reminders.onChange = [this](const std::string& id, const Leads& leads) { changes.emplace_back(id, leads); };
  }
  MeetupReminderStore reminders;
  std::vector<std::pair<std::string, Leads>> changes;
};

TEST_F(MeetupReminderStoreTest, StartsEmptyAndWritesAnEmptyObject) {
  EXPECT_TRUE(reminders.leads().empty());
  EXPECT_EQ(*stored("quorvel.meetupreminders.v1"), Json::object());
}

// Loading does not normalise: the capital letters and the ascending order 5, 60 stay as stored.
TEST_F(MeetupReminderStoreTest, LoadsTheStoredMapAsIs) {
  store("quorvel.meetupreminders.v1", R"({"Meet-A":[5,60],"b":[]})");
  MeetupReminderStore loaded;
  EXPECT_EQ(loaded.leads(), (MeetupReminderStore::Leads{{"Meet-A", {5, 60}}, {"b", {}}}));
  store("quorvel.meetupreminders.v1", R"({"a":["10"]})");
  MeetupReminderStore unreadable;
  EXPECT_TRUE(unreadable.leads().empty());
  // An unreadable map is replaced in storage by the empty one during construction.
  EXPECT_EQ(*stored("quorvel.meetupreminders.v1"), Json::object());
}

TEST_F(MeetupReminderStoreTest, ReadsLeadsAsTheyAreStoredAndNothingOfAMapWithAnotherKindOfValue) {
  // 3000000000 does not fit in 32 bits, the second number is the lowest 64-bit value, and 60.0 is
  // accepted because it is whole.
  store("quorvel.meetupreminders.v1", R"({"a":[3000000000,-9223372036854775808,60.0],"b":[10]})");
  EXPECT_EQ(
      MeetupReminderStore().leads(),
      (MeetupReminderStore::Leads{{"a", {3000000000, std::numeric_limits<std::int64_t>::min(), 60}}, {"b", {10}}}));
  // One bad value also costs the valid "b". 9223372036854775808 is one more than a signed 64-bit
  // integer can hold; the last two texts have the wrong shape, a number for a list and an array
  // for the object.
  for (const char* stored : {R"({"a":[10.7],"b":[10]})", R"({"a":[true],"b":[10]})", R"({"a":null,"b":[10]})",
                             R"({"a":[9223372036854775808]})", R"({"a":10})", R"([[10]])"}) {
    store("quorvel.meetupreminders.v1", stored);
    EXPECT_TRUE(MeetupReminderStore().leads().empty()) << stored;
  }
}

// Duplicates go and the order is descending. -5 and 20000 are pulled to the limits 0 and 10079,
// and of eight values the six largest stay. An empty list remains an entry of its own.
TEST_F(MeetupReminderStoreTest, SetsNormalisedLeadsUnderTheLowerCaseId) {
  const struct {
    std::vector<std::int64_t> given;
    std::vector<std::int64_t> stored;
  } cases[] = {
      {{10, 30, 10}, {30, 10}},
      {{-5, 20000}, {10079, 0}},
      {{1, 2, 3, 4, 5, 6, 7, 8}, {8, 7, 6, 5, 4, 3}},
      {{}, {}},
  };
  for (const auto& each : cases) {
    // The cases share one id, so each list must differ from the one before it; an equal list would
    // report nothing and fail the size check.
    changes.clear();
    reminders.setLeadsForMeetup(each.given, "MEET-1");
    EXPECT_EQ(reminders.leadsForMeetup("meet-1"), each.stored);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0], (std::pair<std::string, Leads>{"meet-1", each.stored}));
    EXPECT_EQ((*stored("quorvel.meetupreminders.v1"))["meet-1"], Json(each.stored));
  }
}

TEST_F(MeetupReminderStoreTest, UnchangedEntriesCostNothing) {
  reminders.setLeadsForMeetup(std::vector<std::int64_t>{30, 10}, "m");
  changes.clear();
  NotificationCounter counter([&] { reminders.leads(); });
  sharedDefaults().remove("quorvel.meetupreminders.v1");
  // Normalises to 30, 10 under "m", which is what the store already holds.
  reminders.setLeadsForMeetup(std::vector<std::int64_t>{10, 30, 30}, "M");
  reminders.setLeadsForMeetup(std::nullopt, "other");
  EXPECT_EQ(counter.count, 0);
  EXPECT_TRUE(changes.empty());
  EXPECT_FALSE(stored("quorvel.meetupreminders.v1"));

  reminders.setLeadsForMeetup(std::nullopt, "m");
  EXPECT_EQ(counter.count, 1);
  EXPECT_EQ(changes, (std::vector<std::pair<std::string, Leads>>{{"m", std::nullopt}}));
  EXPECT_EQ(*stored("quorvel.meetupreminders.v1"), Json::object());
}

TEST_F(MeetupReminderStoreTest, ReplaceAllTakesTheBackendsMapSilently) {
  reminders.setLeadsForMeetup(std::vector<std::int64_t>{10}, "gone");
  changes.clear();
  // "gone" is absent from the new map and disappears, and "A" is stored as "a" with its duplicate
  // 10 removed.
  reminders.replaceAll({{"A", {10, 10, 60}}, {"b", {}}});
  EXPECT_EQ(reminders.leads(), (MeetupReminderStore::Leads{{"a", {60, 10}}, {"b", {}}}));
  EXPECT_TRUE(changes.empty());

  sharedDefaults().remove("quorvel.meetupreminders.v1");
  reminders.replaceAll({{"a", {10, 60}}, {"B", {}}});
  EXPECT_FALSE(stored("quorvel.meetupreminders.v1"));  // equal once normalised
}

}  // namespace
}  // namespace quorvel
