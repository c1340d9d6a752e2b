#pragma once
// One thing the planner writes into the device calendar, and the signature of its
// content that the event's marker carries, so an unchanged item is never rewritten.
// A weekly item's signature holds its weekday and clock times, not the date of its
// first occurrence, which moves forward as the days pass.
//
//   ExportItem item{.key = "event/ab12", .title = "Talk", .start = s, .end = e};
//   std::string version = item.signature();

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/date.h"

namespace quorvel {

// One occurrence of a weekly item that takes place otherwise (another time, another room):
// it replaces the occurrence that would have started at `original`.
struct ExportInstance {
  Date original;
  Date start;
  Date end;
  std::string location{};  // empty: none
  friend bool operator==(const ExportInstance&, const ExportInstance&) = default;
};

struct ExportItem {
  std::string key;  // "class/", "event/" or "meetup/" and the lower-case id
  std::string title;
  std::string location{};  // empty: none
  std::string notes{};     // empty: none
  Date start;
  Date end;
  std::optional<Date> weeklyUntil{};  // a weekly item: the last moment a repetition may start
  std::optional<Date> termStart{};    // a weekly item: the term's first day
  // A weekly item's per-day changes: the starts of occurrences that do not take place
  // (skipped, cancelled, a day off), and the occurrences that take place otherwise.
  std::vector<Date> excludedStarts{};
  std::vector<ExportInstance> instances{};
  std::string signature() const;
  friend bool operator==(const ExportItem&, const ExportItem&) = default;
};

// The date's whole seconds since 1970, as signatures and event ids write it.
std::string wholeSeconds(Date date);

// The 64-bit FNV-1a hash of the bytes, in lower-case hexadecimal without leading zeros.
std::string fnv1aHex(std::string_view bytes);

}  // namespace quorvel
