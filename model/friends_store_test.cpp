/*
 * Runs the store against temporary storage and follows a change to its three outlets: the
 * observers, the saved JSON and the callbacks. Tests that need a starting state usually assign it
 * before connecting the recorder, so that the recorded calls come from the operations under test.
 * The cases separate what the outlets react to: saving happens on every assignment, observers of
 * an assignment need a difference, and the sharing report needs a changed setting.
 */
#include "model/friends_store.h"

#include <gtest/gtest.h>

#include "model/shared_storage.h"
#include "platform/container/testing/temporary_container.h"
#include "platform/observation/testing/notification_counter.h"
#include "platform/runtime/clock.h"

namespace quorvel {
namespace {

class FriendsStoreTest : public testing::Test {
protected:
  std::optional<std::string> stored() const { return sharedDefaults().data("quorvel.friends.v1"); }

  // The answers go into one list as text, which lets a test check their order as well as their
  // ids.
  void record(FriendsStore& store) {
    store.onSharingChange = [this](const FriendsState& state) { sharingChanges.push_back(state); };
    store.onAccept = [this](const std::string& id) { calls.push_back("accept " + id); };
    store.onDecline = [this](const std::string& id) { calls.push_back("decline " + id); };
    store.onCancel = [this](const std::string& id) { calls.push_back("cancel " + id); };
    store.onRemove = [this](const std::string& id) { calls.push_back("remove " + id); };
  }

  static FriendsState withLists(std::vector<std::string> friends, std::vector<std::string> pending = {},
                                std::vector<std::string> incoming = {}) {
    FriendsState state;
    state.friends = std::move(friends);
    state.pending = std::move(pending);
    state.incoming = std::move(incoming);
    return state;
  }

