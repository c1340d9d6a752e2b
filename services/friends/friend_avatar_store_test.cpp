#include "services/friends/friend_avatar_store.h"

#include <gtest/gtest.h>

#include "model/shared_storage.h"
#include "platform/observation/testing/notification_counter.h"
#include "platform/container/testing/temporary_container.h"
#include "platform/container/container.h"
#include "platform/image/test_bitmap.h"

namespace quorvel {
namespace {

class FriendAvatarStoreTest : public ::testing::Test {
protected:
  static void writePhoto(const std::string& friendID, const std::string& bytes) {
    writeSharedFile(bytes, friendAvatarFileName(friendID));
  }
  static bool hasFile(const std::string& friendID) {
    return std::filesystem::exists(appGroupFolderURL() / friendAvatarFileName(friendID));
  }
  TemporaryContainer container;
};

TEST_F(FriendAvatarStoreTest, TheFileNameReplacesEveryColon) {
  EXPECT_EQ(friendAvatarFileName("email:ana@uni.pt:x"), "friend-email_ana@uni.pt_x.jpg");
  EXPECT_EQ(friendAvatarFileName("8f14e45f"), "friend-8f14e45f.jpg");
}

TEST_F(FriendAvatarStoreTest, AFileIsReadOnceAndOnlyWhenFirstAskedFor) {
  FriendAvatarStore store;
  writePhoto("a:1", testing::patternBitmap(8, 8));
  NotificationCounter watcher([&] { (void)store.image("unrelated"); });
  const ImageRef first = store.image("a:1");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->width(), 8);
  EXPECT_GE(watcher.count, 1);
  // Another file now changes nothing: the photo in memory is the answer.
  writePhoto("a:1", testing::patternBitmap(16, 16));
  EXPECT_EQ(store.image("a:1"), first);

  // Asked before the file exists: it stays blank, and the disk is not read again.
  EXPECT_FALSE(store.image("b"));
  writePhoto("b", testing::patternBitmap(8, 8));
  EXPECT_FALSE(store.image("b"));
  // After clear the disk is read again for an id that was loaded before.
  store.clear();
  EXPECT_TRUE(store.image("b"));
}

TEST_F(FriendAvatarStoreTest, BytesThatAreNoPictureGiveNoImage) {
  FriendAvatarStore store;
  writePhoto("c", "not a picture");
  EXPECT_FALSE(store.image("c"));
}

TEST_F(FriendAvatarStoreTest, RemoveForgetsMemoryRevisionAndFileAndNeverReadsItAgain) {
  sharedDefaults().setDictionary(friendAvatarsKey, {{"a", "r1"}});
  writePhoto("a", testing::patternBitmap(8, 8));
  FriendAvatarStore store;
  ASSERT_TRUE(store.image("a"));
  store.remove("a");
  EXPECT_FALSE(hasFile("a"));
  writePhoto("a", testing::patternBitmap(8, 8));
  EXPECT_FALSE(store.image("a"));
}

TEST_F(FriendAvatarStoreTest, TheRevisionOfEachStoredPhotoIsKnown) {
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
  writePhoto("stranger", testing::patternBitmap(8, 8));
  FriendAvatarStore store;
  store.clear();
  EXPECT_FALSE(hasFile("a"));
  EXPECT_TRUE(hasFile("stranger"));
  EXPECT_FALSE(sharedDefaults().dictionary(friendAvatarsKey));
}

}  // namespace
}  // namespace quorvel
