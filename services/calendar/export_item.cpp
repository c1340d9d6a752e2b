/*
 * Builds the text that describes an item's content and hashes it, so any change to that text's
 * format changes the signatures of unchanged items too.
 */
#include "services/calendar/export_item.h"

#include <cmath>
#include <cstdio>

#include "platform/time/calendar.h"

namespace quorvel {

// Cuts towards zero: 12.9 gives "12".
std::string wholeSeconds(Date date) {
  return std::to_string(static_cast<std::int64_t>(std::trunc(date.unixSeconds())));
}

namespace {

std::string timeText(const ExportItem& item) {
  if (!item.weeklyUntil) return wholeSeconds(item.start) + "|" + wholeSeconds(item.end);
  const Calendar calendar = Calendar::current();
  const DateComponents start = calendar.components(item.start);
  const DateComponents end = calendar.components(item.end);
  // Clock numbers are not padded: 9:05 is written "9:5". A missing term start is written "0".
  return "w" + std::to_string(start.weekday) + "|" + std::to_string(start.hour) + ":" + std::to_string(start.minute) +
         "|" + std::to_string(end.hour) + ":" + std::to_string(end.minute) + "|" + wholeSeconds(*item.weeklyUntil) +
         "|" + (item.termStart ? wholeSeconds(*item.termStart) : "0");
}

// Empty without per-day changes, so the signature of a plain series stays what it was.
std::string changesText(const ExportItem& item) {
  // The lists are taken in their given order, so reordering them changes the signature.
  std::string text;
  for (const Date excluded : item.excludedStarts) text += "|x" + wholeSeconds(excluded);
  for (const ExportInstance& instance : item.instances)
    text += "|m" + wholeSeconds(instance.original) + ">" + wholeSeconds(instance.start) + "-" +
            wholeSeconds(instance.end) + "@" + instance.location;
  return text;
}

}  // namespace

std::string fnv1aHex(std::string_view bytes) {
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (const char byte : bytes) {
    // Without the cast, a byte above 0x7F could be negative and flip the hash's upper bits too.
    hash ^= static_cast<unsigned char>(byte);
    hash *= 0x100000001b3ULL;
  }
  // Sixteen hexadecimal digits and the closing zero.
  char text[17];
  std::snprintf(text, sizeof text, "%llx", static_cast<unsigned long long>(hash));
  return text;
}

std::string ExportItem::signature() const {
  // Keeps neighbouring fields apart: "ab" with "c" must not hash like "a" with "bc". The key is
  // not included.
  const std::string separator = "\x1F";
  return fnv1aHex(title + separator + location + separator + notes + separator + timeText(*this) + changesText(*this));
}

}  // namespace quorvel
