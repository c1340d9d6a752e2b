#pragma once
// The editor of one list of reminder leads (minutes before the start, 0 at the start):
// one row per lead, each opening a popover with day, hour and minute wheels, and a
// button that adds a lead. It owns no data: it edits the caller's list through the
// binding, and every closed popover and every addition brings the list to normal
// form (`normalizedLeads`). Removing a lead does not reorder the list.
//
//   ReminderLeadsList(Binding<std::vector<std::int64_t>>(...), 1)

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/view/views.h"

namespace quorvel {

// "At the start" below 1 minute, else "1 day 2 h 5 min before"; clamped to 10079.
std::string leadPhrase(std::int64_t lead);

// `minimum`: the fewest leads the user may keep; rows offer "Remove" only above it.
View ReminderLeadsList(Binding<std::vector<std::int64_t>> leads, int minimum);
View ReminderLeadRow(Binding<std::int64_t> minutes, bool canRemove, std::function<void()> onRemove,
                     std::function<void()> onCommit);
// Days 0 ... 6, hours 0 ... 23 and minutes 0 ... 59 of one lead, written back at once.
View LeadWheels(Binding<std::int64_t> minutes);

}  // namespace quorvel
