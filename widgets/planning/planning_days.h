#pragma once
// What the Now, Day, Week and Month widgets ask of an entry about the days around it:
// the label of a day some days after the selected one, whether the selected day's plans
// are over, and the few texts every one of them writes.
//
//   dayLabel(entry, 3, WeekdayName::abbreviated)   // "Sat"
//   if (isDayOver(entry, flags)) ...

#include <optional>
#include <string>
#include <vector>

#include "intents/planning_configurations.h"
#include "platform/foundation/date.h"
#include "widgets/data/quor_entry.h"
#include "widgets/data/w_item.h"

namespace quorvel {

enum class WeekdayName { full, abbreviated };
// "Today", "Tomorrow", the weekday for 2 to 6 ("Saturday" or "Sat"), then "Mon 24 Mar" in the locale.
std::string dayLabel(const QuorEntry& entry, int n, WeekdayName weekday);
// The latest end of the selected day's live timed items (a start for one without end) is
// at or before the entry's minute; a day without timed items is over from 12:00.
bool isDayOver(const QuorEntry& entry, const WContentFlags& flags);
// `items` without the skipped and cancelled ones, in their order.
std::vector<WItem> liveItems(std::vector<WItem> items);

// "%02d:%02d" of a minute of the day.
std::string clockOf(int minute);
// A place without a leading "Room ", as the time lines write it.
std::string withoutRoomWord(const std::string& place);

// The categories chosen by hand in a widget's settings, written onto `flags`.
void applyChosenCategories(const CategoryToggles& categories, WContentFlags& flags);

}  // namespace quorvel