  TemporaryContainer container;
  ScopedManualClock clock;
  std::vector<FriendsState> sharingChanges;
  std::vector<std::string> calls;
};

TEST_F(FriendsStoreTest, LoadsTheSavedStateAndWritesItBack) {
  // "sameClass" stands first here and last in the text expected below, so the comparison proves
  // that the store wrote the state back and did not just leave the data alone.
  sharedDefaults().setData(
      "quorvel.friends.v1",
      R"({"sameClass":true,"friends":["u1"],"pending":[],"incoming":[],"shareMode":"full","paused":false})");
  FriendsStore store;
  FriendsState expected = withLists({"u1"});
  expected.shareMode = FriendsState::ShareMode::full;
  expected.sameClass = true;
  EXPECT_EQ(store.state(), expected);
  EXPECT_EQ(stored(),
            R"({"friends":["u1"],"pending":[],"incoming":[],"shareMode":"full","paused":false,"sameClass":true})");
}

TEST_F(FriendsStoreTest, AStateThatDoesNotDecodeGivesTheDefaultAndStaysStored) {
  // The unknown share mode makes the whole state undecodable. The constructor then must not save
  // its default over it.
  const std::string bad =
      R"({"friends":[],"pending":[],"incoming":[],"shareMode":"everyone","paused":false,"sameClass":false})";
  sharedDefaults().setData("quorvel.friends.v1", bad);
  FriendsStore store;
  EXPECT_EQ(store.state(), FriendsState{});
  EXPECT_EQ(stored(), bad);
}

TEST_F(FriendsStoreTest, AssigningReportsOnlyChangedSharingSettings) {
  FriendsStore store;
  record(store);
  NotificationCounter counter([&] { store.state(); });

  store.setState(FriendsState{});  // equal: saved, not told, not reported
  EXPECT_EQ(counter.count, 0);
  // With nothing saved beforehand the constructor writes nothing, so this data comes from the
  // assignment of an equal state.
  EXPECT_TRUE(stored().has_value());

  store.setState(withLists({"u1"}));  // lists only
  EXPECT_EQ(counter.count, 1);
  EXPECT_TRUE(sharingChanges.empty());

  FriendsState paused = withLists({"u1"});
  paused.paused = true;
  store.setState(paused);
  EXPECT_EQ(sharingChanges, std::vector<FriendsState>{paused});

  // Going back from paused to not paused changes a setting, yet the count of reports stays at 1.
  // The flag silences the report alone; the state is still saved, as the stored text shows.
  store.syncSuppressed = true;
  store.setState(withLists({"u1"}));
  store.syncSuppressed = false;
  EXPECT_EQ(sharingChanges.size(), 1u);
  EXPECT_EQ(stored(),
            R"({"friends":["u1"],"pending":[],"incoming":[],"shareMode":"free","paused":false,"sameClass":false})");
}

TEST_F(FriendsStoreTest, AnInPlaceChangeIsAlwaysToldAndReportsTheSharingMode) {
  FriendsStore store;
  record(store);
  NotificationCounter counter([&] { store.state(); });
  store.mutateState([](FriendsState& state) { state.shareMode = FriendsState::ShareMode::full; });
  // An empty change still reaches the observers, giving 2 notifications, but leaves the settings
  // equal and so adds no second report.
  store.mutateState([](FriendsState&) {});
  EXPECT_EQ(counter.count, 2);
  ASSERT_EQ(sharingChanges.size(), 1u);
  EXPECT_EQ(sharingChanges[0].shareMode, FriendsState::ShareMode::full);
}

TEST_F(FriendsStoreTest, AcceptMovesTheRequestToTheFrontOfFriends) {
  FriendsStore store;
  // "u3" asked twice and "u2" is both a friend and a request: accepting the first must clear both
  // entries, and accepting the second must not list the friend again.
  store.setState(withLists({"u1", "u2"}, {}, {"u3", "u2", "u3"}));
  record(store);
  store.accept("u3");
  EXPECT_EQ(store.state(), withLists({"u3", "u1", "u2"}, {}, {"u2"}));
  store.accept("u2");  // already a friend: only leaves incoming
  EXPECT_EQ(store.state(), withLists({"u3", "u1", "u2"}));
  store.accept("u9");  // not asked: still becomes a friend
  EXPECT_EQ(store.state().friends.front(), "u9");
  EXPECT_EQ(calls, (std::vector<std::string>{"accept u3", "accept u2", "accept u9"}));
  // Accepting changes lists and no sharing setting, so nothing is reported as one.
  EXPECT_TRUE(sharingChanges.empty());
  EXPECT_FALSE(store.syncSuppressed);
}

TEST_F(FriendsStoreTest, DeclineCancelAndRemoveEachClearTheirListAndAlwaysReport) {
  FriendsStore store;
  // "u1" is listed twice, and a single removal has to take out both.
  store.setState(withLists({"u1", "u1", "u2"}, {"p1"}, {"i1"}));
  record(store);
  NotificationCounter counter([&] { store.state(); });
  store.decline("i1");
  store.cancel("p1");
  store.remove("u1");
  store.remove("nobody");
  EXPECT_EQ(store.state(), withLists({"u2"}));
  // Four calls, four notifications: removing "nobody" changes nothing but is still an in-place
  // change, and its callback runs too.
  EXPECT_EQ(counter.count, 4);
  EXPECT_EQ(calls, (std::vector<std::string>{"decline i1", "cancel p1", "remove u1", "remove nobody"}));
  EXPECT_EQ(stored(),
            R"({"friends":["u2"],"pending":[],"incoming":[],"shareMode":"free","paused":false,"sameClass":false})");
}

TEST_F(FriendsStoreTest, ListOperationsAcceptAnIdFromTheListTheyChange) {
  FriendsStore store;
  store.setState(withLists({"u1"}, {}, {"u3"}));
  // The argument refers to the very element that the call erases from `incoming`, so the id has to
  // be copied before the first change or the wrong one could be added to the friends.
  store.accept(store.state().incoming.front());
  EXPECT_EQ(store.state().friends, (std::vector<std::string>{"u3", "u1"}));
  // The same for `friends`: erasing "u3" moves "u1" into the place the argument refers to, and
  // "u1" must survive.
  store.remove(store.state().friends.front());
  EXPECT_EQ(store.state().friends, std::vector<std::string>{"u1"});
}

}  // namespace
}  // namespace quorvel
