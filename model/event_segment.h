#pragma once
// Which part of a calendar event one day shows: the whole of a one-day event (and
// every class), or the first, an inner or the last day of an event over several days.

namespace quorvel {

enum class EventSegment { whole, first, middle, last };

}  // namespace quorvel
