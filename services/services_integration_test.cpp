// Against the real backend service: the push relay with a device token of this
// device, and the friend avatar cache downloading from the "avatars" bucket.
#include <gtest/gtest.h>

#include <random>

#include "backend/friend_request_records.h"
#include "backend/friend_rows.h"
#include "backend/testing/backend_test_environment.h"
#include "model/shared_storage.h"
#include "platform/container/container.h"
#include "platform/container/testing/temporary_container.h"
#include "platform/image/test_bitmap.h"
#include "platform/push/device_token.h"
#include "platform/push/push_relay_client.h"
#include "platform/runtime/blocking_call.h"
#include "platform/runtime/task.h"
#include "platform/runtime/testing/run_task.h"
#include "platform/runtime/worker_pool.h"
#include "platform/text/case_mapping.h"
#include "server/gateway/testing/backend_fixture.h"
#include "services/friends/friend_avatar_store.h"
#include "services/notifications/notification_route.h"
#include "services/notifications/push_token_registration.h"

namespace quorvel {
namespace {

using server::testing::Backend;

// The tests share one backend and reuse names such as "ana", so a random number in the address
// keeps their accounts apart.
std::string unique() { return std::to_string(std::random_device{}()); }

// Starts one backend for the whole suite and signs up new users in each test. Data stays in the
// backend from test to test, so a test should look only at its own users, while the container is
// new each time.
class ServicesIntegrationTest : public BackendTest {
protected:
  // Every new user costs a code request and a verification, so the limit is set far above what the
  // suite needs.
  static void SetUpTestSuite() { backend = new Backend({"--auth-requests-per-minute", "100000"}); }
  static void TearDownTestSuite() {
    delete backend;
    backend = nullptr;
  }

  static std::string serviceURL() { return "http://127.0.0.1:" + std::to_string(backend->port()); }

  // Signs in with an emailed code, which is read from the backend instead of a mailbox. The code
  // has to be sent before it can be looked up.
  std::unique_ptr<AuthService> newUser(const std::string& name) {
    auto auth = std::make_unique<AuthService>(configurationFor(serviceURL(), Backend::publishableKey()));
    const std::string address = name + unique() + "@uni.example";
    runTask(auth->sendCode(address));
    runTask(auth->verifyCode(backend->latestCodeFor(address), address));
    return auth;
  }

  // Needs a signed-in user, since the optional is dereferenced unchecked.
  static std::string idOf(const AuthService& auth) { return *auth.userID().get(); }

  // `from` asks `to` to be friends by `to`'s code.
  static void requestFriendship(AuthService& from, AuthService& to) {
    const std::string code = runTask(to.fetchMyFriendCode());
    EXPECT_EQ(runTask(from.requestFriendByCode(code)).status, "sent");
  }

