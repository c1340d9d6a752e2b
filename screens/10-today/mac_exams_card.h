#pragma once
// The "Exams" card of the wide home dashboard: the first `count` coming accepted exams,
// each with a tile counting the days left (accent in the last week) that opens the
// exam's sheet, or one row that leads to the exams tab when none is coming.
//
//   MacExamsCard{.count = plan.exams}.body()

#include <optional>

#include "model/exam.h"
#include "platform/foundation/date.h"
#include "platform/ui/view/view.h"

namespace quorvel {

struct MacExamsCard {
  int count = 3;

  // Calendar days from `today` to the exam's date; none when the date is no day key.
  static std::optional<int> daysLeft(const Exam& exam, Date today);
  // The date ("Tue, 1 Apr" in the user's locale), the start and the room, each when
  // present, joined by " · ".
  static std::string subtitle(const Exam& exam);

  View body() const;
};

}  // namespace quorvel
