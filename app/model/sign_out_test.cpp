// Sign-out, sign-in and deletion as one sequence per session: a sign-out whose round
// trips are still under way when the next account signs in leaves that session alone,
// every path leaves no sign-out counted, and what the old session started (its sheets,
// its queues) is gone before the next one begins.
#include <gtest/gtest.h>

#include "app/model/testing/app_model_fixture.h"
#include "app/model/write_outbox.h"
#include "backend/backend_client.h"
#include "model/account.h"
#include "model/friends_store.h"
#include "model/schedule_store.h"
#include "platform/image/test_bitmap.h"
#include "platform/runtime/testing/run_task.h"
#include "stores/meetup_store.h"
#include "stores/notification_feed_store.h"
#include "stores/onboarding_store.h"

namespace quorvel {
namespace {

// Written in capitals on purpose of the comparison below: the signed-in id has to match this text
// exactly, case included.
constexpr std::string_view nextUserID = "0B6E2E0C-7D1F-4E55-8D2A-3C4B5A697887";

// Scripts every backend call that a sign-out and the following sign-in make, then starts each test
// with a signed-in model. A test that wants a call to be slow or to fail holds or replaces that
// one reply.
class SignOutTest : public AppModelTest {
protected:
  void SetUp() override {
    AppModelTest::SetUp();
    service.reply("/auth/v1/otp", "{}");
    service.reply("/auth/v1/logout", "{}", 204);
    service.reply("/rest/v1/rpc/unregister_device", "null");
    service.reply("/auth/v1/verify", R"({"access_token":"next","refresh_token":"next-refresh","expires_in":3600,)"
                                     R"("user":{"id":")" +
                                         std::string(nextUserID) + R"(","email":"lin@uni.example"}})");
    model = signedInModel(service);
  }

  ScriptedService service;
};

// Which round trip of the sign-out is still under way when the next account signs in.
struct SlowStep {
  const char* path;
  // Picks the await at which the sign-out is caught. With a token it first unregisters the device;
  // without one it goes straight to the logout request.
  bool hasPushToken;
};

class SignInDuringSignOutTest : public SignOutTest, public ::testing::WithParamInterface<SlowStep> {};

// The two cases rest on different rules. Caught while unregistering, the sign-out finds that
// signInCount has moved and leaves without logging out. Caught in the logout itself, the request
// is already on its way, and its end must not clear the session that began meanwhile.
TEST_P(SignInDuringSignOutTest, TheNewSessionStays) {
  if (GetParam().hasPushToken) model->pushToken.set("device-token");
  service.hold("POST", GetParam().path);
  model->signOut();
  runMainQueueUntil([&] { return service.held("POST", GetParam().path) == 1; });
  // The sign-out counts from the call to signOut until its backend work ends, so it is still
  // counted while the request is held.
  EXPECT_TRUE(model->isSigningOut());

  runTask(model->auth.verifyCode("123456", "lin@uni.example"));
  service.release("POST", GetParam().path);
  runMainQueueUntil([&] { return !model->isSigningOut(); });
  // Runs what is still queued after the count has dropped, so a late clearing of the session would
  // show in the checks below.
  MainQueue::shared().runReady();

  EXPECT_EQ(model->auth.userID().get(), std::string(nextUserID)) << "the old sign-out ended the new session";
  EXPECT_TRUE(model->auth.client().auth().currentSession());
}

// The names come from the flag because a test name may hold only letters, digits and underscores,
// which rules out the paths.
INSTANTIATE_TEST_SUITE_P(SlowSteps, SignInDuringSignOutTest,
                         ::testing::Values(SlowStep{"/rest/v1/rpc/unregister_device", true},
                                           SlowStep{"/auth/v1/logout", false}),
                         [](const auto& info) { return info.param.hasPushToken ? "unregistering" : "loggingOut"; });

TEST_F(SignOutTest, ADeletionCountsNoSignOutAfterItAndDropsTheAccountsWaitingChanges) {
  service.reply("/functions/v1/delete-account", "{}");
  // With classes answering 503 the change below cannot land, so it is still waiting in the outbox
  // when the account is deleted.
  service.reply("/rest/v1/classes", "{}", 503);
  // Copied now, because the deletion ends the session and the outbox is still asked about this
  // account afterwards.
  const std::string account = *model->signedInAccount();
  model->schedule.upsert(ClassItem{.id = "0C7A5B1E-0000-4000-8000-000000000001", .subject = "Maths"});
  ASSERT_EQ(model->outbox.entries(account).size(), 1u);
  ASSERT_TRUE(runTask(model->deleteAccount()));
  EXPECT_FALSE(model->isSigningOut());
  EXPECT_TRUE(model->outbox.entries(account).empty());
  // The file goes on the worker pool, after the write of the change it held or instead of it.
  const std::filesystem::path file = model->outbox.fileOf(account);
  runMainQueueUntil([&] { return !std::filesystem::exists(file); });
}

TEST_F(SignOutTest, SignOutAndDeletionForgetTheSheetsOfTheAccount) {
  for (const bool deleting : {false, true}) {
    SCOPED_TRACE(deleting ? "deletion" : "sign-out");
    // The first round ends signed out, so the second has to open the session again before it fills
    // the sheets.
    model->onboarding.setSession(true);
    model->parkedSheets.set({AppSheet{AppSheet::ScanExams{ExamScanEntry::reviewPending}}});
    model->sheet.set(AppSheet{AppSheet::Plain::invite});
    model->setPanelWork("scan-exams", AppModel::PanelWork::reading);
    // The local part of a deletion is called directly, so no backend reply is needed. It shares
    // endSessionWork with signOut, which is what drops the sheets and the panel work.
    if (deleting) model->tearDownLocalSession();
    else model->signOut();
    EXPECT_FALSE(model->sheet.get());
    EXPECT_TRUE(model->parkedSheets.get().empty());
    EXPECT_TRUE(model->panelWork.get().empty());
    // Lets the backend half of signOut finish before the next round; after the teardown nothing is
    // counted and this returns at once.
    runMainQueueUntil([&] { return !model->isSigningOut(); });
  }
}

