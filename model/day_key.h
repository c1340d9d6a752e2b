#pragma once
// Day keys: the one text form, "yyyy-MM-dd", in which the planner writes a calendar
// day. Keys compare as plain text, which with four-digit years is calendar order, and
// every range of days includes its first and last day.
//
//   std::string key = dayFormatter().format(now);          // "2025-03-10"
//   std::optional<Date> midnight = dayFormatter().parse(key);

#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/date.h"
#include "platform/time/calendar.h"
#include "platform/time/date_format.h"

namespace quorvel {

// The day key of a date from its fields in the device's calendar: the same text as
// `dayFormatter().format(date)` at a fraction of the cost, for the occurrence engine,
// which runs for every day shown or planned.
std::string dayKeyOf(const DateComponents& day);

// A new formatter of the day-key form: Gregorian, "en_US_POSIX", the device's time zone.
DateFormat makeDayFormatter();

// The formatter of that form shared by the whole model, made once on first use.
const DateFormat& dayFormatter();

// The day key's midnight moved by `days` calendar days; none when the key does not parse.
std::optional<Date> dateByAddingDays(std::string_view dayKey, int days);

}  // namespace quorvel
