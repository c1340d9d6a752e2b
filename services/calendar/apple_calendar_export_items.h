#pragma once
// What the planner puts into the device calendar now: the weekly classes as series up
// to the term's last day, and the one-off events and meetups whose export switch is
// on. The app model calls it with its stores (its `appleCalendarExportItems`), and
// exports the result while the student is signed in with full calendar access.
//
//   std::vector<ExportItem> items = appleCalendarExportItems(service.settings(), {...}, now);

#include <vector>

#include "model/calendar_event.h"
#include "model/class_item.h"
#include "model/term.h"
#include "platform/foundation/date.h"
#include "services/calendar/apple_calendar_settings.h"
#include "services/calendar/export_item.h"
#include "stores/meetup.h"

namespace quorvel {

struct ExportSources {
  const std::vector<ClassItem>& classes;
  const Term& term;
  const std::vector<CalendarEvent>& events;
  const std::vector<Meetup>& meetups;
};

// Classes in class-list order, then events, then meetups, each in its list's order.
std::vector<ExportItem> appleCalendarExportItems(const AppleCalendarSettings& settings, const ExportSources& sources, Date now);

}  // namespace quorvel
