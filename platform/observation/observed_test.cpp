/*
 * Checks when observed values notify, how subscriptions end, and what scopes and read watchers
 * record. The tests count callbacks in captured locals. Where reads are tracked, the values are
 * read first and changed only afterwards, because watching starts from the reads a finished scope
 * has collected.
 */
#include "platform/observation/observed.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quorvel {
namespace {

struct Record {
  std::string name;
  int count = 0;
  // Lets `set` tell an equal list from a different one, element by element.
  friend bool operator==(const Record&, const Record&) = default;
};

TEST(ObservedTest, NotifiesOnlyWhenTheValueReallyChanges) {
  Observed<std::vector<Record>> list;
  int notifications = 0;
  Subscription watch = list.observe([&] { ++notifications; });

  EXPECT_TRUE(list.set({{"Maths", 1}}));
  EXPECT_FALSE(list.set({{"Maths", 1}}));  // equal field by field
  EXPECT_TRUE(list.set({{"Maths", 2}}));
  // The count is already 2, so the content stays the same; `mutate` compares nothing and tells
  // observers anyway, which is the third notification.
  list.mutate([](auto& records) { records[0].count = 2; });  // in place: always a change
  EXPECT_EQ(notifications, 3);
  EXPECT_EQ(list.get()[0].count, 2);
}

TEST(ObservedTest, AlwaysPolicyNotifiesOnEveryAssignment) {
  Observed<int> byDay(0, NotifyPolicy::always);
  int notifications = 0;
  Subscription watch = byDay.observe([&] { ++notifications; });
  // The value is 0 already; under the default policy neither call would notify.
  byDay.set(0);
  byDay.set(0);
  EXPECT_EQ(notifications, 2);
}

TEST(ObservedTest, AValueWithoutEqualityNotifiesOnEveryAssignment) {
  struct Message {
    std::string text;
    std::function<void()> action;  // makes the record incomparable
  };
  Observed<std::optional<Message>> message;
  int notifications = 0;
  Subscription watch = message.observe([&] { ++notifications; });
  // `Message` has no equality, so the optional around it has none either and `set` skips the
  // comparison: even an empty value written over an empty one notifies.
  EXPECT_TRUE(message.set(std::nullopt));
  EXPECT_TRUE(message.set(Message{"Saved", {}}));
  EXPECT_TRUE(message.set(Message{"Saved", {}}));
  EXPECT_EQ(notifications, 3);
  EXPECT_EQ(message.get()->text, "Saved");
}

TEST(ObservedTest, DroppingOrCancellingASubscriptionStopsNotifications) {
  Observed<int> value;
  int first = 0;
  int second = 0;
  Subscription kept = value.observe([&] { ++first; });
  {
    Subscription dropped = value.observe([&] { ++second; });
    // Both observers hear 1. The second is dropped before 2 is set and the first cancelled before
    // 3, so they end at 1 and 2 calls.
    value.set(1);
  }
  value.set(2);
  kept.cancel();
  value.set(3);
  EXPECT_EQ(first, 2);
  EXPECT_EQ(second, 1);
}

TEST(ObservedTest, AnObserverMayUnsubscribeWhileBeingNotified) {
  Observed<int> value;
  int calls = 0;
  Subscription watch;
  watch = value.observe([&] {
    ++calls;
    // Removes the entry of the very observer that is running; the copied list in `notify` still
    // holds the callback, so it can finish.
    watch.cancel();
  });
  value.set(1);
  value.set(2);
  EXPECT_EQ(calls, 1);
}

TEST(TrackingScopeTest, RecordsReadsOnceAndWatchesThem) {
  Observed<int> read;
  Observed<int> readTwice;
  Observed<int> notRead;
  TrackingScope scope;
  (void)read.get();
  (void)readTwice.get();
  (void)readTwice.get();
  scope.end();
  (void)notRead.get();

  EXPECT_EQ(scope.reads().size(), 2u);
  int changes = 0;
  // There is one subscription per recorded value, so the value read twice calls back once: 1 + 1 =
  // 2. The result has to be kept, since dropping it unsubscribes.
  auto subscriptions = scope.watch([&] { ++changes; });
  notRead.set(1);
  EXPECT_EQ(changes, 0);
  read.set(1);
  readTwice.set(1);
  EXPECT_EQ(changes, 2);
}

TEST(TrackingScopeTest, NestedScopesRecordIntoTheInnermostOnly) {
  Observed<int> outerValue;
  Observed<int> innerValue;
  TrackingScope outer;
  {
    // Its destructor at the end of the block makes the outer scope current again, so the next read
    // lands there.
    TrackingScope inner;
    (void)innerValue.get();
    EXPECT_EQ(inner.reads().size(), 1u);
  }
  (void)outerValue.get();
  EXPECT_EQ(outer.reads(), std::vector<const Observable*>{&outerValue.source()});
  EXPECT_EQ(TrackingScope::current(), &outer);
}

TEST(ReadWatcherTest, WatchesWhatTheLastRunReadOnceEach) {
  Observed<int> always;
  Observed<int> first;
  Observed<int> second;
  int changes = 0;
  ReadWatcher watcher([&] { ++changes; });
  const auto run = [&](std::initializer_list<const Observed<int>*> values) {
    TrackingScope scope;
    for (const Observed<int>* value : values) (void)value->get();
    scope.end();
    watcher.watch(scope);
  };

  run({&always, &first});
  // This run keeps the watch on `always`, drops `first` and adds `second`, which leaves two.
  run({&always, &second});
  EXPECT_EQ(watcher.size(), 2u);
  first.set(1);
  EXPECT_EQ(changes, 0) << "a value the last run did not read";
  always.set(1);
  EXPECT_EQ(changes, 1) << "a value read by both runs notifies once";
  second.set(1);
  EXPECT_EQ(changes, 2);
  // A run that reads nothing leaves nothing watched, so the next change goes unheard.
  run({});
  always.set(2);
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(watcher.size(), 0u);
}

TEST(ReadWatcherTest, WatchesANewValueMadeWhereAGoneOneWas) {
  std::optional<Observed<int>> slot;
  slot.emplace(0);
  const Observable* address = &slot->source();
  int changes = 0;
  ReadWatcher watcher([&] { ++changes; });
  const auto run = [&] {
    TrackingScope scope;
    (void)slot->get();
    scope.end();
    watcher.watch(scope);
  };

  run();
  // Destroys the old value and builds the new one in the optional's own storage. The watcher still
  // has an entry under that address, but its subscription is dead and has to be renewed.
  slot.emplace(0);
  // Without a reused address the test would not reach the case it is about.
  ASSERT_EQ(&slot->source(), address);
  run();
  slot->set(1);
  EXPECT_EQ(changes, 1);
}

}  // namespace
}  // namespace quorvel