  // Static because the suite's set-up and tear-down run outside any test object. Being inline, it
  // needs no separate definition.
  static inline Backend* backend = nullptr;
  TemporaryContainer container;
};

// Three friend requests reach one user: the first with the category on, the second with it off,
// the third with it on again. Only the first and third may arrive.
TEST_F(ServicesIntegrationTest, ARegisteredDeviceReceivesPushesQueuedWhileAwayButNoneOfASwitchedOffCategory) {
  auto bea = newUser("bea");
  const std::string token = deviceTokenHex(deviceToken());
  // Comes before the first request, so that the backend already knows a token to queue the push
  // for.
  runTask(registerDeviceToken(*bea, token));

  // Queued while the device is not joined.
  auto ana = newUser("ana");
  requestFriendship(*ana, *bea);

  // Switched off: no push of this category may arrive, while others still do.
  runTask(bea->setPushPref("friend_request", false));
  auto cleo = newUser("cleo");
  requestFriendship(*cleo, *bea);
  runTask(bea->setPushPref("friend_request", true));
  // This request marks the end of the switched-off stretch. Had the second one been queued, it
  // would come before this one and take the place of pushes[1].
  auto dan = newUser("dan");
  requestFriendship(*dan, *bea);

  std::vector<nlohmann::json> pushes;
  bool joined = false;
  // Declared first and assigned afterwards, because the push callback has to reach the task in
  // order to cancel it.
  Task receiving;
  receiving = Task::start(receivePushes(pushRelayURL(serviceURL()), Backend::publishableKey(), token,
                                        {.onJoined = [&] { joined = true; },
                                         .onPush =
                                             [&](const std::string&, const nlohmann::json& payload) {
                                               pushes.push_back(payload);
                                               // Cancelling is how the test ends the receiving.
                                               // With fewer than two pushes the wait below would go
                                               // on.
                                               if (pushes.size() == 2) receiving.cancel();
                                             }}));
  runMainQueueUntil([&] { return receiving.isFinished(); });
  EXPECT_TRUE(joined);
  ASSERT_EQ(pushes.size(), 2u);
  EXPECT_EQ(pushes[0]["kind"], "invite");
  // The payload carries user ids in lower case, so the id is lowercased before comparing.
  EXPECT_EQ(pushes[0]["from_id"], text::lowercased(idOf(*ana)));
  EXPECT_EQ(pushes[1]["from_id"], text::lowercased(idOf(*dan)));
  EXPECT_EQ(parseNotificationRoute(pushes[1]), NotificationRoute{NotificationRoute::Friend{}});
  const NotificationRequest shown = pushNotificationRequest("1", pushes[0]);
  EXPECT_EQ(shown.content.title, "Friend request");
  EXPECT_TRUE(shown.content.sound);
}

TEST_F(ServicesIntegrationTest, AnUnregisteredTokenIsRefusedByTheRelay) {
  // Sixty-four hex digits look like a token, but no test registers this one, so the refusal is
  // about registration and not about form.
  EXPECT_THROW(runTask(receivePushes(pushRelayURL(serviceURL()), Backend::publishableKey(), std::string(64, 'a'), {})),
               PushTokenRefused);
}

// Follows one friend's photo through the cache: first download, unchanged revision, new revision,
// restart, and removal. The steps build on each other, so their order matters.
TEST_F(ServicesIntegrationTest, AFriendsPhotoIsCachedAndReplacedWhenItsRevisionChanges) {
  auto ana = newUser("ana");
  auto bea = newUser("bea");
  requestFriendship(*ana, *bea);
  // For the receiver, the pending request is the only row in the list. Its refID is what the
  // answer has to name.
  const FriendRow incoming = runTask(bea->fetchFriends()).at(0);
  runTask(bea->respondFriendRequest(text::lowercased(incoming.refID), Answer::accept));

  // Rows that are not yet friendships are skipped. The list is fetched anew on each call, which is
  // how a changed revision reaches the cache.
  auto itemsOf = [&](AuthService& auth) {
    std::vector<AvatarSyncItem> items;
    for (const FriendRow& row : runTask(auth.fetchFriends()))
      if (row.kind == "friend") items.push_back({*row.otherID, row.avatarPath, row.avatarRev});
    return items;
  };
  runTask(bea->setAvatar(Image::decode(testing::patternBitmap(40, 40))));
  std::vector<AvatarSyncItem> items = itemsOf(*ana);
  ASSERT_EQ(items.size(), 1u);
  ASSERT_TRUE(items[0].avatarRevision);
  const std::string beaID = items[0].friendID;

  FriendAvatarStore store;
  // Taken right before the sync, so that calls made earlier in the test do not count against it.
  const std::size_t blockingBefore = blockingCallsInMainQueueWork();
  runTask(store.sync(items, *ana));
  EXPECT_EQ(blockingCallsInMainQueueWork(), blockingBefore) << "downloads decoded and encoded off the main queue";
  const ImageRef first = store.image(beaID);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->width(), 40);
  EXPECT_TRUE(std::filesystem::exists(appGroupFolderURL() / friendAvatarFileName(beaID)));
  EXPECT_EQ(sharedDefaults().dictionary(friendAvatarsKey), (nlohmann::ordered_json{{beaID, *items[0].avatarRevision}}));

  // The same revision with the photo in memory downloads nothing and keeps the image.
  runTask(store.sync(items, *ana));
  EXPECT_EQ(store.image(beaID), first);

  // A new photo bumps the revision: the cache downloads it over the old file.
  runTask(bea->setAvatar(Image::decode(testing::patternBitmap(64, 48))));
  const std::vector<AvatarSyncItem> changed = itemsOf(*ana);
  ASSERT_NE(changed[0].avatarRevision, items[0].avatarRevision);
  runTask(store.sync(changed, *ana));
  ASSERT_TRUE(store.image(beaID));
  EXPECT_EQ(store.image(beaID)->width(), 64);
  // The file is decoded separately from the image in memory, since either could be left at the old
  // width of 40.
  EXPECT_EQ(Image::decode(*container::readFile(appGroupFolderURL() / friendAvatarFileName(beaID)))->width(), 64);

  // A fresh cache reads the file for an unchanged revision instead of downloading.
  FriendAvatarStore restarted;
  runTask(restarted.sync(changed, *ana));
  EXPECT_EQ(restarted.image(beaID)->width(), 64);

  // A friend who leaves the list loses photo, file and revision.
  runTask(store.sync({}, *ana));
  EXPECT_FALSE(store.image(beaID));
  runMainQueueUntil([] { return WorkerPool::shared().workInFlight() == 0; });  // the file is removed there
  EXPECT_FALSE(std::filesystem::exists(appGroupFolderURL() / friendAvatarFileName(beaID)));
  // The dictionary is still there but empty, unlike in the test below, where it is never written.
  EXPECT_EQ(sharedDefaults().dictionary(friendAvatarsKey), nlohmann::ordered_json::object());
}

TEST_F(ServicesIntegrationTest, AFailedDownloadChangesNothingForThatFriend) {
  auto ana = newUser("ana");
  FriendAvatarStore store;
  // Nobody uploaded this path, so the download fails. The sync itself must still finish without
  // throwing, or runTask would fail the test.
  runTask(store.sync({{"someone", "someone/avatar.jpg", "3"}}, *ana));
  EXPECT_FALSE(store.image("someone"));
  // No revision is recorded for a failed download. A recorded one would make the photo look up to
  // date at the next sync.
  EXPECT_FALSE(sharedDefaults().dictionary(friendAvatarsKey));
}

}  // namespace
}  // namespace quorvel
