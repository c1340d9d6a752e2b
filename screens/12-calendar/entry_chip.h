#pragma once
// Two small views the calendar views share: `EntryChip`, one entry as a compact
// one-line chip (the full-month grid stacks them in its day cells), and `ConflictMark`,
// the warning triangle placed where entries overlap, at the caller's size and colour.
//
//   VStack(2, HorizontalAlignment::center, {EntryChip(entry), ConflictMark(8, Theme::destructiveColor())})

#include "platform/ui/view/view.h"
#include "screens/12-calendar/calendar_entries.h"

namespace quorvel {

// No actions of its own: a container that wants taps wraps it in a button.
View EntryChip(const DayEntry& entry);

// Hidden from accessibility.
View ConflictMark(double size, DynamicColor color);

}  // namespace quorvel
