/*
 * Answers what a widget shows at one moment: the classes of the selected day, the next meetups, a
 * chat line and which friends are free. An entry combines a date, a weekday counted from Monday as
 * 0, a minute of the day and a shared snapshot that is only read. The class questions go through
 * classes, which expands a weekday into the occurrences of a real date and keeps them in the memo
 * if there is one. nowState and nextClass then combine those answers.
 */
#include "widgets/data/quor_entry.h"

#include <algorithm>
#include <cmath>

#include "model/clock_time.h"
#include "model/day_key.h"
#include "model/free_time.h"
#include "model/friend_directory.h"
#include "model/name_words.h"
#include "model/occurrences.h"
#include "platform/runtime/clock.h"
#include "platform/time/calendar.h"

namespace quorvel {

namespace {

std::int64_t startOf(const ClassItem& item) { return minutesSinceMidnight(item.start); }
std::int64_t endOf(const ClassItem& item) { return minutesSinceMidnight(item.end); }

// Continuation days of a long event never count as a class starting.
bool canStart(const ClassItem& item) {
  return !item.span || item.span->segment == EventSegment::whole || item.span->segment == EventSegment::first;
}

}  // namespace

const std::vector<std::string> weekdayNames{"Monday", "Tuesday",  "Wednesday", "Thursday",
                                            "Friday", "Saturday", "Sunday"};

std::pair<std::int64_t, double> weekdayIndexAndMinute(Date date) {
  const Calendar calendar = Calendar::current();
  const DateComponents parts = calendar.components(date);
  // Seconds stay as a fraction, so 09:30:30 gives 570.5; wholeMinute cuts that to 570 for the
  // comparisons.
  const double minute = static_cast<double>(parts.hour * 60 + parts.minute) + static_cast<double>(parts.second) / 60;
  // The calendar counts Sunday as 1 and Monday as 2: (2 + 5) % 7 = 0 and (1 + 5) % 7 = 6, which
  // are the positions in weekdayNames.
  return {(calendar.weekday(date) + 5) % 7, minute};
}

QuorEntry QuorEntry::at(Date date, std::shared_ptr<const QuorData> data, std::shared_ptr<DayClassesMemo> memo) {
  const auto [day, minute] = weekdayIndexAndMinute(date);
  return {.date = date, .data = std::move(data), .day = day, .minute = minute, .memo = std::move(memo)};
}

std::int64_t QuorEntry::wholeMinute() const { return static_cast<std::int64_t>(std::trunc(minute)); }

Date QuorEntry::selectedDayDate() const {
  const Calendar calendar = Calendar::current();
  const int today = (calendar.weekday(date) + 5) % 7;
  // Stays within the Monday-to-Sunday week of date and keeps its time of day. With date on a
  // Wednesday (2), day 0 goes back two days and day 4 goes forward two.
  return calendar.addingDays(static_cast<int>(day) - today, date);
}

Date QuorEntry::dayDate(int days) const {
  const Calendar calendar = Calendar::current();
  // Counts from the start of the selected day, so the result is the beginning of a day, whereas
  // selectedDayDate carries the time along.
  return calendar.addingDays(days, calendar.startOfDay(selectedDayDate()));
}

std::vector<WItem> QuorEntry::remainingItemsToday(const WContentFlags& flags) const {
  std::vector<WItem> remaining = items(selectedDayDate(), flags);
  const std::int64_t now = wholeMinute();
  // An item without a start stays all day. One with a start but no end is taken to last until
  // 1440, which is midnight.
  std::erase_if(remaining,
                [now](const WItem& item) { return !isLive(item) || (item.start && item.end.value_or(1440) <= now); });
  return remaining;
}

std::vector<ClassItem> QuorEntry::classes(std::int64_t weekday) const {
  // The remainder of a negative number is negative in C++, so 7 is added and the remainder taken
  // again. From Saturday (5) to Tuesday (1) that is -4, then 3: three days ahead, not four back.
  const std::int64_t offset = ((weekday - day) % 7 + 7) % 7;
  const Date selected = selectedDayDate();
  const Calendar calendar = Calendar::current();
  const Date chosen = calendar.addingDays(static_cast<int>(offset), selected);
  std::string key;
  if (memo) {
    // The key is the calendar date, so entries of different days can share a memo. It says nothing
    // about the snapshot, so a memo must not be shared between entries with different data.
    key = dayKeyOf(calendar.components(chosen));
    if (const auto found = memo->byDay.find(key); found != memo->byDay.end()) return found->second;
  }
  std::vector<ClassItem> items;
  for (const Occurrence& occurrence : expandOccurrences(chosen, data->classes, data->plan)) {
    // The last day of a long event stays in the list, which is why callers that look for a start
    // also ask canStart.
    if (occurrence.skipped || occurrence.segment == EventSegment::middle) continue;
    items.push_back(occurrence.item);
  }
  if (memo) memo->byDay.emplace(std::move(key), items);
  return items;
}

std::optional<ClassItem> QuorEntry::currentClass() const {
  const std::int64_t m = wholeMinute();
  // The end is exclusive: a class from 540 to 600 is current at 540 and no longer at 600. An item
  // with a span is never the current class.
  for (const ClassItem& item : classes(day))
    if (!item.span && startOf(item) <= m && m < endOf(item)) return item;
  return std::nullopt;
}

std::vector<ClassItem> QuorEntry::upcomingClassesToday() const {
  const std::int64_t m = wholeMinute();
  std::vector<ClassItem> upcoming = classes(day);
  // A class that starts in this very minute is dropped here, since currentClass already reports
  // it.
  std::erase_if(upcoming, [&](const ClassItem& item) { return !canStart(item) || startOf(item) <= m; });
  return upcoming;
}

std::vector<ClassItem> QuorEntry::finishedClassesToday() const {
  const std::int64_t m = wholeMinute();
  std::vector<ClassItem> finished = classes(day);
  // A class that ends in this minute counts as finished, in step with the exclusive end in
  // currentClass.
  std::erase_if(finished, [&](const ClassItem& item) { return endOf(item) > m; });
  return finished;
}

std::optional<std::pair<ClassItem, std::string>> QuorEntry::lookAhead() const {
  for (std::int64_t k = 1; k <= 7; ++k) {
    const std::int64_t weekday = (day + k) % 7;
    const std::vector<ClassItem> ofThatDay = classes(weekday);
    // Takes the first match, so the answer is the earliest class only if the day's list is in
    // order of time.
    const auto first = std::find_if(ofThatDay.begin(), ofThatDay.end(), canStart);
    if (first == ofThatDay.end()) continue;
    return std::pair{*first, k == 1 ? std::string("Tomorrow") : weekdayNames[weekday]};
  }
  return std::nullopt;
}

NowState QuorEntry::nowState() const {
  // Means that no classes are stored at all; a day off in a filled schedule goes on to the checks
  // below.
  if (data->classes.empty()) return {NowState::Empty{}};
  const std::int64_t m = wholeMinute();
  // The order of the checks is the precedence: a running class hides the next one, and the next
  // one today hides every later day. At minute 570 a class ending at 600 has 30 minutes left.
  if (const std::optional<ClassItem> current = currentClass())
    return {NowState::InClass{.item = *current, .left = static_cast<int>(endOf(*current) - m)}};
  if (const std::vector<ClassItem> upcoming = upcomingClassesToday(); !upcoming.empty())
    return {NowState::Next{.item = upcoming.front(), .until = static_cast<int>(startOf(upcoming.front()) - m)}};
  const int countToday = static_cast<int>(classes(day).size());
  if (const auto ahead = lookAhead()) {
    // Once today has had classes, Done wins over the class found ahead; Later is left for a day
    // without any.
    if (countToday > 0) return {NowState::Done{.count = countToday}};
    return {NowState::Later{.label = ahead->second, .item = ahead->first}};
  }
  return {NowState::Done{.count = countToday}};
}

std::optional<std::pair<ClassItem, std::optional<std::string>>> QuorEntry::nextClass() const {
  // A running class is passed over here, unlike in nowState. The second value stays empty for a
  // class of today and names the day for a later one.
  if (const std::vector<ClassItem> upcoming = upcomingClassesToday(); !upcoming.empty())
    return std::pair{upcoming.front(), std::optional<std::string>{}};
  if (data->classes.empty()) return std::nullopt;
  if (const auto ahead = lookAhead()) return std::pair{ahead->first, std::optional<std::string>{ahead->second}};
  return std::nullopt;
}

namespace {

std::string lowercased(std::string text) {
  // Each byte goes through unsigned char because tolower is undefined for negative values other
  // than EOF.
  for (char& each : text) each = static_cast<char>(std::tolower(static_cast<unsigned char>(each)));
  return text;
}

bool sameID(const std::optional<std::string>& one, const std::optional<std::string>& other) {
  // A missing id does not match a present one; two present ids are compared without regard to
  // case.
  if (!one || !other) return !one && !other;
  return lowercased(*one) == lowercased(*other);
}

}  // namespace

std::vector<WMeetup> QuorEntry::upcomingMeetups() const {
  std::vector<WMeetup> upcoming;
  // Compared by its end, so a meetup that has begun stays listed until it is over.
  for (const WMeetup& meetup : data->meetups)
    if (meetup.takesPlaceForUser() && meetup.end() > date) upcoming.push_back(meetup);
  std::stable_sort(upcoming.begin(), upcoming.end(),
                   [](const WMeetup& one, const WMeetup& other) { return one.startsAt < other.startsAt; });
  return upcoming;
}

std::string chatSenderName(bool isMe, const WChatSummary& summary, const WMeetup& meetup) {
  if (isMe) return "You";
  if (!summary.lastSender) return "";
  const std::string sender = lowercased(*summary.lastSender);
  // Names from the meetup itself come first, the organiser's and then the invitees'; the friend
  // directory is asked only when neither matches.
  if (meetup.organizerID && lowercased(*meetup.organizerID) == sender) return meetup.organizerFirstName();
  if (meetup.invitees)
    for (const WMeetup::Invitee& invitee : *meetup.invitees)
      if (lowercased(invitee.userID) == sender) return firstWord(invitee.name).value_or(invitee.name);
  return FriendDirectory::shared().account(*summary.lastSender).firstName();
}

std::optional<std::string> QuorEntry::chatPreview(const WMeetup& meetup) const {
  const auto found = data->chat.find(meetup.id);
  if (found == data->chat.end()) return std::nullopt;
  const WChatSummary& summary = found->second;
  // Without a message text there is no preview at all, rather than a name with nothing after it.
  if (!summary.lastBody || summary.lastBody->empty()) return std::nullopt;
  const std::string name = chatSenderName(sameID(summary.lastSender, data->ownerID), summary, meetup);
  return name.empty() ? *summary.lastBody : name + ": " + *summary.lastBody;
}

std::vector<Account> QuorEntry::friendAccounts() const {
  std::vector<Account> accounts;
  for (const std::string& id : data->friendIDs) accounts.push_back(FriendDirectory::shared().account(id));
  return accounts;
}

FriendNow QuorEntry::friendNow(const Account& account) const {
  // Checked before any slot is read, so a friend who has paused sharing shows as not free and
  // without a time.
  if (account.paused) return {.acc = account, .free = false};
  const std::int64_t m = wholeMinute();
  const std::vector<Interval> busy = busyIntervals(effectiveSlots(account, selectedDayDate()), static_cast<int>(day));
  for (const Interval& interval : busy)
    if (interval.s <= m && m < interval.e) return {.acc = account, .free = false, .until = interval.e};
  // Takes the first interval that starts later, so it relies on busyIntervals giving them in
  // order. With 540 to 600 and 660 to 720 busy, minute 570 is busy until 600 and minute 610 is
  // free until 660.
  for (const Interval& interval : busy)
    if (interval.s > m) return {.acc = account, .free = true, .until = interval.s};
  return {.acc = account, .free = true};
}

std::vector<FriendNow> QuorEntry::friendsNow() const { return friendsNow(friendAccounts()); }

std::vector<FriendNow> QuorEntry::friendsNow(const std::vector<Account>& accounts) const {
  std::vector<FriendNow> states;
  for (const Account& account : accounts) states.push_back(friendNow(account));
  std::stable_sort(states.begin(), states.end(), [](const FriendNow& one, const FriendNow& other) {
    if (one.free != other.free) return one.free;
    // A missing time counts as 1440, so friends free for the rest of the day follow those free
    // until 660, and paused friends follow the busy ones whose time ends sooner.
    return one.until.value_or(1440) < other.until.value_or(1440);
  });
  return states;
}

std::vector<FriendNow> QuorEntry::freeFriends() const {
  std::vector<FriendNow> free = friendsNow();
  std::erase_if(free, [](const FriendNow& state) { return !state.free; });
  return free;
}

std::vector<WMeetup> pendingInvitations(const QuorData& data) {
  // Uses the process clock, not an entry's date. An invitation drops out as soon as its meetup
  // starts, while upcomingMeetups waits for the end.
  const Date now = Clock::shared().now();
  std::vector<WMeetup> pending;
  for (const WMeetup& meetup : data.meetups)
    if (!meetup.isMine && meetup.myStatus == "pending" && meetup.startsAt > now) pending.push_back(meetup);
  std::stable_sort(pending.begin(), pending.end(),
                   [](const WMeetup& one, const WMeetup& other) { return one.startsAt < other.startsAt; });
  return pending;
}

}  // namespace quorvel
