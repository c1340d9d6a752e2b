/*
 * Answers whether the device calendar may be used, asking the user where the status allows it and
 * showing a toast on refusal.
 */
#include "app/model/app_model.h"

#include "services/calendar/apple_calendar_service.h"

namespace quorvel {

Awaitable<bool> AppModel::ensureCalendarAccess() {
  std::shared_ptr<AppleCalendarService> service = appleCal;
  // Access may have changed in the settings since the last look, so the status is read anew before
  // it is judged.
  co_await service->refreshAccess();
  const EventAuthorizationStatus status = service->access();
  if (status == EventAuthorizationStatus::fullAccess) co_return true;
  if (status == EventAuthorizationStatus::notDetermined || status == EventAuthorizationStatus::writeOnly) {
    if (co_await service->requestAccess()) co_return true;
  }
  // There is no system settings app: the device calendar keeps the app's page.
  std::weak_ptr<AppleCalendarService> weakService = service;
  // The weak pointer keeps a lingering toast from holding the service alive.
  flashToast("Turn on calendar access in Settings", 4.0, "Settings", [weakService] {
    if (std::shared_ptr<AppleCalendarService> shown = weakService.lock()) shown->store().openSettingsPage();
  });
  co_return false;
}

}  // namespace quorvel
