/*
 * Turns calendar fields or dates into day keys, reads keys back through one shared formatter, and
 * moves a key by calendar days.
 */
#include "model/day_key.h"

#include <cstdio>

#include "platform/time/calendar.h"

namespace quorvel {

std::string dayKeyOf(const DateComponents& day) {
  // Three 32-bit integers, two hyphens and the terminator need at most 36 bytes.
  char text[48];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", day.year, day.month, day.day);
  return text;
}

DateFormat makeDayFormatter() { return DateFormat::fixed("yyyy-MM-dd", "en_US_POSIX"); }

const DateFormat& dayFormatter() {
  static const DateFormat shared = makeDayFormatter();
  return shared;
}

std::optional<Date> dateByAddingDays(std::string_view dayKey, int days) {
  const std::optional<Date> day = dayFormatter().parse(dayKey);
  if (!day) return std::nullopt;
  return Calendar::current().addingDays(days, *day);
}

}  // namespace quorvel
