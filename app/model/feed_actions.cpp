/*
 * Brings the notification feed in from the backend and sends push switches out to it. Both
 * feedReads and pushPrefReads guard against replies that are older than what the student has since
 * done on the device.
 */
#include "app/model/app_model.h"

#include "app/model/session_read.h"
#include "backend/auth_service.h"
#include "model/notification_row.h"
#include "platform/runtime/clock.h"
#include "stores/feed_item.h"
#include "stores/notification_feed_store.h"
#include "stores/notification_prefs_store.h"

namespace quorvel {

namespace {

Awaitable<void> refreshNotificationsOf(std::shared_ptr<AppModel> model, Clock& clock) {
  if (!model->isSignedIn()) co_return;
  // Taken before the request goes out, so that admit can turn the reply down if the feed changed
  // meanwhile. A refused or missing reply leaves the feed untouched.
  const std::uint64_t read = model->feedReads.start();
  const std::optional<std::vector<NotificationRow>> rows =
      co_await model->readOfSession(model->auth.fetchNotifications());
  if (!rows || !model->feedReads.admit(read)) co_return;
  const Date now = clock.now();
  std::vector<Notif> items;
  for (const NotificationRow& row : *rows)
    if (std::optional<Notif> item = feedItem(row, now)) items.push_back(std::move(*item));
  model->feed.setItems(std::move(items));
}

// Once started, it holds the model until the request ends; if the model is already gone, nothing
// is sent.
Awaitable<void> sendPushPreference(std::weak_ptr<AppModel> weakModel, std::string category, bool enabled) {
  const std::shared_ptr<AppModel> model = weakModel.lock();
  if (!model) co_return;
  co_await model->auth.setPushPref(std::move(category), enabled);
}

}  // namespace

Awaitable<void> AppModel::refreshNotifications() { return refreshNotificationsOf(shared_from_this(), delays); }

void AppModel::setPushPreference(NotificationPrefs::Push push, bool enabled) {
  notifPrefs.editPrefs([&](NotificationPrefs& prefs) { prefs.pushSwitch(push) = enabled; });
  // Marks a copy already on its way as older than this edit. It happens signed out too, when
  // nothing is sent.
  pushPrefReads.changedHere();
  // The backend's copy comes back at the next friends refresh and wins then.
  if (isSignedIn()) startTask(sendPushPreference(weak_from_this(), std::string(rawValue(push)), enabled));
}

}  // namespace quorvel
