#pragma once
// The occurrence engine: what happens on one calendar day, from the weekly timetable
// and the plan (term, day-off ranges, per-day overrides, calendar events). A pure
// function of its arguments and the device's calendar, so it may run on any thread; it
// keeps no results between calls.
//
//   for (const Occurrence& occurrence : expandOccurrences(today, store.classes(), store.overrides.snapshot()))
//     if (!occurrence.skipped) draw(occurrence.item);

#include <vector>

#include "model/class_item.h"
#include "model/occurrence.h"
#include "model/plan_snapshot.h"
#include "platform/foundation/date.h"

namespace quorvel {

// Every occurrence of the calendar day that contains `date`, sorted by start time:
// classes of that weekday inside the term (in the order of `classes`), then the events
// of that day (in stored order); equal start times keep that order.
std::vector<Occurrence> expandOccurrences(Date date, const std::vector<ClassItem>& classes, const PlanSnapshot& plan);

// Stable, by the start minute of each item.
void sortOccurrencesByStart(std::vector<Occurrence>& occurrences);

}  // namespace quorvel
