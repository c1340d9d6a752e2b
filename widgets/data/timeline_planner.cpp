/*
 * Plans when a timeline redraws and scores its entries. The planner collects minutes of today in
 * one ordered set, which merges equal marks, then turns those still ahead into dates between now
 * and the next midnight. The score comes from separate rules tried from the most to the least
 * urgent, the first that holds deciding.
 */
#include "widgets/data/timeline_planner.h"

#include <algorithm>
#include <set>

#include "model/clock_time.h"
#include "model/day_key.h"
#include "model/friend_directory.h"
#include "model/occurrences.h"
#include "platform/runtime/clock.h"
#include "platform/time/calendar.h"

namespace quorvel {

namespace {

// A class at 00:10 to 00:40 gives 0, 10 and 40: the mark half an hour before is held at the start
// of the day instead of becoming -20.
void addClassMarks(std::set<std::int64_t>& marks, Date dayStart, const QuorData& data) {
  for (const Occurrence& occurrence : expandOccurrences(dayStart, data.classes, data.plan)) {
    if (occurrence.skipped) continue;
    const std::int64_t start = minutesSinceMidnight(occurrence.item.start);
    marks.insert({std::max<std::int64_t>(start - 30, 0), start, minutesSinceMidnight(occurrence.item.end)});
  }
}

// An exam at 13:00 without an end gives 660, 780 and 900. One without a start has no minute to
// mark and is passed over.
void addExamMarks(std::set<std::int64_t>& marks, const std::string& todayKey, const QuorData& data) {
  for (const Exam& exam : data.exams) {
    if (exam.date != todayKey || !exam.start) continue;
    const std::int64_t start = minutesSinceMidnight(*exam.start);
    marks.insert(
        {std::max<std::int64_t>(start - 120, 0), start, exam.end ? minutesSinceMidnight(*exam.end) : start + 120});
  }
}

void addMeetupMarks(std::set<std::int64_t>& marks, const Calendar& calendar, Date now, const QuorData& data) {
  const auto minuteOf = [&](Date date) {
    const DateComponents parts = calendar.components(date);
    return static_cast<std::int64_t>(parts.hour * 60 + parts.minute);
  };
  for (const WMeetup& meetup : data.meetups) {
    if (!meetup.takesPlaceForUser() || !calendar.isSameDay(meetup.startsAt, now)) continue;
    const std::int64_t start = minuteOf(meetup.startsAt);
    // `minuteOf` knows no day, so an end at 00:30 tomorrow would read as minute 30 of today; 1439
    // stands in for it.
    const std::int64_t end = calendar.isSameDay(meetup.end(), now) ? minuteOf(meetup.end()) : 1439;
    marks.insert({std::max<std::int64_t>(start - 30, 0), start, end});
  }
}

void addFriendMarks(std::set<std::int64_t>& marks, int today, const QuorData& data) {
  for (const std::string& id : data.friendIDs)
    for (const Slot& slot : FriendDirectory::shared().account(id).schedule)
      if (slot.day == today) marks.insert({minutesSinceMidnight(slot.start), minutesSinceMidnight(slot.end)});
}

}  // namespace

std::vector<Date> entryDates(const QuorData& data, std::optional<int> step) {
  const Date now = Clock::shared().now();
  const Calendar calendar = Calendar::current();
  // Shifts the calendar's numbering to 0 = Monday, as slots use it: 2 becomes 0, and 1 becomes 6.
  const int today = (calendar.weekday(now) + 5) % 7;
  const Date dayStart = calendar.startOfDay(now);
  const Date midnight = calendar.addingDays(1, dayStart);

  std::set<std::int64_t> marks{900};
  addClassMarks(marks, dayStart, data);
  addExamMarks(marks, dayKeyOf(calendar.components(dayStart)), data);
  addMeetupMarks(marks, calendar, now, data);
  addFriendMarks(marks, today, data);
  // A step of zero or less would never end the loop below.
  if (step && *step > 0)
    for (std::int64_t mark = 0; mark < 1440; mark += *step) marks.insert(mark);

  std::vector<Date> dates{now};
  for (const std::int64_t mark : marks) {
    const Date date = dayStart + static_cast<double>(mark) * 60;
    if (date > now + 30) dates.push_back(date);
  }
  dates.push_back(midnight);
  // Cuts from the back, so with too many dates the latest go, midnight first.
  if (dates.size() > Timeline::maximumEntries) dates.resize(Timeline::maximumEntries);
  return dates;
}

TimelineEntryRelevance relevance(const QuorEntry& entry) {
  const QuorData& data = *entry.data;
  const std::int64_t m = entry.wholeMinute();
  const std::string selectedKey = dayKeyOf(Calendar::current().components(entry.selectedDayDate()));
  // The search stops at the day's first stored exam, even if that one has no start or is over;
  // later exams of the day are not tried.
  const auto firstExam =
      std::find_if(data.exams.begin(), data.exams.end(), [&](const Exam& exam) { return exam.date == selectedKey; });
  if (firstExam != data.exams.end() && firstExam->start) {
    const std::int64_t start = minutesSinceMidnight(*firstExam->start);
    const std::int64_t end = firstExam->end ? minutesSinceMidnight(*firstExam->end) : start + 120;
    if (start - 120 <= m && m < end) return {.score = 100};
  }
  // Once a meetup has begun the difference is negative and stays below 1800 seconds, so the end
  // check is what stops this rule.
  const bool meetupClose = std::any_of(data.meetups.begin(), data.meetups.end(), [&](const WMeetup& meetup) {
    return meetup.takesPlaceForUser() && meetup.startsAt - entry.date < 1800 && meetup.end() > entry.date;
  });
  if (meetupClose) return {.score = 90};
  const NowState now = entry.nowState();
  if (std::holds_alternative<NowState::InClass>(now.state)) return {.score = 80};
  if (const auto* next = std::get_if<NowState::Next>(&now.state)) return {.score = next->until <= 30 ? 75.0F : 30.0F};
  // This rule follows the device's clock, not the entry's date.
  if (!pendingInvitations(data).empty()) return {.score = 40};
  return {.score = 5};
}

}  // namespace quorvel
