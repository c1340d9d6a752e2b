#pragma once
// The "Plans" card of the wide home dashboard: the first `count` coming meetups the
// student organises (and someone still may come to) or has accepted, each opening its
// invitation sheet. With nothing to list the card is absent, title included.
//
//   MacPlansCard{.count = plan.plans}.body()

#include <vector>

#include "platform/foundation/date.h"
#include "platform/ui/view/view.h"
#include "stores/meetup.h"

namespace quorvel {

class AppModel;

struct MacPlansCard {
  int count = 2;

  // Every meetup the card would list, by start: not begun at `now`, not from a blocked
  // organiser, and either the student's own with someone not declining (or nobody
  // invited), or another's that the student accepted.
  static std::vector<Meetup> plans(const AppModel& model, Date now);

  View body() const;
};

}  // namespace quorvel
