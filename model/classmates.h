#pragma once
// Which friends share one of the student's events or classes, and the status line
// shown beside each. Pure functions; `eventClassmates` reads the friend directory (and
// so registers the caller as an observer of its revision).
//
//   for (const Classmate& mate : eventClassmates(event.title, event.start, event.end, day, minuteToday, ids)) ...

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/account.h"
#include "model/slot.h"
#include "platform/foundation/date.h"

namespace quorvel {

struct Classmate {
  Account acc;
  std::string status;

  friend bool operator==(const Classmate&, const Classmate&) = default;
};

// The friends (not paused) with a slot on the date's weekday whose subject equals the
// title (trimmed, letter case ignored) and whose time overlaps the event: "Here now"
// when the date is today and its current minute, `minutesNowToday`, falls in such a
// slot, else "Also going". Sorted by name, letter case ignored, in the user's locale;
// equal names keep their order.
std::vector<Classmate> eventClassmates(std::string_view title, std::string_view start, std::string_view end, Date date,
                                       std::optional<std::int64_t> minutesNowToday,
                                       const std::vector<std::string>& friendIDs);

// "Also here now" when a slot of the weekday holds the minute, else "Also has this class".
std::string classmateBadge(const std::vector<Slot>& slots, int weekday, std::int64_t minute);

}  // namespace quorvel
