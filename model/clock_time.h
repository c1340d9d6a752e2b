#pragma once
// Times of day as the records store them ("HH:mm" text) and as computations use them
// (minutes since midnight), plus the short duration texts views print.
//
//   minutesSinceMidnight("09:30")  -> 570
//   durationText(90)               -> "1h 30m"

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/foundation/date.h"

namespace quorvel {

// Never fails: the numbers found between the colons count as hours and minutes, any
// piece that is not a whole number is passed over, and nothing at all gives 0.
std::int64_t minutesSinceMidnight(std::string_view text);

// "HH:mm" of the date's hour and minute in the device's calendar and time zone.
std::string clockText(Date date);

// Today at that clock time (second 0); a time skipped by a DST change moves forward to
// the next existing one. The current moment when no such time can be built.
Date dateOnDayAtClock(std::string_view text);

// "45m", "2h", "1h 30m".
std::string durationText(std::int64_t minutes);

}  // namespace quorvel
