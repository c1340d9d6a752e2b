/*
 * Turns the sheet's day, clock times and chosen friends into answers. friendAccounts supplies the
 * friends, isFree tests one of them against the meeting's date, and listedFriends, selectedFriends
 * and conflicts filter with those two. Callers keep the model alive during a call.
 */
#include "screens/17-friend-sheets/meet_invite_rules.h"

#include <algorithm>

#include "app/model/app_model.h"
#include "model/app_clock.h"
#include "model/clock_time.h"
#include "model/free_time.h"
#include "model/friend_directory.h"
#include "model/friends_store.h"
#include "model/weekday.h"
#include "platform/time/calendar.h"

namespace quorvel {

int MeetInviteRules::weekdayIndex() const {
  if (draft.day) {
    const auto found = std::find(weekdayNames.begin(), weekdayNames.end(), *draft.day);
    if (found != weekdayNames.end()) return static_cast<int>(found - weekdayNames.begin());
  }
  return quorvel::weekdayIndex(Calendar::current().weekday(model->clock->date()));
}

Date MeetInviteRules::defaultEnd(Date start) {
  const Calendar calendar = Calendar::current();
  // A start at 23:30 plus 3600 seconds is 00:30 on the next day, so the end becomes 23:59.
  const Date hourLater = start + 3600;
  if (calendar.isSameDay(start, hourLater)) return hourLater;
  return calendar.dateBySettingTime(23, 59, 0, start).value_or(start);
}

std::vector<Account> MeetInviteRules::friendAccounts() const {
  std::vector<Account> accounts;
  for (const std::string& id : model->friends.state().friends) accounts.push_back(model->friendDirectory().account(id));
  return accounts;
}

bool MeetInviteRules::isFree(const Account& account, std::int64_t startMinute, std::int64_t endMinute) const {
  if (account.paused) return false;
  const int day = weekdayIndex();
  const Date date = nextDateOfWeekday(day, model->clock->dayStart(0));
  // Touching ends do not clash: with a busy interval from 660 to 720, a meeting from 600 to 660 is
  // free, since 660 < 660 fails.
  for (const Interval& busy : busyIntervals(effectiveSlots(account, date), day))
    if (startMinute < busy.e && busy.s < endMinute) return false;
  return true;
}

std::int64_t MeetInviteRules::startMinute() const { return minutesSinceMidnight(clockText(time)); }
std::int64_t MeetInviteRules::endMinute() const { return minutesSinceMidnight(clockText(endTime)); }

bool MeetInviteRules::isFree(const Account& account) const {
  // With a start of 14:00 and an end of 13:00 the window is 840 to 841.
  return isFree(account, startMinute(), std::max(startMinute() + 1, endMinute()));
}

std::vector<Account> MeetInviteRules::listedFriends() const {
  std::vector<Account> listed;
  // Chosen friends stay listed even when busy, so that they can be unticked.
  for (Account& account : friendAccounts())
    if (selected.contains(account.id) || isFree(account)) listed.push_back(std::move(account));
  return listed;
}

std::vector<Account> MeetInviteRules::selectedFriends() const {
  std::vector<Account> chosen;
  for (Account& account : friendAccounts())
    if (selected.contains(account.id)) chosen.push_back(std::move(account));
  return chosen;
}

std::optional<std::vector<Account>> MeetInviteRules::conflicts() const {
  // No value and an empty list differ: the first says the times cannot be judged, the second that
  // nobody clashes.
  if (startMinute() >= endMinute()) return std::nullopt;
  std::vector<Account> clashing;
  for (Account& account : selectedFriends())
    if (!isFree(account)) clashing.push_back(std::move(account));
  return clashing;
}

std::string MeetInviteRules::joinedNames(const std::vector<std::string>& names) {
  if (names.empty()) return "";
  std::string joined = names.front();
  for (std::size_t index = 1; index < names.size(); ++index)
    joined += (index + 1 == names.size() ? " and " : ", ") + names[index];
  return joined;
}

std::string MeetInviteRules::conflictMessage(const std::vector<Account>& conflicts) const {
  std::vector<std::string> names;
  for (const Account& account : conflicts) names.push_back(account.firstName());
  return joinedNames(names) + " " + (conflicts.size() == 1 ? "is" : "are") + " not free from " + clockText(time) +
         " to " + clockText(endTime) + ".";
}

Date MeetInviteRules::meetingStart(Date now) const {
  const Calendar calendar = Calendar::current();
  // The two numberings start on different days: index 0 becomes 2 and index 6 becomes 1.
  const int wantedWeekday = ((weekdayIndex() + 1) % 7) + 1;
  const DateComponents clock = calendar.components(time);
  // Taking off a second lets a start equal to `now` pass the strict comparison below.
  const Date after = now - 1;
  // Offset 7 is needed when today's weekday matches but the time has passed: on a Wednesday at
  // 15:00, a Wednesday 14:00 start is found a week later.
  for (int offset = 0; offset <= 7; ++offset) {
    const Date day = calendar.addingDays(offset, calendar.startOfDay(after));
    if (calendar.weekday(day) != wantedWeekday) continue;
    const std::optional<Date> start = calendar.dateBySettingTime(clock.hour, clock.minute, 0, day);
    if (start && *start > after) return *start;
  }
  return now;
}

}  // namespace quorvel
