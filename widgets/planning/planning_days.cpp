/*
 * Answers questions about an entry's days and writes the short texts the planning widgets share.
 * isDayOver filters its items through liveItems; the other functions stand alone.
 */
#include "widgets/planning/planning_days.h"

#include <algorithm>
#include <cstdio>

#include "platform/time/calendar.h"
#include "platform/time/date_format.h"

namespace quorvel {

std::string dayLabel(const QuorEntry& entry, int n, WeekdayName weekday) {
  if (n == 0) return "Today";
  if (n == 1) return "Tomorrow";
  const Date date = entry.dayDate(n);
  // Seven days on the weekday repeats, so a bare name would be ambiguous and the date is written
  // instead. Negative offsets fall through to the date as well.
  if (n >= 2 && n <= 6) return DateFormat::skeleton(weekday == WeekdayName::abbreviated ? "EEE" : "EEEE").format(date);
  return DateFormat::skeleton("EEEdMMM").format(date);
}

std::vector<WItem> liveItems(std::vector<WItem> items) {
  std::erase_if(items, [](const WItem& item) { return !isLive(item); });
  return items;
}

bool isDayOver(const QuorEntry& entry, const WContentFlags& flags) {
  std::optional<int> latest;
  for (const WItem& item : liveItems(entry.items(entry.selectedDayDate(), flags))) {
    // An item with neither time leaves `latest` alone, so an all-day item cannot hold the day
    // open.
    const std::optional<int> last = item.end ? item.end : item.start;
    if (last) latest = std::max(latest.value_or(*last), *last);
  }
  const std::int64_t now = entry.wholeMinute();
  return latest ? *latest <= now : now >= 720;
}

std::string clockOf(int minute) {
  char text[16];
  // Hours do not wrap at midnight: 1500 gives "25:00".
  std::snprintf(text, sizeof text, "%02d:%02d", minute / 60, minute % 60);
  return text;
}

std::string withoutRoomWord(const std::string& place) { return place.starts_with("Room ") ? place.substr(5) : place; }

void applyChosenCategories(const CategoryToggles& categories, WContentFlags& flags) {
  flags.classes = categories.classes.value;
  flags.events = categories.events.value;
  flags.exams = categories.exams.value;
  flags.meetups = categories.meetups.value;
  flags.apple = categories.apple.value;
}

}  // namespace quorvel
