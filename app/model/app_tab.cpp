/*
 * Turns tabs and calendar modes into their raw texts and back; for the tabs, one constant table
 * serves both directions and the titles.
 */
#include "app/model/app_tab.h"

namespace quorvel {

namespace {

struct TabNames {
  AppTab tab;
  std::string_view raw;
  std::string_view title;
};

// Rows must follow the order of the enum, because namesOf uses the tab's number as the index:
// exams is 5 and reads the sixth row. A misplaced row would still compile and give the wrong
// names.
constexpr std::array<TabNames, 9> tabNames = {{
    {AppTab::today, "today", "Today"},
    {AppTab::schedule, "schedule", "Schedule"},
    {AppTab::friends, "friends", "Friends"},
    {AppTab::calendar, "calendar", "Calendar"},
    {AppTab::profile, "profile", "Profile"},
    {AppTab::exams, "exams", "Exams"},
    {AppTab::notifications, "notifications", "Notifications"},
    {AppTab::card, "card", "Student card"},
    {AppTab::menu, "menu", "Cafeteria"},
}};

const TabNames& namesOf(AppTab tab) { return tabNames[static_cast<std::size_t>(tab)]; }

}  // namespace

std::string_view rawValue(AppTab tab) { return namesOf(tab).raw; }

std::optional<AppTab> appTabFromRawValue(std::string_view text) {
  for (const TabNames& names : tabNames)
    if (names.raw == text) return names.tab;
  return std::nullopt;
}

std::string_view title(AppTab tab) { return namesOf(tab).title; }

// Every value but month reads as "exams", so a further mode would need its own branch here.
std::string_view rawValue(CalendarMode mode) { return mode == CalendarMode::month ? "month" : "exams"; }

std::optional<CalendarMode> calendarModeFromRawValue(std::string_view text) {
  if (text == "month") return CalendarMode::month;
  if (text == "exams") return CalendarMode::exams;
  return std::nullopt;
}

}  // namespace quorvel
