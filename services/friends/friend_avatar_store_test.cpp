/*
 * Runs the store against a temporary container with the real worker pool, turning the main queue
 * until reads or file work are done. Photos are put on disk behind the store's back, so that what
 * it shows reveals whether it went to the disk. Revisions are set before a store is made, because
 * the constructor reads them only then.
 */
#include "services/friends/friend_avatar_store.h"

#include <gtest/gtest.h>

#include "model/shared_storage.h"
#include "platform/container/container.h"
#include "platform/container/testing/temporary_container.h"
#include "platform/image/test_bitmap.h"
#include "platform/observation/testing/notification_counter.h"
#include "platform/runtime/blocking_call.h"
#include "platform/runtime/main_queue.h"
#include "platform/runtime/testing/run_task.h"
#include "platform/runtime/worker_pool.h"

namespace quorvel {
namespace {

// Each test makes its own store, as shared() would carry loaded ids and revisions into the next
// test. That store is a local of the test body, so it is gone before the container is.
class FriendAvatarStoreTest : public ::testing::Test {
protected:
  static void writePhoto(const std::string& friendID, const std::string& bytes) {
    writeSharedFile(bytes, friendAvatarFileName(friendID));
  }
  // What a view is shown once the store has read what the first ask started to read.
  static ImageRef shown(FriendAvatarStore& store, const std::string& friendID) {
    (void)store.image(friendID);
    // The first ask only starts the read, so the answer is taken from a second ask once no read is
    // running.
    runMainQueueUntil([&] { return !store.readsFiles(); });
    return store.image(friendID);
  }
  // Once the writes and removals handed to the worker pool have landed.
  static bool hasFile(const std::string& friendID) {
    // Without this wait a removal still queued on the pool would leave the file to be found.
    runMainQueueUntil([] { return WorkerPool::shared().workInFlight() == 0; });
    return std::filesystem::exists(appGroupFolderURL() / friendAvatarFileName(friendID));
  }
  TemporaryContainer container;
};

TEST_F(FriendAvatarStoreTest, TheFileNameReplacesEveryColon) {
  // Both colons are replaced, while "@" and the full stop stay as they are.
  EXPECT_EQ(friendAvatarFileName("email:ana@uni.pt:x"), "friend-email_ana@uni.pt_x.jpg");
  EXPECT_EQ(friendAvatarFileName("8f14e45f"), "friend-8f14e45f.jpg");
}

TEST_F(FriendAvatarStoreTest, AFileIsReadOnceAndOnlyWhenFirstAskedFor) {
  FriendAvatarStore store;
  writePhoto("a:1", testing::patternBitmap(8, 8));
  // The watcher asks for another id and is still notified, because the photos are observed as one
  // map.
  NotificationCounter watcher([&] { (void)store.image("unrelated"); });
  // Taken after the photo is written, so that the test's own file work is not part of the
  // difference.
  const std::size_t blockingBefore = blockingCallsInMainQueueWork();
  EXPECT_FALSE(store.image("a:1")) << "not read in the asking view's own turn";
  const ImageRef first = shown(store, "a:1");
  EXPECT_EQ(blockingCallsInMainQueueWork(), blockingBefore) << "read and decoded off the main queue";
  ASSERT_TRUE(first);
  EXPECT_EQ(first->width(), 8);
  EXPECT_GE(watcher.count, 1);
  // Another file now changes nothing: the photo in memory is the answer.
  writePhoto("a:1", testing::patternBitmap(16, 16));
  // The file now holds a picture 16 pixels wide, so a second read would give a different image.
  EXPECT_EQ(shown(store, "a:1"), first);

  // Asked before the file exists: it stays blank, and the disk is not read again.
  EXPECT_FALSE(shown(store, "b"));
  writePhoto("b", testing::patternBitmap(8, 8));
  EXPECT_FALSE(shown(store, "b"));
  // After clear the disk is read again for an id that was loaded before.
  store.clear();
  // The file outlives clear because "b" has no revision and the store never wrote or removed it.
  // Only the mark in loaded goes, which allows a new read.
  EXPECT_TRUE(shown(store, "b"));
}

TEST_F(FriendAvatarStoreTest, FilesThatAreNoBoundedPictureGiveNoImage) {
  const std::string whole = testing::patternBitmap(64, 48);
  // The strip is a whole picture, so it is refused for its shape and not for broken bytes. The
  // truncated one keeps the first half of a good picture's bytes. One store serves all rows, since
  // each id is read on its own.
  const std::pair<std::string, std::string> cases[] = {
      {"text", "not a picture"},
      {"strip", testing::patternBitmap(1, 4000)},
      {"forged", testing::forgedBitmap(32768, 32768)},
      {"truncated", whole.substr(0, whole.size() / 2)},
  };
  FriendAvatarStore store;
  for (const auto& [friendID, bytes] : cases) {
    writePhoto(friendID, bytes);
    EXPECT_FALSE(shown(store, friendID)) << friendID;
  }
}

TEST_F(FriendAvatarStoreTest, AFileReadWhileThePhotoIsRemovedIsNotShown) {
  writePhoto("a", testing::patternBitmap(8, 8));
  FriendAvatarStore store;
  // Starts the read. The main queue does not turn before remove, so the result cannot be applied
  // first.
  EXPECT_FALSE(store.image("a"));
  store.remove("a");
  // Waits for the overtaken read to end; asking earlier would give null even if its photo were
  // still to be applied.
  runMainQueueUntil([&] { return !store.readsFiles(); });
  EXPECT_FALSE(store.image("a"));
}

TEST_F(FriendAvatarStoreTest, RemoveForgetsMemoryRevisionAndFileAndNeverReadsItAgain) {
  sharedDefaults().setDictionary(friendAvatarsKey, {{"a", "r1"}});
  writePhoto("a", testing::patternBitmap(8, 8));
  FriendAvatarStore store;
  // The photo must have been in memory, or its absence later would prove nothing about remove.
  ASSERT_TRUE(shown(store, "a"));
  store.remove("a");
  EXPECT_FALSE(hasFile("a"));
  // Written only after hasFile has waited for the removal. Otherwise that removal could delete
  // this new file, and the null below would no longer show that the store left the disk alone.
  writePhoto("a", testing::patternBitmap(8, 8));
  EXPECT_FALSE(shown(store, "a"));
}

TEST_F(FriendAvatarStoreTest, TheRevisionOfEachStoredPhotoIsKnown) {
  // No photo is written: the revision comes from the map alone, whether or not a file exists.
  sharedDefaults().setDictionary(friendAvatarsKey, {{"a", "r1"}});
  FriendAvatarStore store;
  EXPECT_EQ(store.revision("a"), "r1");
  EXPECT_EQ(store.revision("b"), std::nullopt);
  store.remove("a");
  EXPECT_EQ(store.revision("a"), std::nullopt);
}

TEST_F(FriendAvatarStoreTest, ClearDeletesTheFilesOfKnownRevisionsAndTheMap) {
  sharedDefaults().setDictionary(friendAvatarsKey, {{"a", "r1"}});
  writePhoto("a", testing::patternBitmap(8, 8));
  // A file without a revision, which this store has never touched, is unknown to it and must
  // survive.
  writePhoto("stranger", testing::patternBitmap(8, 8));
  FriendAvatarStore store;
  store.clear();
  EXPECT_FALSE(hasFile("a"));
  EXPECT_TRUE(hasFile("stranger"));
  EXPECT_FALSE(sharedDefaults().dictionary(friendAvatarsKey));
}

// As the friends screen and the sign-out make them: the files go and the revision map is
// written on the worker pool.
TEST_F(FriendAvatarStoreTest, RemovalsAndTheSignOutsClearLeaveTheMainQueue) {
  sharedDefaults().setDictionary(friendAvatarsKey, {{"a", "r1"}, {"b", "r2"}});
  for (const char* friendID : {"a", "b", "stranger"}) writePhoto(friendID, testing::patternBitmap(8, 8));
  FriendAvatarStore store;
  const std::size_t before = blockingCallsInMainQueueWork();
  {
    // Makes the calls in this block count as the main queue's own work. The scope ends before the
    // checks, which look at the disk themselves.
    const MainQueue::WorkScope screenWork;
    // This takes "a" out of the revisions, so clear finds it through files and "b" through its
    // revision: both ways of knowing a file are covered.
    store.remove("a");
    store.clear();
  }
  EXPECT_EQ(blockingCallsInMainQueueWork(), before) << "removed in the main queue's own work";
  EXPECT_FALSE(hasFile("a"));
  EXPECT_FALSE(hasFile("b"));
  EXPECT_TRUE(hasFile("stranger"));
  // A second Defaults is opened on the same file, so the answer does not come from what the shared
  // one holds in memory. The hasFile calls above have already waited for the pool, and with it for
  // the map's write.
  EXPECT_FALSE(
      Defaults(std::filesystem::path(sharedDefaults().filePath()).stem().string()).dictionary(friendAvatarsKey))
      << "the map is still in the file";
}

}  // namespace
}  // namespace quorvel
