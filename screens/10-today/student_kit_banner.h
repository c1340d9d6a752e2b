#pragma once
// The Today screen's way into the Student Kit: a card that opens the kit's page, with
// "Hide Student Kit", which starts the app model's five-second undo window. Absent while
// it is being hidden, and once dismissed unless the student chose to show it again.
//
//   if (StudentKitBanner::shown(model)) items.push_back(StudentKitBanner{}.body());

#include "platform/ui/view/view.h"

namespace quorvel {

class AppModel;

struct StudentKitBanner {
  static bool shown(const AppModel& model);
  View body() const;
};

}  // namespace quorvel
