/*
 * Picks from an entry the single topic a lock-screen widget shows. glanceTopic and countdownTopic
 * map the kind a widget was set to onto one picker, and each picker tries its candidates in order
 * and ends in a Nothing with a text, so the caller has something to draw in every case.
 * automaticTopic ranks candidates of several sorts, with nextExamWithDays and meetupWithin as
 * lookups it shares with the exam and meetup pickers. No result is kept between calls.
 */
#include "widgets/lock/lock_topic.h"

#include <algorithm>

#include "model/clock_time.h"
#include "model/day_key.h"
#include "widgets/planning/planning_days.h"

namespace quorvel {

namespace {

LockTopic lockTopicOf(auto value) { return LockTopic{.state = std::move(value)}; }

LockTopic lockNothing(std::string text) { return lockTopicOf(LockTopic::Nothing{std::move(text)}); }

}  // namespace

std::optional<LockTopic::NextExam> nextExamWithDays(const QuorEntry& entry) {
  const std::vector<Exam> upcoming = entry.upcomingExams();
  if (upcoming.empty()) return std::nullopt;
  return LockTopic::NextExam{.exam = upcoming.front(), .days = entry.daysUntil(upcoming.front())};
}

// The limit is strict and in seconds: with 2 hours, a meetup 7199 seconds away is taken and one at
// 7200 is not. For a meetup already begun the difference is negative, so it passes any positive
// limit.
std::optional<WMeetup> meetupWithin(const QuorEntry& entry, double hours) {
  for (const WMeetup& meetup : entry.upcomingMeetups())
    if (meetup.startsAt - entry.date < hours * 3600) return meetup;
  return std::nullopt;
}

// The exam is looked up once and used at two ranks: today's goes first, one within three days
// waits until after the near classes. The order of the returns is the ranking, so moving one
// changes what wins on a busy day.
LockTopic automaticTopic(const QuorEntry& entry) {
  const std::optional<LockTopic::NextExam> exam = nextExamWithDays(entry);
  if (exam && exam->days == 0) return lockTopicOf(*exam);
  if (std::optional<WMeetup> meetup = meetupWithin(entry, 2)) return lockTopicOf(LockTopic::Meetup{std::move(*meetup)});
  if (std::optional<ClassItem> current = entry.currentClass())
    return lockTopicOf(LockTopic::InClass{std::move(*current)});
  const std::vector<ClassItem> laterToday = entry.upcomingClassesToday();
  // Counted in whole minutes with 120 included: a class at 13:00 (780) wins here from 11:00 (660).
  // At 10:59 the gap is 121, so a near exam or a meetup within twelve hours goes first and the
  // class waits for its turn below.
  if (!laterToday.empty() && minutesSinceMidnight(laterToday.front().start) - entry.wholeMinute() <= 120)
    return lockTopicOf(LockTopic::NextClass{.item = laterToday.front()});
  if (exam && exam->days <= 3) return lockTopicOf(*exam);
  if (std::optional<WMeetup> meetup = meetupWithin(entry, 12))
    return lockTopicOf(LockTopic::Meetup{std::move(*meetup)});
  if (!laterToday.empty()) return lockTopicOf(LockTopic::NextClass{.item = laterToday.front()});
  if (!entry.data->paused)
    if (std::vector<FriendNow> free = entry.freeFriends(); !free.empty())
      return lockTopicOf(LockTopic::Friends{std::move(free)});
  if (auto next = entry.nextClass())
    return lockTopicOf(LockTopic::NextClass{.item = std::move(next->first), .label = std::move(next->second)});
  return lockNothing("Nothing planned");
}

LockTopic classTopic(const QuorEntry& entry) {
  if (std::optional<ClassItem> current = entry.currentClass())
    return lockTopicOf(LockTopic::InClass{std::move(*current)});
  if (auto next = entry.nextClass())
    return lockTopicOf(LockTopic::NextClass{.item = std::move(next->first), .label = std::move(next->second)});
  return lockNothing("No classes");
}

LockTopic examTopic(const QuorEntry& entry) {
  if (std::optional<LockTopic::NextExam> exam = nextExamWithDays(entry)) return lockTopicOf(std::move(*exam));
  return lockNothing("No exams coming up");
}

LockTopic meetupTopic(const QuorEntry& entry) {
  if (std::optional<WMeetup> meetup = meetupWithin(entry, 336))
    return lockTopicOf(LockTopic::Meetup{std::move(*meetup)});
  return lockNothing("No plans yet");
}

LockTopic friendsTopic(const QuorEntry& entry) {
  std::vector<FriendNow> free = entry.data->paused ? std::vector<FriendNow>{} : entry.freeFriends();
  if (!free.empty()) return lockTopicOf(LockTopic::Friends{std::move(free)});
  // With sharing paused the list is empty too, so an owner who has friends reads "No one free
  // now".
  return lockNothing(entry.data->friendIDs.empty() ? "No friends yet" : "No one free now");
}

LockTopic agendaTopic(const QuorEntry& entry) {
  const WContentFlags everything{};
  if (std::vector<WItem> today = entry.remainingItemsToday(everything); !today.empty())
    return lockTopicOf(LockTopic::Agenda{.items = std::move(today), .label = "Today"});
  // Starts at 1 because remainingItemsToday has already answered for today. Later days go through
  // liveItems, and a day with nothing left after that is passed over.
  for (int n = 1; n <= 14; ++n)
    if (std::vector<WItem> items = liveItems(entry.items(entry.dayDate(n), everything)); !items.empty())
      return lockTopicOf(LockTopic::Agenda{.items = std::move(items), .label = dayLabel(entry, n, WeekdayName::full)});
  return lockNothing("Nothing planned");
}

LockTopic menuTopic(const QuorEntry& entry) {
  const WMenuCache& menu = entry.data->menu;
  if (menu.access != WMenuCache::Access::available) return lockNothing("Cafeteria menu");
  // 899 is 14:59, so from 15:00 the search starts at tomorrow, and it still ends six days on.
  for (int n = entry.wholeMinute() > 899 ? 1 : 0; n <= 6; ++n) {
    const std::vector<WDish> dishes = menu.dishesOn(dayFormatter().format(entry.dayDate(n)));
    const auto first = std::ranges::find_if(dishes, [](const WDish& dish) { return dish.kind != "soup"; });
    if (first == dishes.end()) continue;
    // The id check matters when the first dish is itself vegetarian: it would otherwise be found
    // again as its own second.
    const auto second = std::ranges::find_if(
        dishes, [&](const WDish& dish) { return dish.kind == "vegetarian" && dish.id() != first->id(); });
    return lockTopicOf(LockTopic::Menu{.first = *first,
                                       .second = second == dishes.end() ? std::nullopt : std::optional<WDish>(*second),
                                       .label = n == 0 ? "Today" : dayLabel(entry, n, WeekdayName::full)});
  }
  return lockNothing("No menu yet");
}

LockTopic countdownTopic(const QuorEntry& entry, WCountdownKind kind) {
  switch (kind) {
    case WCountdownKind::automatic: return automaticTopic(entry);
    case WCountdownKind::classes: return classTopic(entry);
    case WCountdownKind::exams: return examTopic(entry);
    case WCountdownKind::meetups: return meetupTopic(entry);
    case WCountdownKind::friends: return friendsTopic(entry);
  }
  // Reached just for a value outside the enumerators. With no default in the switch, a compiler
  // can warn when a new kind is not handled.
  return automaticTopic(entry);
}

LockTopic glanceTopic(const QuorEntry& entry, WGlanceKind kind) {
  switch (kind) {
    case WGlanceKind::automatic: return automaticTopic(entry);
    case WGlanceKind::now: return classTopic(entry);
    case WGlanceKind::exam: return examTopic(entry);
    case WGlanceKind::meetup: return meetupTopic(entry);
    case WGlanceKind::agenda: return agendaTopic(entry);
    case WGlanceKind::menu: return menuTopic(entry);
    case WGlanceKind::friends: return friendsTopic(entry);
  }
  return automaticTopic(entry);
}

}  // namespace quorvel
