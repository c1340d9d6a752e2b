#pragma once
// The rules by which the meetup invitation sheet turns its choices into decisions: the
// meeting's weekday, the default end, who is free at the chosen time, which friends
// the sheet lists and which chosen ones clash, the wording of the clash warning, and
// the start date that is sent. Functions of the sheet's state and of the friends
// store, friend directory and app clock; nothing is kept between calls.
//
//   MeetInviteRules rules{.model = WeakAppModel(model), .draft = draft, .time = time, .endTime = end, .selected =
//   chosen}; for (const Account& friendAccount : rules.listedFriends()) row(friendAccount,
//   rules.isFree(friendAccount));

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/model/meet_draft.h"
#include "app/model/weak_app_model.h"
#include "model/account.h"
#include "platform/foundation/date.h"

namespace quorvel {

class AppModel;

struct MeetInviteRules {
  WeakAppModel model;
  MeetDraft draft;
  Date time;
  Date endTime;
  std::set<std::string> selected;

  // The draft's day when it is exactly one of the weekday names, else today's weekday.
  int weekdayIndex() const;
  // An hour after `start`, or 23:59 of its day when the hour runs past midnight.
  static Date defaultEnd(Date start);
  std::vector<Account> friendAccounts() const;
  // Free unless paused or a busy interval of the meeting's date overlaps the minutes.
  bool isFree(const Account& account, std::int64_t startMinute, std::int64_t endMinute) const;
  // The chosen times; a one-minute window at the start while the end is not after it.
  bool isFree(const Account& account) const;
  std::vector<Account> listedFriends() const;
  std::vector<Account> selectedFriends() const;
  // The chosen friends who are not free; none (keep the previous list) while the end is
  // not after the start.
  std::optional<std::vector<Account>> conflicts() const;
  // "Daz and Rui are not free from 14:00 to 15:00."
  std::string conflictMessage(const std::vector<Account>& conflicts) const;
  // "A", "A and B", "A, B and C".
  static std::string joinedNames(const std::vector<std::string>& names);
  // The next start on the meeting's weekday at the chosen clock time after `now` − 1 s.
  Date meetingStart(Date now) const;

  std::int64_t startMinute() const;
  std::int64_t endMinute() const;
};

}  // namespace quorvel
