// The feed and the push switches on the device against the backend's copies: what the
// student does to a notification or a switch stands, whatever order the reads come back in.
#include <gtest/gtest.h>

#include "app/model/testing/app_model_fixture.h"
#include "platform/runtime/testing/run_task.h"
#include "stores/notification_feed_store.h"
#include "stores/notification_prefs.h"
#include "stores/notification_prefs_store.h"

namespace quorvel {
namespace {

using FeedActionsTest = AppModelTest;

constexpr std::string_view feedPath = "/rest/v1/notifications";

// An invitation not yet read.
std::string feedRow(const std::string& id) {
  // Each row comes as unread, so a feed put back from the backend shows up in the unread count.
  return R"({"id":")" + id +
         R"(","payload":{"kind":"invite","from_name":"Ana"},"read":false,)"
         R"("created_at":"2025-03-10T09:00:00Z"})";
}

// Each change is made while a feed read is held at the backend. The held reply still lists both
// rows as unread, so accepting it would bring the feed back to two items, two of them unread.
TEST_F(FeedActionsTest, AFeedReadOnItsWayBeforeAChangeNeverUndoesIt) {
  const std::string first = "7B7B7B7B-0000-4000-8000-000000000001";
  const std::string second = "7B7B7B7B-0000-4000-8000-000000000002";
  struct Change {
    const char* what;
    std::function<void(NotificationFeedStore&)> make;
    // Tells from the feed alone whether the change was lost: after a removal one item must remain,
    // and after marking as read no unread one.
    std::function<bool(const NotificationFeedStore&)> undone;
  };
  const std::vector<Change> changes = {
      {"a removal", [](NotificationFeedStore& feed) { feed.remove(feed.items().front().id); },
       [](const NotificationFeedStore& feed) { return feed.items().size() != 1; }},
      {"marked read", [](NotificationFeedStore& feed) { feed.markAllRead(); },
       [](const NotificationFeedStore& feed) { return feed.unreadCount() != 0; }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    ScriptedService service;
    service.reply("/rest/v1/notifications", "[" + feedRow(first) + "," + feedRow(second) + "]");
    // The store's own changes go to the same path as the feed read, so each method gets its own
    // reply.
    service.reply("DELETE", std::string(feedPath), "", 204);
    service.reply("PATCH", std::string(feedPath), "", 204);
    model = signedInModel(service);
    runTask(model->refreshNotifications());
    ASSERT_EQ(model->feed.items().size(), 2u);

    // Read by the backend before the change reached it, the reply coming after the change.
    service.hold("GET", std::string(feedPath));
    const Task refresh = Task::start(model->refreshNotifications());
    // The change must wait until the read has reached the backend; made earlier, it would come
    // before the read and test nothing.
    runMainQueueUntil([&] { return service.held("GET", std::string(feedPath)) == 1; });
    change.make(model->feed);
    service.release("GET", std::string(feedPath));
    runMainQueueUntil([&] { return refresh.isFinished(); });
    EXPECT_FALSE(change.undone(model->feed)) << "the older feed undid the change";
  }
}

// The profile reply says chat is on, while the switch is turned off during the read. The reply
// lands last, and the switch must still be off.
TEST_F(FeedActionsTest, APushSwitchTurnedWhileTheBackendsCopyIsOnItsWayStaysAsTurned) {
  ScriptedService service;
  service.reply("/rest/v1/rpc/list_friends", "[]");
  service.reply("/rest/v1/rpc/friends_schedules", "[]");
  service.reply("/rest/v1/profiles", R"({"push_prefs":{"chat":true}})");
  model = signedInModel(service);
  // Held only after signing in, so that the read caught here is the one refreshFriends makes.
  service.hold("GET", "/rest/v1/profiles");
  const Task refresh = Task::start(model->refreshFriends());
  runMainQueueUntil([&] { return service.held("GET", "/rest/v1/profiles") == 1; });
  model->setPushPreference(NotificationPrefs::Push::chat, false);
  service.release("GET", "/rest/v1/profiles");
  // The check waits for the whole refresh to finish, since before that the older copy might not
  // have been handled yet.
  runMainQueueUntil([&] { return refresh.isFinished(); });
  EXPECT_FALSE(model->notifPrefs.prefs().chat) << "the backend's older copy turned the switch back";
}

}  // namespace
}  // namespace quorvel
