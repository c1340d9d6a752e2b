#pragma once
// One block of a weekly schedule as friends share it, and the form in which the
// student's own day is compared with friends' days.

#include <optional>
#include <string>

#include "model/subject_color.h"

namespace quorvel {

struct Slot {
  int day = 0;  // weekday index, 0 = Monday ... 6 = Sunday
  std::string start;
  std::string end;
  std::string subject;
  SubjectColor color = SubjectColor::coral;
  std::optional<std::string> room;
  std::optional<std::string> type;
  std::optional<std::string> customHex;
  std::optional<std::string> classID;  // the class in its owner's timetable, for its overrides

  friend bool operator==(const Slot&, const Slot&) = default;
};

}  // namespace quorvel
