/*
 * Maps each reminder kind to its fixed text; a value outside the enum leaves the switch and reads
 * as "class".
 */
#include "model/planned_reminder.h"

namespace quorvel {

std::string_view rawValue(PlannedReminder::Kind kind) {
  switch (kind) {
    case PlannedReminder::Kind::classStart: return "class";
    case PlannedReminder::Kind::meetup: return "meetup";
    case PlannedReminder::Kind::examDay: return "exam-day";
    case PlannedReminder::Kind::examHour: return "exam-hour";
  }
  return "class";
}

}  // namespace quorvel
