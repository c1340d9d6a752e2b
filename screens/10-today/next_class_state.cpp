#include "screens/10-today/next_class_state.h"

#include <algorithm>
#include <vector>

#include "app/model/app_model.h"
#include "backend/auth_service.h"
#include "model/app_clock.h"
#include "model/clock_time.h"
#include "model/schedule_store.h"
#include "model/weekday.h"
#include "platform/text/case_mapping.h"
#include "platform/time/calendar.h"
#include "screens/10-today/today_texts.h"
#include "stores/meetup_store.h"

namespace quorvel {

namespace {

constexpr int minutesPerDay = 1440;

int startMinute(const ClassItem& item) { return static_cast<int>(minutesSinceMidnight(item.start)); }
int endMinute(const ClassItem& item) { return static_cast<int>(minutesSinceMidnight(item.end)); }

// The pieces of a multi-day event count for nothing but their first day.
bool isTimed(const ClassItem& item) { return !item.span; }
bool isStartable(const ClassItem& item) {
  return !item.span || (item.span->segment != EventSegment::middle && item.span->segment != EventSegment::last);
}

double progressBetween(int start, int end, int now) {
  return static_cast<double>(now - start) / static_cast<double>(std::max(end - start, 1));
}

std::string peopleText(const std::vector<std::string>& names) {
  switch (names.size()) {
    case 0: return {};
    case 1: return "With " + names[0];
    case 2: return "With " + names[0] + " and " + names[1];
    default: {
      const std::size_t others = names.size() - 2;
      return "With " + names[0] + ", " + names[1] + " and " + std::to_string(others) + " " +
             (others == 1 ? "other" : "others");
    }
  }
}

std::vector<std::string> peopleOf(const Meetup& meetup, const std::optional<std::string>& myID) {
  std::vector<std::string> names;
  if (!meetup.isMine) names.push_back(meetup.organizerFirstName());
  for (const MeetInvitee& invitee : meetup.invitees) {
    if (invitee.status != MeetStatus::accepted || invitee.blocked) continue;
    if (myID && text::lowercased(invitee.userID) == *myID) continue;
    names.push_back(firstWord(invitee.name).value_or(invitee.name));
  }
  return names;
}

// The first startable item of the coming seven days, labelled as the day.
std::optional<NextClassState::Upcoming> lookAhead(const AppModel& model) {
  const Calendar calendar = Calendar::current();
  const int today = weekdayIndex(calendar.weekday(model.clock->date()));
  for (int offset = 1; offset <= lookAheadDays; ++offset) {
    const std::vector<ClassItem> items = model.schedule.classesOn(model.clock->dayStart(offset));
    const auto first = std::find_if(items.begin(), items.end(), isStartable);
    if (first == items.end()) continue;
    const std::string label = offset == 1 ? "Tomorrow" : std::string(weekdayNames[(today + offset) % 7]);
    return NextClassState::Upcoming{.label = label, .item = *first};
  }
  return std::nullopt;
}

}  // namespace

std::optional<MeetupNow> currentMeetup(const AppModel& model) {
  const std::optional<std::string>& userID = model.auth.userID().get();
  const std::optional<std::string> myID = userID ? std::optional(text::lowercased(*userID)) : std::nullopt;
  const Calendar calendar = Calendar::current();
  const int now = model.clock->minutesNow();
  for (const Meetup& meetup : model.meetups.meetupsOnDay(model.clock->dayStart(0))) {
    if (meetup.organizerBlocked) continue;
    const DateComponents starts = calendar.components(meetup.startsAt);
    const int start = starts.hour * 60 + starts.minute;
    const Date endDate = meetup.endsAt.value_or(meetup.startsAt + 3600.0);
    int end = minutesPerDay;
    bool current = false;
    if (!calendar.isSameDay(endDate, meetup.startsAt)) {
      current = start <= now && now <= minutesPerDay - 1;
    } else {
      const DateComponents ends = calendar.components(endDate);
      end = ends.hour * 60 + ends.minute;
      current = start <= now && now < end;
    }
    if (!current) continue;
    return MeetupNow{.id = meetup.id,
                     .title = meetup.place.empty() ? "Meetup" : meetup.place,
                     .start = minuteText(start),
                     .end = minuteText(end % minutesPerDay),
                     .people = peopleText(peopleOf(meetup, myID)),
                     .note = meetup.note,
                     .minutesLeft = end - now,
                     .progress = progressBetween(start, end, now)};
  }
  return std::nullopt;
}

NextClassState nextClassState(const AppModel& model) {
  const std::vector<ClassItem> items = model.schedule.classesOn(model.clock->dayStart(0));
  const int timedCount = static_cast<int>(std::count_if(items.begin(), items.end(), isTimed));
  if (std::optional<MeetupNow> meetup = currentMeetup(model)) return {NextClassState::InMeetup{std::move(*meetup)}};

  const int now = model.clock->minutesNow();
  for (const ClassItem& item : items) {
    if (!isTimed(item)) continue;
    const int start = startMinute(item);
    const int end = endMinute(item);
    if (start <= now && now < end)
      return {NextClassState::InClass{
          .item = item, .minutesLeft = end - now, .progress = progressBetween(start, end, now)}};
  }
  for (const ClassItem& item : items) {
    if (isStartable(item) && startMinute(item) > now)
      return {NextClassState::Next{.item = item, .minutesUntil = startMinute(item) - now}};
  }

  std::optional<NextClassState::Upcoming> upcoming = lookAhead(model);
  if (upcoming && timedCount == 0)
    return {NextClassState::Later{.label = std::move(upcoming->label), .item = std::move(upcoming->item)}};
  return {NextClassState::Done{.classCount = timedCount, .upcoming = std::move(upcoming)}};
}

}  // namespace quorvel
