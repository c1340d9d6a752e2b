#pragma once
// A card of the wide home dashboard's main column: the classes and calendar events of
// one given day under its name, one pressable row per item that opens the item's
// editor. The Today screen chooses the days; the card shows what the timetable holds
// for `date` (the start of that day).
//
//   MacNextDayCard{.label = "Tomorrow", .date = clock.dayStart(1)}.body()

#include <string>

#include "platform/foundation/date.h"
#include "platform/ui/view/view.h"

namespace quorvel {

struct MacNextDayCard {
  std::string label;
  Date date;
  View body() const;
};

}  // namespace quorvel
