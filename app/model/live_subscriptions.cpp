#include "app/model/app_model.h"

#include "backend/meetup_chat_records.h"
#include "platform/runtime/main_queue.h"
#include "services/notifications/push_token_registration.h"

namespace quorvel {

namespace {

Awaitable<void> startLiveSyncOf(std::shared_ptr<AppModel> model) {
  if (!model->isSignedIn()) co_return;
  // What this account changed while the backend was out of reach, or before a restart, goes up.
  model->resumePendingWrites();
  model->startFriendsLive();
  model->startChatLive();
  model->startScheduleLive();
  if (const std::optional<std::string> token = model->pushToken.get()) co_await model->registerPushToken(*token);
  co_await model->refreshFriends();
  co_await model->refreshNotifications();
}

Awaitable<void> registerPushTokenOf(std::shared_ptr<AppModel> model, std::string token) {
  model->pushToken.set(token);
  if (!model->isSignedIn()) co_return;
  co_await registerDeviceToken(model->auth, std::move(token));
  model->connectPushRelay();
}

}  // namespace

Awaitable<void> AppModel::startLiveSync() { return startLiveSyncOf(shared_from_this()); }

Awaitable<void> AppModel::registerPushToken(std::string token) {
  return registerPushTokenOf(shared_from_this(), std::move(token));
}

// Each subscription holds the model weakly and hands every event to the main queue as a
// task of its own; an event that finds the model gone is dropped. A stored task counts
// as running until `stopLiveUpdates` clears it, even when its channel has ended.
void AppModel::startFriendsLive() {
  if (friendsLive.get() || !isSignedIn()) return;
  const std::weak_ptr<AppModel> weakModel = weak_from_this();
  friendsLive.set(Task::start([weakModel]() -> Awaitable<void> {
    std::shared_ptr<AppModel> model = weakModel.lock();
    if (!model) co_return;
    Awaitable<void> channel = AuthService::watchFriendChanges(model->auth.client(), [weakModel] {
      MainQueue::shared().post([weakModel] {
        if (const std::shared_ptr<AppModel> live = weakModel.lock()) live->scheduleFriendsRefresh();
      });
    });
    // The subscription does not keep the model.
    model.reset();
    co_await std::move(channel);
  }));
}

// One channel carries every chat the user may read, however many meetups there are.
void AppModel::startChatLive() {
  if (chatLive.get() || !isSignedIn()) return;
  const std::weak_ptr<AppModel> weakModel = weak_from_this();
  chatLive.set(Task::start([weakModel]() -> Awaitable<void> {
    std::shared_ptr<AppModel> model = weakModel.lock();
    if (!model) co_return;
    Awaitable<void> channel = AuthService::watchMeetupChat(
        model->auth.client(),
        [weakModel](MeetupMessageRow row, std::string meetupID) {
          MainQueue::shared().post([weakModel, row = std::move(row), meetupID = std::move(meetupID)] {
            if (const std::shared_ptr<AppModel> live = weakModel.lock()) live->receiveChatMessage(row, meetupID);
          });
        },
        [weakModel] {
          if (const std::shared_ptr<AppModel> live = weakModel.lock()) live->startTask(live->catchUpChat());
        });
    model.reset();
    co_await std::move(channel);
  }));
}

}  // namespace quorvel
