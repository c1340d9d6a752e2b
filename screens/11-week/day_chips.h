#pragma once
// Seven toggle chips, Monday to Sunday, that edit a set of weekday numbers (0 = Monday)
// through a binding: one row in each time of the class editor. A tap writes the new set
// at once; the set may become empty, and members outside 0 ... 6 are kept as they are.
//
//   DayChips(Binding<std::set<int>>([&] { return slot.days; }, [&](std::set<int> days) { slot.days = days; }))

#include <set>

#include "platform/ui/view/views.h"

namespace quorvel {

View DayChips(Binding<std::set<int>> selection);

}  // namespace quorvel
