/*
 * Runs the store against temporary storage and a manual clock, and checks three effects of each
 * operation: the values in memory, the data under the storage keys and the calls or notifications
 * sent out. Several tests write the text "marker" under a key behind the store's back; whether it
 * survives tells if the store saved. Most tests create the store in their body, after the fixture
 * has prepared storage and time, because the constructor already reads and writes the keys.
 */
#include "model/overrides_store.h"

#include <gtest/gtest.h>

#include "model/shared_storage.h"
#include "platform/container/testing/temporary_container.h"
#include "platform/foundation/uuid.h"
#include "platform/observation/testing/notification_counter.h"
#include "platform/runtime/clock.h"
#include "platform/time/calendar.h"

namespace quorvel {
namespace {

Date localTime(int year, int month, int day, int hour = 12) {
  return *Calendar::current().date(year, month, day, hour);
}

// The fixture's clock starts here, which makes the age limit of the pruning test a fixed date.
const Date today = localTime(2025, 3, 10);

// The status is not set and defaults to "planned", which the event tests rely on when they check
// the reported text.
CalendarEvent fair(std::string id = "E1") {
  CalendarEvent event;
  event.id = std::move(id);
  event.date = "2025-03-12";
  event.title = "Career fair";
  event.start = "10:00";
  event.end = "16:00";
  return event;
}

class OverridesStoreTest : public testing::Test {
protected:
  // Reads the raw stored text past the store, so a test can check the exact format and not just
  // that it decodes again.
  std::optional<std::string> stored(std::string_view key) const { return sharedDefaults().data(key); }

