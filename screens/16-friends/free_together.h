#pragma once
// Free time compared: for the weekday picked in the day bar, the windows between 08:00
// and 19:00 of at least 45 minutes in which the student and every chosen friend who has
// not paused sharing are all free, each with "Suggest", which opens the meetup sheet
// prefilled. Friend chips on top choose whom to compare; the selection lives in the
// caller's state when `external` is given. Everything is computed from the local
// stores at every render.
//
//   FreeTogether{.friendIDs = ids, .initialDay = route.day, .external = selection.binding(),
//                .onShowAll = [=] { showAll.set(true); }}.body()

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/free_time.h"
#include "platform/foundation/date.h"
#include "platform/ui/view/binding.h"
#include "platform/ui/view/view.h"

namespace quorvel {

class AppModel;

struct FreeTogether {
  std::vector<std::string> friendIDs;
  std::optional<int> initialDay{};
  std::optional<Binding<std::vector<std::string>>> external{};
  std::function<void()> onShowAll{};

  View body() const;

  // How many chips fit a row of `rowWidth` points (padding included), never fewer than 3.
  static int chipCapacity(double rowWidth);
  // The common windows of the student and the chosen friends who share, on the next
  // date with weekday `day` from the clock's day.
  static std::vector<Interval> windows(AppModel& model, const std::vector<std::string>& selection, int day);
};

}  // namespace quorvel
