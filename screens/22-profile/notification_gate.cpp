/*
 * Maps the status last read by the app model to a yes or no, and for a no also starts the user's
 * next step, so a caller can simply return with its switch unchanged.
 */
#include "screens/22-profile/notification_gate.h"

#include "platform/notifications/user_notification_center.h"

namespace quorvel {

namespace {

constexpr double deniedToastSeconds = 4.0;

}  // namespace

bool mayTurnOnNotifications(AppModel& model) {
  switch (model.notificationStatus.get()) {
    case AuthorizationStatus::denied:
      // There is no system settings app: the notification centre keeps the app's page.
      model.flashToast("Turn on notifications in Settings", deniedToastSeconds, "Settings",
                       [] { UserNotificationCenter::current().openSettingsPage(); });
      return false;
    case AuthorizationStatus::notDetermined:
      model.presentSheet(AppSheet{AppSheet::Plain::notificationsPrompt});
      return false;
    case AuthorizationStatus::authorized:
    case AuthorizationStatus::provisional:
    case AuthorizationStatus::ephemeral: return true;
  }
  // Reached only with a status that has no case above, which then counts as allowed.
  return true;
}

}  // namespace quorvel
