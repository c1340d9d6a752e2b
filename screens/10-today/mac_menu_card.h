#pragma once
// The "Cafeteria" card of the wide home dashboard: every dish of the menu day in a
// two-column grid, the day named in the caption (today's menu until 15:00, from then on
// the next day that has one). A tap opens the cafeteria tab. Absent while no menu day
// is loaded. The Today screen places it only where the school offers the menu.
//
//   if (model.menuAvailable()) column.push_back(MacMenuCard{}.body());

#include <optional>
#include <string>

#include "platform/ui/view/view.h"

namespace quorvel {

class AppModel;

struct MacMenuCard {
  // The day key whose dishes the card shows; none when no loaded day qualifies.
  static std::optional<std::string> menuDay(const AppModel& model);
  // "Today", "Tomorrow", else the weekday's name in the user's locale; the key itself
  // when it reads as no date.
  static std::string dayLabel(const AppModel& model, const std::string& dayKey);

  View body() const;
};

}  // namespace quorvel
