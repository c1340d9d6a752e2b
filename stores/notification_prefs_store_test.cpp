/*
 * These tests drive the preferences store against the fixture's shared defaults, checking what it
 * holds, what it leaves stored and how often observers hear of it. Most of them put raw text or
 * nothing under the key, build a store and compare both sides. The last test needs no store, as it
 * covers only the category names and the switch lookup.
 */
#include "stores/notification_prefs_store.h"

#include "platform/observation/testing/notification_counter.h"
#include "stores/testing/store_test_fixture.h"

namespace quorvel {
namespace {

using Json = nlohmann::ordered_json;

class NotificationPrefsStoreTest : public StoreTest {};

TEST_F(NotificationPrefsStoreTest, NothingStoredKeepsTheDefaultsAndWritesNothing) {
  NotificationPrefsStore store;
  EXPECT_EQ(store.prefs(), NotificationPrefs{});
  EXPECT_EQ(store.prefs().eventReminders, std::nullopt);
  EXPECT_FALSE(stored("quorvel.notifprefs.v1"));
}

TEST_F(NotificationPrefsStoreTest, MissingAndNullKeysTakeTheirDefaultsAndAreWrittenBack) {
  const struct {
    std::string stored;
    NotificationPrefs expected;
  } cases[] = {
      {"{}", NotificationPrefs{}},
      {R"({"chat":false,"eventReminders":false,"other":"ignored"})",
       [] {
         NotificationPrefs prefs;
         prefs.chat = false;
         prefs.eventReminders = false;
         return prefs;
       }()},
      {R"({"chat":null})", NotificationPrefs{}},
  };
  for (const auto& each : cases) {
    store("quorvel.notifprefs.v1", each.stored);
    // Named prefsStore because a local called store would hide the fixture's store function used
    // just above.
    NotificationPrefsStore prefsStore;
    EXPECT_EQ(prefsStore.prefs(), each.expected) << each.stored;
  }
  store("quorvel.notifprefs.v1", "{}");
  NotificationPrefsStore normalised;
  // eventReminders is missing from the expected text: a value of none is left out when written,
  // while the other eleven switches always appear.
  EXPECT_EQ(*stored("quorvel.notifprefs.v1"), Json::parse(R"({"meetupReminders":true,"examReminders":true,
    "friendRequests":true,"friendAccepted":true,"meetupInvites":true,"meetupResponses":true,"chat":true,
    "classChanges":true,"liveClasses":true,"liveExams":true,"liveMeetups":true})"));
}

// One wrong kind rejects the whole record, so the valid examReminders false is lost too and reads
// as true. The constructor writes only after a successful load, which is why the raw text survives
// unchanged.
TEST_F(NotificationPrefsStoreTest, AValueOfAnotherKindIsIgnoredWholeAndStaysStored) {
  store("quorvel.notifprefs.v1", R"({"chat":"no","examReminders":false})");
  NotificationPrefsStore prefsStore;
  EXPECT_EQ(prefsStore.prefs(), NotificationPrefs{});
  EXPECT_EQ(sharedDefaults().data("quorvel.notifprefs.v1"), R"({"chat":"no","examReminders":false})");
}

TEST_F(NotificationPrefsStoreTest, EqualAssignmentsWriteWithoutNotifying) {
  NotificationPrefsStore prefsStore;
  // The closure has to read prefs(), since that read is what the counter observes.
  NotificationCounter counter([&] { prefsStore.prefs(); });
  prefsStore.setPrefs(NotificationPrefs{});
  EXPECT_EQ(counter.count, 0);
  EXPECT_TRUE(stored("quorvel.notifprefs.v1"));
  NotificationPrefs off;
  off.eventReminders = false;
  prefsStore.setPrefs(off);
  EXPECT_EQ(counter.count, 1);
  // Assigning the switch to itself changes nothing, yet the count goes from 1 to 2, because an
  // in-place edit does not compare values.
  prefsStore.editPrefs([](NotificationPrefs& prefs) { prefs.liveExams = prefs.liveExams; });
  EXPECT_EQ(counter.count, 2);
  EXPECT_EQ((*stored("quorvel.notifprefs.v1"))["eventReminders"], false);
}

TEST_F(NotificationPrefsStoreTest, PushPrefsFromTheBackend) {
  NotificationPrefsStore prefsStore;
  prefsStore.editPrefs([](NotificationPrefs& prefs) { prefs.examReminders = false; });
  // "Chat" is a different map key from "chat", so its true has no effect and chat ends up off.
  prefsStore.applyPushPrefs({{"chat", false}, {"class_change", false}, {"Chat", true}});
  const NotificationPrefs& prefs = prefsStore.prefs();
  EXPECT_FALSE(prefs.chat);
  EXPECT_FALSE(prefs.classChanges);
  EXPECT_TRUE(prefs.friendRequests && prefs.friendAccepted && prefs.meetupInvites && prefs.meetupResponses);
  EXPECT_FALSE(prefs.examReminders);

  // An empty map turns chat and class changes back on, as every category is missing from it.
  prefsStore.applyPushPrefs({});
  EXPECT_TRUE(prefsStore.prefs().chat);
  // With the key removed, a write by the next call would show up as a stored value.
  sharedDefaults().remove("quorvel.notifprefs.v1");
  prefsStore.applyPushPrefs({});
  EXPECT_FALSE(stored("quorvel.notifprefs.v1"));  // unchanged: nothing written
}

TEST(NotificationPrefsPushTest, CategoriesByExactRawValue) {
  EXPECT_EQ(pushCategory("friend_request"), NotificationPrefs::Push::friendRequest);
  EXPECT_EQ(pushCategory("friendRequest"), std::nullopt);
  EXPECT_EQ(pushCategory("CHAT"), std::nullopt);
  NotificationPrefs prefs;
  prefs.pushSwitch(NotificationPrefs::Push::meetupResponse) = false;
  EXPECT_FALSE(prefs.meetupResponses);
}

}  // namespace
}  // namespace quorvel
