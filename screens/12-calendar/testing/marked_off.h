#pragma once
// What the calendar tests share: an entry the student is off from.
//
//   markedOff(entry("Holiday", -1, -1, DayEntry::Kind::dayOff))

#include "screens/12-calendar/calendar_entries.h"

namespace quorvel::testing {

// The entry as one the student is off from: skipped, cancelled or a day off.
inline DayEntry markedOff(DayEntry entry) {
  entry.off = true;
  return entry;
}

}  // namespace quorvel::testing
