/*
 * Matches a titled event against the friends' slots for one date and words the status of each
 * friend found. Times are compared as minutes since midnight and titles through a normalised key.
 * A friend is kept once at least one slot matches, and those matching slots alone decide the
 * status.
 */
#include "model/classmates.h"

#include <algorithm>

#include "model/clock_time.h"
#include "model/free_time.h"
#include "model/friend_directory.h"
#include "model/weekday.h"
#include "platform/text/case_mapping.h"
#include "platform/text/comparison.h"
#include "platform/text/splitting.h"
#include "platform/time/calendar.h"

namespace quorvel {

namespace {

// Both sides of a comparison must go through this key. The trim takes spaces and tabs but not line
// breaks, so "Physics Lab\n" does not match "Physics Lab".
std::string subjectMatchKey(std::string_view text) {
  return text::lowercased(text::trimmed(text, text::TrimSet::whitespace));
}

// The start counts and the end does not: a slot from 09:00 to 10:00 holds minute 599 but not 600.
bool holds(const Slot& slot, std::int64_t minute) {
  return minutesSinceMidnight(slot.start) <= minute && minute < minutesSinceMidnight(slot.end);
}

}  // namespace

std::vector<Classmate> eventClassmates(std::string_view title, std::string_view start, std::string_view end, Date date,
                                       std::optional<std::int64_t> minutesNowToday,
                                       const std::vector<std::string>& friendIDs) {
  const std::string key = subjectMatchKey(title);
  const std::int64_t eventStart = minutesSinceMidnight(start);
  const std::int64_t eventEnd = minutesSinceMidnight(end);
  const int weekday = weekdayIndex(Calendar::current().weekday(date));

  std::vector<Classmate> classmates;
  for (const std::string& id : friendIDs) {
    Account account = FriendDirectory::shared().account(id);
    if (account.paused) continue;
    std::vector<Slot> matches;
    for (const Slot& slot : effectiveSlots(account, date)) {
      if (slot.day != weekday || subjectMatchKey(slot.subject) != key) continue;
      // Both comparisons are strict, so touching times do not overlap: a slot ending at 18:00
      // misses an event starting then, as 1080 < 1080 is false.
      if (minutesSinceMidnight(slot.start) < eventEnd && eventStart < minutesSinceMidnight(slot.end))
        matches.push_back(slot);
    }
    if (matches.empty()) continue;
    // The minute is tested against the friend's slot, not the event. With a slot from 17:00 to
    // 19:00 and an event from 18:00, a friend already counts as here at 17:30.
    const bool hereNow = minutesNowToday && std::any_of(matches.begin(), matches.end(), [&](const Slot& slot) {
                           return holds(slot, *minutesNowToday);
                         });
    classmates.push_back({std::move(account), hereNow ? "Here now" : "Also going"});
  }
  std::stable_sort(classmates.begin(), classmates.end(), [](const Classmate& a, const Classmate& b) {
    return text::localizedCaseInsensitiveCompare(a.acc.name, b.acc.name) < 0;
  });
  return classmates;
}

std::string classmateBadge(const std::vector<Slot>& slots, int weekday, std::int64_t minute) {
  const bool hereNow = std::any_of(slots.begin(), slots.end(),
                                   [&](const Slot& slot) { return slot.day == weekday && holds(slot, minute); });
  return hereNow ? "Also here now" : "Also has this class";
}

}  // namespace quorvel
