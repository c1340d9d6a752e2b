#pragma once
// The planner's weekday index, 0 = Monday ... 6 = Sunday, as every record counts days,
// and the fixed English weekday names indexed by it. The names are never localised.

#include <array>
#include <string_view>

namespace quorvel {

inline constexpr std::array<std::string_view, 7> weekdayShortNames = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
inline constexpr std::array<std::string_view, 7> weekdayNames = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                                                 "Friday", "Saturday", "Sunday"};

// From the calendar's weekday number (1 = Sunday ... 7 = Saturday).
constexpr int weekdayIndex(int calendarWeekday) { return (calendarWeekday + 5) % 7; }

}  // namespace quorvel
