#pragma once
// The one timeline entry every widget is drawn from: its date, the snapshot of shared
// data of its timeline, and the weekday and minute of its date. The entry answers the
// questions the widgets ask (which classes a day has, what is on now); the answers are
// computed on demand from the entry and the current calendar, nothing is kept.
//
//   const QuorEntry entry = QuorEntry::at(date, data);
//   if (std::holds_alternative<NowState::InClass>(entry.nowState().state)) ...

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "model/account.h"
#include "model/class_item.h"
#include "model/free_time.h"
#include "platform/foundation/date.h"
#include "widgets/data/quor_data.h"
#include "widgets/data/w_item.h"

namespace quorvel {

// Weekday index (0 = Monday … 6 = Sunday) and minute of the day (with the seconds as a fraction) of `date`.
std::pair<std::int64_t, double> weekdayIndexAndMinute(Date date);

// What is on for an entry, in the order the rules try them.
struct NowState {
  struct InClass {
    ClassItem item;
    int left = 0;
    friend bool operator==(const InClass&, const InClass&) = default;
  };
  struct Next {
    ClassItem item;
    int until = 0;
    friend bool operator==(const Next&, const Next&) = default;
  };
  struct Done {
    int count = 0;
    friend bool operator==(const Done&, const Done&) = default;
  };
  struct Later {
    std::string label;
    ClassItem item;
    friend bool operator==(const Later&, const Later&) = default;
  };
  struct Empty {
    friend bool operator==(const Empty&, const Empty&) = default;
  };
  std::variant<InClass, Next, Done, Later, Empty> state = Empty{};
  friend bool operator==(const NowState&, const NowState&) = default;
};

// One friend's state at the entry's minute.
struct FriendNow {
  Account acc;
  bool free = false;
  // The minute of the day at which that state ends; none: it lasts the rest of the day.
  std::optional<std::int64_t> until;
  const std::string& id() const { return acc.id; }
  friend bool operator==(const FriendNow&, const FriendNow&) = default;
};

// Fixed English names, 0 = Monday; they do not follow the device's language.
extern const std::vector<std::string> weekdayNames;

// The classes of the days the entries of one timeline asked for, by day key: the entries
// share one unchanging snapshot, so a day's occurrences are expanded once for all of them.
struct DayClassesMemo {
  std::map<std::string, std::vector<ClassItem>, std::less<>> byDay;
};

struct QuorEntry {
  Date date;
  // Shared by every entry of one timeline.
  std::shared_ptr<const QuorData> data;
  std::int64_t day = 0;
  double minute = 0;
  // Shared by the entries of one timeline too; none expands every day anew.
  std::shared_ptr<DayClassesMemo> memo{};

  // The entry of `date`, with the weekday and minute of that date.
  static QuorEntry at(Date date, std::shared_ptr<const QuorData> data, std::shared_ptr<DayClassesMemo> memo = nullptr);

  // The entry's minute truncated to a whole number, which every comparison uses.
  std::int64_t wholeMinute() const;
  // The day of the entry's week that `day` names, at the entry's time of day.
  Date selectedDayDate() const;
  // The classes and events of the next `weekday` on or after the selected day, skipped
  // ones and continuation days of long events left out.
  std::vector<ClassItem> classes(std::int64_t weekday) const;
  std::optional<ClassItem> currentClass() const;
  std::vector<ClassItem> upcomingClassesToday() const;
  std::vector<ClassItem> finishedClassesToday() const;
  NowState nowState() const;
  // The next class to come, with the day's label when it is not on the selected day.
  std::optional<std::pair<ClassItem, std::optional<std::string>>> nextClass() const;

  // The rows of the day that contains `date`, sorted: all-day rows first, then by start, a
  // class after any other row of its start. Reads only the entry's data.
  std::vector<WItem> items(Date date, const WContentFlags& flags) const;
  // The start of the day `days` after the selected day.
  Date dayDate(int days) const;
  // The selected day's items that are neither skipped nor cancelled and have not ended by
  // the entry's minute; an all-day item stays, one without an end lasts the day.
  std::vector<WItem> remainingItemsToday(const WContentFlags& flags) const;
  // An exam's colour: that of the first class of the same subject words, the accent
  // without such a class, a faint muted colour for an exam tied to no class.
  DynamicColor examColor(const Exam& exam) const;
  // The stored exams, in their order, that have not ended by the entry's minute: those of
  // later days, and those of the selected day that have no start or end after the minute
  // (an exam without an end lasts 120 minutes).
  std::vector<Exam> upcomingExams() const;
  // Whole calendar days from the selected day to the exam's; 0 for a date that does not read.
  int daysUntil(const Exam& exam) const;
  // The exam is on the selected day, has a start, and the entry's minute lies between its start and end.
  bool isRunning(const Exam& exam) const;
  // "Now", "Today", "Tomorrow" or "in 12 days".
  std::string countdownText(const Exam& exam) const;

  // The counted meetups that have not ended by the entry's date, earliest first.
  std::vector<WMeetup> upcomingMeetups() const;
  // "Name: body" of the meetup's last chat line ("You: …" for the student's own), none without one.
  std::optional<std::string> chatPreview(const WMeetup& meetup) const;

  // The friends' accounts in the order of `data->friendIDs`; a placeholder "Friend" for an id the directory lacks.
  std::vector<Account> friendAccounts() const;
  FriendNow friendNow(const Account& account) const;
  // Free friends first, each group by the minute its state ends (none counts as 1440).
  std::vector<FriendNow> friendsNow() const;
  // The same order for `accounts`; equal states keep the order given.
  std::vector<FriendNow> friendsNow(const std::vector<Account>& accounts) const;
  std::vector<FriendNow> freeFriends() const;

  // The free windows of 08:00 to 19:00, at least `minimum` minutes long, that the student
  // shares on `date` with every friend of `friends` who is not paused (the kit's free-time
  // functions, free_time.cpp).
  std::vector<Interval> peopleSlots(const std::vector<Account>& friends, Date date, std::int64_t minimum) const;
  // The student's own busy time on `date`, sorted and merged; skipped occurrences are free.
  std::vector<Interval> myBusyIntervals(Date date) const;

private:
  // The first class that can start within the next seven days after the selected day, with its label.
  std::optional<std::pair<ClassItem, std::string>> lookAhead() const;
};

// Who wrote a meetup's last chat line, as its preview names them.
std::string chatSenderName(bool isMe, const WChatSummary& summary, const WMeetup& meetup);

// Invitations of others still unanswered that start after the device's current time, earliest first.
std::vector<WMeetup> pendingInvitations(const QuorData& data);

}  // namespace quorvel
