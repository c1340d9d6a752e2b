/*
 * Collects classes, overrides and meetups for the device calendar export and passes them to the
 * calendar service.
 */
#include "app/model/app_model.h"

#include "model/schedule_store.h"
#include "platform/runtime/clock.h"
#include "services/calendar/apple_calendar_export_items.h"
#include "services/calendar/apple_calendar_service.h"
#include "stores/meetup_store.h"
#include "stores/onboarding_store.h"

namespace quorvel {

std::vector<ExportItem> AppModel::appleCalendarExportItems() const {
  // The namespace is needed: the member of the same name would otherwise hide the free function.
  return quorvel::appleCalendarExportItems(appleCal->settings(),
                                           {schedule.classes(), schedule.overrides.snapshot(), meetups.items()},
                                           Clock::shared().now());
}

Awaitable<void> AppModel::syncAppleCalendarExport() {
  // Write-only access is not enough; the export then does nothing.
  if (!onboarding.session() || appleCal->access() != EventAuthorizationStatus::fullAccess) co_return;
  co_await appleCal->exportItems(appleCalendarExportItems());
}

}  // namespace quorvel
