#include "app/model/app_model.h"

namespace quorvel {

Awaitable<bool> AppModel::ensureCalendarAccess() {
  std::shared_ptr<AppleCalendarService> service = appleCal;
  service->refreshAccess();
  const EventAuthorizationStatus status = service->access();
  if (status == EventAuthorizationStatus::fullAccess) co_return true;
  if (status == EventAuthorizationStatus::notDetermined || status == EventAuthorizationStatus::writeOnly) {
    if (co_await service->requestAccess()) co_return true;
  }
  // The app's own settings page is the profile, where the calendar switches live.
  std::weak_ptr<AppModel> weakModel = weak_from_this();
  flashToast("Turn on calendar access in Settings", 4.0, "Settings", [weakModel] {
    if (std::shared_ptr<AppModel> model = weakModel.lock()) model->selectTab(AppTab::profile);
  });
  co_return false;
}

}  // namespace quorvel
