/*
 * Turns the student's timetable into slots like those of friends and hands them to the shared
 * interval functions, which work out a day's free windows and busy times. Both entry methods get
 * the slots from the same helper, so a skipped class is free time in either; they need `data` to
 * be set. The remaining functions word a list of names and find an account for a person.
 */
#include "widgets/kit/free_time.h"

#include <cstdint>

#include "model/free_time.h"
#include "model/friend_directory.h"
#include "model/occurrences.h"
#include "widgets/data/quor_entry.h"

namespace quorvel {

namespace {

// The student's classes and events that take place on `date`, in the form friends' days take.
std::vector<Slot> ownSlots(const QuorData& data, Date date) {
  std::vector<Slot> slots;
  for (const Occurrence& occurrence : expandOccurrences(date, data.classes, data.plan)) {
    if (occurrence.skipped) continue;
    const ClassItem& item = occurrence.item;
    slots.push_back(
        {.day = item.day, .start = item.start, .end = item.end, .subject = item.subject, .color = item.color});
  }
  return slots;
}

int weekdayOf(Date date) { return static_cast<int>(weekdayIndexAndMinute(date).first); }

// 32-bit FNV-1a.
std::uint32_t fnv1a(const std::string& text) {
  std::uint32_t hash = 2166136261u;
  for (const unsigned char byte : text) {
    // Unsigned arithmetic wraps at 32 bits, which the hash relies on.
    hash ^= byte;
    hash *= 16777619u;
  }
  return hash;
}

}  // namespace

std::vector<Interval> QuorEntry::peopleSlots(const std::vector<Account>& friends, Date date,
                                             std::int64_t minimum) const {
  std::vector<std::vector<Slot>> schedules{ownSlots(*data, date)};
  for (const Account& account : friends)
    if (!account.paused) schedules.push_back(effectiveSlots(account, date));
  return commonFreeWindows(schedules, weekdayOf(date), minimum);
}

std::vector<Interval> QuorEntry::myBusyIntervals(Date date) const {
  return busyIntervals(ownSlots(*data, date), weekdayOf(date));
}

std::string joinedNames(const std::vector<std::string>& names) {
  switch (names.size()) {
    case 0: return "";
    case 1: return names[0];
    case 2: return names[0] + " and " + names[1];
    case 3: return names[0] + ", " + names[1] + " and " + names[2];
    default: return names[0] + " and " + std::to_string(names.size() - 1) + " others";
  }
}

Account personAccount(const std::string& id, const std::string& name) {
  Account account = FriendDirectory::shared().account(id);
  // An account named "Friend" without an email counts as unknown; a stored friend of that name is
  // recognised by the email.
  if (account.name != "Friend" || !account.email.empty()) return account;
  constexpr SubjectColor colors[] = {SubjectColor::coral, SubjectColor::amber, SubjectColor::sage,
                                     SubjectColor::sky,   SubjectColor::slate, SubjectColor::rose};
  // The order of the array matters: moving a colour changes the one people get. An empty id keeps
  // the hash's starting value, 2166136261, which leaves 1 and picks amber.
  return Account{.id = id, .name = name, .color = colors[fnv1a(id) % 6]};
}

}  // namespace quorvel
