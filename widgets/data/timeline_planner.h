#pragma once
// When a widget redraws and how much it matters in a stack: the day's change points
// (classes and events beginning and ending, exams and meetups coming close, friends'
// classes, a regular tick for the live widgets, 15:00) planned once per timeline
// request, and the relevance of each entry.
//
//   const std::vector<Date> dates = entryDates(data, 5);   // now, then every change, then midnight
//   const TimelineEntryRelevance score = relevance(entry);

#include <optional>
#include <vector>

#include "platform/foundation/date.h"
#include "platform/widgetkit/timeline.h"
#include "widgets/data/quor_data.h"
#include "widgets/data/quor_entry.h"

namespace quorvel {

// Now first, then the marks of today more than 30 s ahead in order, then the next
// midnight; at most `Timeline::maximumEntries` dates. `step` in minutes, when given.
// Reads the clock and the current calendar.
std::vector<Date> entryDates(const QuorData& data, std::optional<int> step);

// 100 near an exam of the day, 90 near a meetup, 80 in class, 75 or 30 before the next
// class, 40 with an invitation waiting, else 5; always for no longer than the entry.
TimelineEntryRelevance relevance(const QuorEntry& entry);

}  // namespace quorvel
