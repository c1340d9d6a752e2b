/*
 * Exercises a directory of its own, not the shared one, over temporary storage, with the test
 * thread acting as the main queue. The tests write the saved list directly or through an update,
 * then look at three things together: what a lookup returns, what is stored, and how far the
 * revision and its observers have moved. Two tests add a second thread, to show that the map
 * changes at once while the revision waits for the main queue, and that lookups never see half a
 * replacement.
 */
#include "model/friend_directory.h"

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "model/shared_storage.h"
#include "platform/container/testing/temporary_container.h"
#include "platform/observation/testing/notification_counter.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/main_queue.h"

namespace quorvel {
namespace {

Account friendNamed(std::string id, std::string name) {
  Account account;
  account.id = std::move(id);
  account.name = std::move(name);
  account.color = SubjectColor::sage;
  return account;
}

class FriendDirectoryTest : public testing::Test {
protected:
  void SetUp() override { MainQueue::shared().runReady(); }  // this thread is the main queue

  // The key is spelled out, so changing the constant in the class makes these tests fail instead
  // of silently losing saved lists.
  std::optional<std::string> stored() const { return sharedDefaults().data("quorvel.frienddir.v1"); }

  TemporaryContainer container;
  ScopedManualClock clock;
  FriendDirectory directory;
};

TEST_F(FriendDirectoryTest, GivesAPlaceholderForAnUnknownId) {
  Account placeholder;
  placeholder.id = "u7";
  placeholder.name = "Friend";
  placeholder.color = SubjectColor::slate;
  EXPECT_EQ(directory.account("u7"), placeholder);
  // A lookup that finds nothing must not write the placeholder to storage.
  EXPECT_EQ(stored(), std::nullopt);
}

TEST_F(FriendDirectoryTest, LoadsTheSavedListOnFirstLookupWithTheLaterRecordWinning) {
  sharedDefaults().setData(
      "quorvel.frienddir.v1",
      R"([{"id":"u1","name":"Ana","email":"","color":"sage","fullSchedule":false,"sameClassAlert":false,"schedule":[],"paused":false},)"
      R"({"id":"u1","name":"Ana Silva","email":"","color":"sage","fullSchedule":false,"sameClassAlert":false,"schedule":[],"paused":false}])");
  EXPECT_EQ(directory.account("u1"), friendNamed("u1", "Ana Silva"));
  sharedDefaults().remove("quorvel.frienddir.v1");
  EXPECT_EQ(directory.account("u1").name, "Ana Silva");  // loaded once
}

TEST_F(FriendDirectoryTest, AListThatDoesNotDecodeLeavesTheDirectoryEmptyAndTheDataStored) {
  // The record lacks keys such as "email", which makes decoding fail.
  const std::string bad = R"([{"id":"u1","name":"Ana"}])";
  sharedDefaults().setData("quorvel.frienddir.v1", bad);
  EXPECT_EQ(directory.account("u1").name, "Friend");
  EXPECT_EQ(stored(), bad);
}

TEST_F(FriendDirectoryTest, UpdateReplacesTheMapSavesTheListAndBumpsTheRevision) {
  // The lookup registers its caller even while "u1" is unknown, so a view showing the placeholder
  // hears when the account arrives.
  NotificationCounter counter([&] { directory.account("u1"); });
  directory.update({friendNamed("u1", "Ana"), friendNamed("u2", "Bo"), friendNamed("u1", "Ana Silva")});
  EXPECT_EQ(directory.account("u1").name, "Ana Silva");
  EXPECT_EQ(directory.revision.value(), 1);
  EXPECT_EQ(counter.count, 1);
  // The saved list keeps all three records, the repeated id included, though the map holds two
  // accounts.
  EXPECT_EQ(nlohmann::ordered_json::parse(*stored()).size(), 3u);

  directory.update({});
  EXPECT_EQ(directory.account("u2").name, "Friend");
  EXPECT_EQ(stored(), "[]");
  EXPECT_EQ(directory.revision.value(), 2);
}

TEST_F(FriendDirectoryTest, AnUpdateBeforeTheFirstLookupWinsOverTheSavedList) {
  saveStoredArray(std::vector<Account>{friendNamed("old", "Old")}, "quorvel.frienddir.v1");
  FriendDirectory fresh;
  fresh.update({friendNamed("new", "New")});
  EXPECT_EQ(fresh.account("old").name, "Friend");
  EXPECT_EQ(fresh.account("new").name, "New");
}

TEST_F(FriendDirectoryTest, RevisionSetterTellsObserversOnlyOfADifference) {
  NotificationCounter counter([&] { directory.revision.value(); });
  // The revision starts at 0, so this is no difference and the 5 after it gives the single
  // notification.
  directory.revision.setValue(0);
  directory.revision.setValue(5);
  EXPECT_EQ(counter.count, 1);
}

TEST_F(FriendDirectoryTest, AnUpdateFromAnotherThreadBumpsTheRevisionOnTheMainQueue) {
  std::string seenThere;
  std::thread worker([&] {
    directory.update({friendNamed("u1", "Ana")});
    seenThere = directory.account("u1").name;
  });
  worker.join();
  EXPECT_EQ(seenThere, "Ana");
  // The worker has posted its increment, but the queue has not run since, so the revision still
  // stands at 0 although the new map is already in use.
  EXPECT_EQ(directory.revision.value(), 0);
  MainQueue::shared().runReady();
  EXPECT_EQ(directory.revision.value(), 1);
}

TEST_F(FriendDirectoryTest, LookupsFromAnotherThreadSeeWholeReplacements) {
  directory.update({friendNamed("u1", "A0")});
  std::atomic<bool> done = false;
  std::atomic<int> torn = 0;
  std::thread reader([&] {
    while (!done) {
      const Account account = directory.account("u1");
      // The names written are "A0" to "A50", so a shorter name, another first letter or another id
      // would mean a mixed read. The reader counts such reads and the test thread checks the sum
      // after joining.
      if (account.name.size() < 2 || account.name[0] != 'A' || account.id != "u1") ++torn;
    }
  });
  for (int round = 1; round <= 50; ++round) directory.update({friendNamed("u1", "A" + std::to_string(round))});
  done = true;
  reader.join();
  EXPECT_EQ(torn, 0);
  EXPECT_EQ(directory.account("u1").name, "A50");
  // One update before the reader started and 50 in the loop, all from the main queue's thread, so
  // none is left waiting.
  EXPECT_EQ(directory.revision.value(), 51);
}

TEST_F(FriendDirectoryTest, ALongLivedReaderFollowsWhatAnotherProcessSaved) {
  // This lookup loads the still empty storage and marks the directory as loaded, which is why the
  // list saved next stays unseen until the reload.
  EXPECT_EQ(directory.account("u1").name, "Friend");
  // The app saves a new list; this process has loaded the directory already.
  saveStoredArray(std::vector<Account>{friendNamed("u1", "Ada")}, "quorvel.frienddir.v1");
  EXPECT_EQ(directory.account("u1").name, "Friend");
  NotificationCounter notifications([&] { directory.revision.value(); });
  directory.reloadFromShared();
  EXPECT_EQ(directory.account("u1").name, "Ada");
  EXPECT_EQ(notifications.count, 1);
  // The same list again is no change.
  directory.reloadFromShared();
  EXPECT_EQ(notifications.count, 1);
  // A missing list is read as an empty map, which differs from the one holding "u1" and so counts
  // as a change.
  sharedDefaults().remove("quorvel.frienddir.v1");
  directory.reloadFromShared();
  EXPECT_EQ(directory.account("u1").name, "Friend");
  EXPECT_EQ(notifications.count, 2);
}

}  // namespace
}  // namespace quorvel