  TemporaryContainer container;
  ScopedManualClock clock{today};
};

// Empty lists are stored as "[]", and a term without start or end as "{}": absent ends are left
// out instead of being written as null.
TEST_F(OverridesStoreTest, AFirstStartWritesEmptyValues) {
  OverridesStore store;
  EXPECT_EQ(stored("quorvel.overrides.v1"), "[]");
  EXPECT_EQ(stored("quorvel.events.v1"), "[]");
  EXPECT_EQ(stored("quorvel.ranges.v1"), "[]");
  EXPECT_EQ(stored("quorvel.term.v1"), "{}");
}

// One bad value does not affect the others: the events fail to decode and start empty, while the
// overrides and the term load. The save in the constructor then replaces the undecodable text with
// "[]".
TEST_F(OverridesStoreTest, LoadsWhatIsStoredAndStartsEmptyFromWhatDoesNotDecode) {
  sharedDefaults().setData("quorvel.overrides.v1", R"([{"id":"o","classID":"c","date":"2025-03-10"}])");
  sharedDefaults().setData("quorvel.events.v1", R"([{"id":"E1","date":"2025-03-12"}])");  // no title: undecodable
  sharedDefaults().setData("quorvel.term.v1", R"({"start":"2025-03-03"})");
  OverridesStore store;
  ASSERT_EQ(store.items().size(), 1u);
  // The stored override has no kind, and decoding fills in "skipped". The last check of this test
  // shows that the filled-in kind is written back.
  EXPECT_EQ(store.items()[0].kind, "skipped");
  EXPECT_TRUE(store.events().empty());
  EXPECT_EQ(stored("quorvel.events.v1"), "[]");
  EXPECT_EQ(store.term(), (Term{"2025-03-03", std::nullopt}));
  EXPECT_EQ(stored("quorvel.overrides.v1"), R"([{"id":"o","classID":"c","date":"2025-03-10","kind":"skipped"}])");
}

TEST_F(OverridesStoreTest, SetOverrideKeepsOneOverridePerClassAndDay) {
  OverridesStore store;
  std::vector<ClassOverride> reported;
  store.onOverride = [&](const ClassOverride& change) { reported.push_back(change); };

  store.setModified("ABC-1", today, "10:00", "11:00", "A 1");
  // Another hour and another spelling of the id still mean the same class and day, so this
  // replaces the modification. The next call is for 11 March and adds a second override.
  store.markSkipped("abc-1", localTime(2025, 3, 10, 23));
  store.markAttending("abc-1", localTime(2025, 3, 11));

  ASSERT_EQ(store.items().size(), 2u);
  const ClassOverride& first = store.items()[0];
  EXPECT_TRUE(isUUID(first.id));
  EXPECT_EQ(first,
            (ClassOverride{first.id, "abc-1", "2025-03-10", "skipped", std::nullopt, std::nullopt, std::nullopt}));
  EXPECT_EQ(store.items()[1].kind, "attending");
  EXPECT_NE(store.items()[1].id, first.id);

  ASSERT_EQ(reported.size(), 3u);
  // The first report and the final override share an id although the kind changed in between, so a
  // receiver can treat the second report as an update.
  EXPECT_EQ(reported[0].id, first.id);
  EXPECT_EQ(reported[0].room, "A 1");
  EXPECT_EQ(reported[1], first);
  // The loaded value is an optional, so this also fails if the key is missing or cannot be
  // decoded.
  EXPECT_EQ(loadStoredArray<ClassOverride>("quorvel.overrides.v1"), store.items());
}

TEST_F(OverridesStoreTest, TheCallbackSeesTheStoreAlreadyChangedAndSaved) {
  OverridesStore store;
  std::size_t storedWhenCalled = 0;
  std::size_t heldWhenCalled = 0;
  // The callback reads storage and memory while it runs. Checking after the call would not reveal
  // a callback that came before the save.
  store.onOverride = [&](const ClassOverride&) {
    storedWhenCalled = loadStoredArray<ClassOverride>("quorvel.overrides.v1")->size();
    heldWhenCalled = store.items().size();
  };
  store.markCancelled("c", today);
  EXPECT_EQ(storedWhenCalled, 1u);
  EXPECT_EQ(heldWhenCalled, 1u);
}

TEST_F(OverridesStoreTest, RemoveOverrideOnlyActsOnAnExistingOverride) {
  OverridesStore store;
  store.markSkipped("abc", today);
  int removals = 0;
  store.onOverrideRemoved = [&](const ClassOverride& removed) {
    ++removals;
    EXPECT_EQ(removed.classID, "abc");
  };
  clock->advance(1);
  // Baseline for the check after the miss: a save would schedule a reload and raise this count.
  const std::size_t pendingBefore = clock->pendingCount();
  // The counter observes what its function reads, here the overrides, so it counts changes to that
  // list.
  NotificationCounter notifications([&] { store.items(); });

  store.removeOverride("abc", localTime(2025, 3, 11));
  EXPECT_EQ(removals, 0);
  EXPECT_EQ(notifications.count, 0);
  EXPECT_EQ(clock->pendingCount(), pendingBefore);  // nothing saved, so no reload asked for

  // The override was stored as "abc", and the upper-case id still finds it.
  store.removeOverride("ABC", today);
  EXPECT_EQ(removals, 1);
  EXPECT_EQ(notifications.count, 1);
  EXPECT_TRUE(store.items().empty());
  EXPECT_EQ(stored("quorvel.overrides.v1"), "[]");
}

TEST_F(OverridesStoreTest, PruneDropsOverridesOfGoneClassesAndOlderThanNinetyDays) {
  OverridesStore store;
  // `setItems` stores class ids as given, so "KEEP" stays upper case in the list. The pruning has
  // to lower-case both sides for "Keep" to match "keep" and "KEEP".
  store.setItems({
      {"1", "keep", "2024-12-10", "skipped", {}, {}, {}},  // exactly 90 days ago: stays
      {"2", "keep", "2024-12-09", "skipped", {}, {}, {}},  // 91 days ago: dropped
      {"3", "gone", "2025-03-10", "skipped", {}, {}, {}},
      {"4", "KEEP", "2025-03-20", "skipped", {}, {}, {}},
  });
  store.pruneOverrides({"Keep"});
  std::vector<std::string> ids;
  for (const ClassOverride& change : store.items()) ids.push_back(change.id);
  EXPECT_EQ(ids, (std::vector<std::string>{"1", "4"}));
  EXPECT_EQ(loadStoredArray<ClassOverride>("quorvel.overrides.v1"), store.items());

  // An empty set means that no class is left, so the remaining overrides go too, even the one
  // dated in the future.
  store.pruneOverrides({});
  EXPECT_TRUE(store.items().empty());
}

// The only override belongs to "a" and is nine days old, so nothing is dropped. "b" has no
// override, which is no reason to save either.
TEST_F(OverridesStoreTest, PruneThatKeepsEverythingSavesNothing) {
  OverridesStore store;
  store.setItems({{"1", "a", "2025-03-01", "skipped", {}, {}, {}}});
  sharedDefaults().setData("quorvel.overrides.v1", "marker");
  store.pruneOverrides({"a", "b"});
  EXPECT_EQ(stored("quorvel.overrides.v1"), "marker");
}

TEST_F(OverridesStoreTest, WholeValueSettersNotifyOnlyOnChangeButAlwaysSave) {
  OverridesStore store;
  int termCalls = 0;
  store.onTerm = [&](const Term&) { ++termCalls; };
  // Reading the snapshot observes the four parts at once, so a change to one of them is counted
  // here.
  NotificationCounter notifications([&] { store.snapshot(); });

  store.setItems({});
  sharedDefaults().setData("quorvel.term.v1", "marker");
  // Equal to the term already held, so observers hear nothing, yet the save replaces the marker
  // with "{}".
  store.setTerm(Term{});
  EXPECT_EQ(notifications.count, 0);
  EXPECT_EQ(stored("quorvel.term.v1"), "{}");

  store.setTerm(Term{"2025-03-03", "2025-07-18"});
  store.setRanges({{"r", "2025-04-14", "2025-04-25", "Easter"}});
  // One notification for the term and one for the ranges; the earlier assignments of equal values
  // added none.
  EXPECT_EQ(notifications.count, 2);
  EXPECT_EQ(termCalls, 0);
  EXPECT_EQ(store.snapshot().term, (Term{"2025-03-03", "2025-07-18"}));
  EXPECT_EQ(store.snapshot().ranges.size(), 1u);
}

TEST_F(OverridesStoreTest, EventsAreUpsertedByExactIdAndRemovedWithACallbackEveryTime) {
  OverridesStore store;
  std::vector<std::string> events;
  std::vector<std::string> removed;
  store.onEvent = [&](const CalendarEvent& event) { events.push_back(event.id + ":" + event.status); };
  store.onEventRemoved = [&](const std::string& id) { removed.push_back(id); };

  store.upsertEvent(fair("E1"));
  // Differs from the first event in case alone and is stored as a second event, unlike class ids
  // in overrides.
  store.upsertEvent(fair("e1"));
  CalendarEvent renamed = fair("E1");
  renamed.title = "Fair";
  // Replaces the first event at its position, so index 0 now has the new title and the list still
  // holds two events.
  store.upsertEvent(renamed);
  ASSERT_EQ(store.events().size(), 2u);
  EXPECT_EQ(store.events()[0].title, "Fair");

  store.setEventStatus("E1", "planned");  // unchanged
  store.setEventStatus("E9", "skipped");  // unknown
  store.setEventStatus("E1", "cancelled");
  // Three upserts and one real status change make four reports. The unchanged status and the
  // unknown id add nothing.
  EXPECT_EQ(events, (std::vector<std::string>{"E1:planned", "e1:planned", "E1:planned", "E1:cancelled"}));
  EXPECT_EQ(store.events()[0].status, "cancelled");

  sharedDefaults().setData("quorvel.events.v1", "marker");
  // No event has this id, but the callback runs and the marker is overwritten.
  store.removeEvent("E9");
  EXPECT_EQ(removed, std::vector<std::string>{"E9"});
  EXPECT_NE(stored("quorvel.events.v1"), "marker");

  store.removeEvent(store.events()[0].id);  // the id of a stored event, which the removal destroys
  EXPECT_EQ(removed, (std::vector<std::string>{"E9", "E1"}));
  ASSERT_EQ(store.events().size(), 1u);
  EXPECT_EQ(store.events()[0].id, "e1");
  EXPECT_EQ(loadStoredArray<CalendarEvent>("quorvel.events.v1"), store.events());
}

TEST_F(OverridesStoreTest, RangesAreUpsertedAndRemoved) {
  OverridesStore store;
  std::vector<std::string> calls;
  store.onRange = [&](const DayOffRange& range) { calls.push_back("upsert " + range.label); };
  store.onRangeRemoved = [&](const std::string& id) { calls.push_back("remove " + id); };

  store.upsertRange({"r1", "2025-04-14", "2025-04-25", "Easter"});
  store.upsertRange({"r2", "2025-05-29", "2025-05-30", "Bridge"});
  // Has the id of the first range and replaces it whole, both the end date and the label. After
  // "r2" is removed, this new version is what remains.
  store.upsertRange({"r1", "2025-04-14", "2025-04-27", "Easter break"});
  store.removeRange("r2");
  // The missing id leaves the list as it is but still appears among the calls.
  store.removeRange("missing");
  EXPECT_EQ(calls, (std::vector<std::string>{"upsert Easter", "upsert Bridge", "upsert Easter break", "remove r2",
                                             "remove missing"}));
  EXPECT_EQ(store.ranges(), (std::vector<DayOffRange>{{"r1", "2025-04-14", "2025-04-27", "Easter break"}}));
  EXPECT_EQ(loadStoredArray<DayOffRange>("quorvel.ranges.v1"), store.ranges());
}

}  // namespace
}  // namespace quorvel