// The held download succeeds once it is released, with a valid picture. The photo therefore stays
// empty only if the restore notices that its session has ended, not because the download failed.
TEST_F(SignOutTest, APhotoStillDownloadingAtSignOutIsNotPutBack) {
  const std::string path = "/storage/v1/object/authenticated/avatars/u/avatar.jpg";
  service.reply(path, testing::patternBitmap(64, 64));
  service.hold("GET", path);
  const Task restore = Task::start(model->restoreProfilePhoto("u/avatar.jpg"));
  runMainQueueUntil([&] { return service.held("GET", path) == 1; });
  model->signOut();
  service.release("GET", path);
  // The check has to wait for the restore to finish; before that the photo would be empty in any
  // case.
  runMainQueueUntil([&] { return restore.isFinished(); });
  EXPECT_FALSE(model->profile.photo()) << "the previous account's photo came back";
}

// A read of the old account still under way at sign-out, and what of it would show.
struct ReadAtSignOut {
  const char* what;
  const char* method;
  const char* path;
  // Carries one valid row, so the reply would be visible in the model if it were taken.
  const char* reply;
  std::function<Awaitable<void>(AppModel&)> read;
  // Looks at the one store this read fills, and is true as soon as the old account's row is in it.
  std::function<bool(const AppModel&)> shows;
};

// Signing out raises sessionEpoch, the number readOfSession compares after its await. Each read
// here starts under the old number and gets its reply under the new one, so the row it brings has
// to be dropped.
TEST_F(SignOutTest, AReadStillUnderWayAtSignOutPutsNothingOfTheOldAccountBack) {
  const std::vector<ReadAtSignOut> reads = {
      {"meetups", "POST", "/rest/v1/rpc/list_meetups",
       R"([{"id":"9A9A9A9A-0000-4000-8000-000000000001","organizer_id":"AAAAAAAA-0000-4000-8000-000000000001",)"
       R"("organizer_name":"Ana","place":"Library","starts_at":"2025-03-11T09:00:00Z","ends_at":null,"note":"",)"
       R"("created_at":"2025-03-09T10:00:00Z","is_mine":false,"my_status":"pending","invitees":[]}])",
       [](AppModel& model) { return model.refreshMeetups(); },
       [](const AppModel& model) { return !model.meetups.items().empty(); }},
      {"the feed", "GET", "/rest/v1/notifications",
       R"([{"id":"7B7B7B7B-0000-4000-8000-000000000001","payload":{"kind":"invite","from_name":"Ana"},)"
       R"("read":false,"created_at":"2025-03-10T09:00:00Z"}])",
       [](AppModel& model) { return model.refreshNotifications(); },
       [](const AppModel& model) { return !model.feed.items().empty(); }},
      {"the blocked", "POST", "/rest/v1/rpc/list_blocked",
       R"([{"user_id":"AAAAAAAA-0000-4000-8000-000000000001","name":"Ana Silva","email":null}])",
       [](AppModel& model) { return model.refreshBlocked(); },
       [](const AppModel& model) { return !model.blocked.get().empty(); }},
      {"friends", "POST", "/rest/v1/rpc/list_friends",
       R"([{"kind":"incoming","ref_id":"6C6C6C6C-0000-4000-8000-000000000001",)"
       R"("other_id":"AAAAAAAA-0000-4000-8000-000000000001","name":"Ana","email":"ana@uni.example",)"
       R"("share_mode":"free","paused":false,"same_class_alert":false}])",
       [](AppModel& model) { return model.refreshFriends(); },
       [](const AppModel& model) { return !model.friends.state().incoming.empty(); }},
  };
  service.reply("/rest/v1/rpc/friends_schedules", "[]");
  for (const ReadAtSignOut& one : reads) {
    SCOPED_TRACE(one.what);
    // A fresh signed-in model for each read, so rows or a sign-out from the case before cannot
    // influence the result.
    model = signedInModel(service);
    service.reply(one.path, one.reply);
    service.hold(one.method, one.path);
    const Task read = Task::start(one.read(*model));
    runMainQueueUntil([&] { return service.held(one.method, one.path) == 1; });
    model->signOut();
    // The sign-out is finished before the reply is let through, so the row arrives at a model that
    // has already been cleared of its session and has nothing later to remove it.
    runMainQueueUntil([&] { return !model->isSigningOut(); });
    service.release(one.method, one.path);
    runMainQueueUntil([&] { return read.isFinished(); });
    EXPECT_FALSE(one.shows(*model)) << "the previous account's " << one.what << " came back";
  }
}

TEST_F(SignOutTest, TheResetEmptiesTheModelsOwnFriendDirectoryAndNoOtherOne) {
  directory.update({Account{.id = "F1", .name = "Ana"}});
  FriendDirectory::shared().update({Account{.id = "F2", .name = "Bo"}});
  model->resetLocalData();
  // "Friend" is the name the directory gives for an id it does not know, so this shows that F1 is
  // gone.
  EXPECT_EQ(directory.account("F1").name, "Friend");
  EXPECT_EQ(FriendDirectory::shared().account("F2").name, "Bo") << "another model's friends were wiped";
  // The shared directory outlives this test, so Bo is removed again for the tests that follow.
  FriendDirectory::shared().update({});
}

}  // namespace
}  // namespace quorvel
