/*
 * Converts between stored clock texts, minutes and dates. Parsing passes over pieces that are not
 * numbers and saturates on overflow, so a text always yields some number of minutes.
 * `dateOnDayAtClock` builds on that result and returns the current moment where the calendar has
 * no such time.
 */
#include "model/clock_time.h"

#include <charconv>
#include <cstdio>
#include <limits>
#include <optional>

#include "platform/runtime/clock.h"
#include "platform/time/calendar.h"

namespace quorvel {

namespace {

// A piece that reads wholly as a decimal integer with an optional sign. One too large
// for 64 bits reads as no number, as the platform's integer reading has it.
std::optional<std::int64_t> wholeNumber(std::string_view piece) {
  // `std::from_chars` takes a leading minus but no plus, so the plus is removed here. The digit
  // check refuses "+-2", which would otherwise read as -2.
  if (!piece.empty() && piece.front() == '+') {
    piece.remove_prefix(1);
    if (piece.empty() || piece.front() < '0' || piece.front() > '9') return std::nullopt;
  }
  std::int64_t number = 0;
  const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), number);
  // Text left after the digits, as in "3 0", makes the whole piece no number.
  if (error != std::errc{} || end != piece.data() + piece.size()) return std::nullopt;
  return number;
}

// Clock texts too large for the result are outside what the app writes; they saturate
// instead of overflowing.
std::int64_t saturatingMinutes(std::int64_t hours, std::int64_t minutes) {
  constexpr auto lowest = std::numeric_limits<std::int64_t>::min();
  constexpr auto highest = std::numeric_limits<std::int64_t>::max();
  std::int64_t result = 0;
  // 60 is positive, so the sign of `hours` tells at which end the product overflowed.
  if (__builtin_mul_overflow(hours, 60, &result)) return hours < 0 ? lowest : highest;
  if (__builtin_add_overflow(result, minutes, &result)) return minutes < 0 ? lowest : highest;
  return result;
}

}  // namespace

std::int64_t minutesSinceMidnight(std::string_view text) {
  std::optional<std::int64_t> hours;
  while (!text.empty()) {
    const std::size_t colon = text.find(':');
    const std::string_view piece = text.substr(0, colon);
    text = colon == std::string_view::npos ? std::string_view{} : text.substr(colon + 1);
    const std::optional<std::int64_t> number = wholeNumber(piece);
    // A skipped piece does not hold its place: in "xx:30" the 30 becomes the hours and gives 1800.
    if (!number) continue;
    if (!hours) {
      hours = number;
      continue;
    }
    // Returns at the second number, so the seconds in "10:30:45" are never read and the result is
    // 630.
    return saturatingMinutes(*hours, *number);
  }
  return hours ? saturatingMinutes(*hours, 0) : 0;
}

std::string clockText(Date date) {
  const DateComponents parts = Calendar::current().components(date);
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d", parts.hour, parts.minute);
  return text;
}

Date dateOnDayAtClock(std::string_view text) {
  const std::int64_t minutes = minutesSinceMidnight(text);
  const std::int64_t hour = minutes / 60;
  const std::int64_t minute = minutes - hour * 60;
  const Date now = Clock::shared().now();
  // Must come before the narrowing casts below. Division rounds toward zero, so "-1:30", which is
  // -30 minutes, passes with hour 0 and minute -30 and is left to the calendar call.
  if (hour < 0 || hour > std::numeric_limits<int>::max()) return now;
  const std::optional<Date> date =
      Calendar::current().dateBySettingTime(static_cast<int>(hour), static_cast<int>(minute), 0, now);
  return date.value_or(now);
}

std::string durationText(std::int64_t minutes) {
  const std::int64_t hours = minutes / 60;
  const std::int64_t rest = minutes - hours * 60;
  // Tested before the whole-hour case, so 0 prints as "0m" and not "0h".
  if (minutes < 60) return std::to_string(rest) + "m";
  if (rest == 0) return std::to_string(hours) + "h";
  return std::to_string(hours) + "h " + std::to_string(rest) + "m";
}

}  // namespace quorvel
