#include "app/model/app_model.h"

#include "platform/push/remote_notifications.h"
#include "services/notifications/reminder_scheduling.h"

namespace quorvel {

Awaitable<void> AppModel::refreshNotificationStatus() { return refreshNotificationStatusOf(shared_from_this()); }

Awaitable<void> AppModel::refreshNotificationStatusOf(std::shared_ptr<AppModel> model) {
  const AuthorizationStatus status = co_await notificationAuthorizationStatus();
  model->notificationStatus.set(status);
  // Asked again on every refresh that finds notifications allowed; ephemeral does not ask.
  if (status == AuthorizationStatus::authorized || status == AuthorizationStatus::provisional)
    registerForRemoteNotifications();
}

}  // namespace quorvel
