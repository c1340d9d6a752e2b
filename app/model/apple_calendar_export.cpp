#include "app/model/app_model.h"

#include "model/schedule_store.h"
#include "platform/runtime/clock.h"
#include "services/calendar/apple_calendar_export_items.h"
#include "services/calendar/apple_calendar_service.h"
#include "stores/meetup_store.h"
#include "stores/onboarding_store.h"

namespace quorvel {

std::vector<ExportItem> AppModel::appleCalendarExportItems() const {
  return quorvel::appleCalendarExportItems(appleCal->settings(),
                                           {schedule.classes(), schedule.overrides.snapshot(), meetups.items()},
                                           Clock::shared().now());
}

void AppModel::syncAppleCalendarExport() {
  if (!onboarding.session() || appleCal->access() != EventAuthorizationStatus::fullAccess) return;
  appleCal->exportItems(appleCalendarExportItems());
}

}  // namespace quorvel
