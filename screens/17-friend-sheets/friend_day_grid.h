#pragma once
// One friend's day beside the student's: an 08:00-19:00 timeline of the weekday with the
// friend's classes as cards (grey "Busy" cards when they share free time only), dashed
// blocks wherever both are free for at least 45 minutes, and the now line on today.
// Nothing is stored; nothing in it reacts to taps.
//
//   FriendDayGrid{.account = account, .day = 2}.body(model)

#include <vector>

#include "model/account.h"
#include "model/class_item.h"
#include "model/free_time.h"
#include "platform/ui/view/view.h"

namespace quorvel {

class AppModel;

struct FriendDayGrid {
  Account account;
  int day = 0;

  View body(AppModel& model) const;

  // The friend's slots of the weekday, by start minute (none while paused).
  std::vector<Slot> friendSlots(AppModel& model) const;
  // The common free windows of at least 45 minutes; none while paused or when neither
  // has anything that weekday.
  std::vector<Interval> windows(AppModel& model) const;
  // The card of a friend's slot: the class itself when shared in full, else "Busy".
  static ClassItem cardItem(const Slot& slot, bool full);
};

}  // namespace quorvel
