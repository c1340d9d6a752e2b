#pragma once
// What the planner puts into the device calendar now: the weekly classes as series up
// to the term's last day, with the days they do not take place left out and the days
// they take place otherwise as moved occurrences, as the planner shows them; the one-off events and meetups whose
// export switch is on. The app model calls it with its stores (its `appleCalendarExportItems`), and exports the result
// while the student is signed in with full calendar access.
//
//   std::vector<ExportItem> items = appleCalendarExportItems(service.settings(), {...}, now);

#include <vector>

#include "model/calendar_event.h"
#include "model/class_item.h"
#include "model/plan_snapshot.h"
#include "platform/foundation/date.h"
#include "services/calendar/apple_calendar_settings.h"
#include "services/calendar/export_item.h"
#include "stores/meetup.h"

namespace quorvel {

struct ExportSources {
  const std::vector<ClassItem>& classes;
  // The per-day changes, the days off and the term, as the occurrence engine reads them.
  const PlanSnapshot& plan;
  const std::vector<Meetup>& meetups;
};

// Classes in class-list order, then events, then meetups, each in its list's order.
std::vector<ExportItem> appleCalendarExportItems(const AppleCalendarSettings& settings, const ExportSources& sources,
                                                 Date now);

}  // namespace quorvel
