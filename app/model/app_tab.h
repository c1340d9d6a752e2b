#pragma once
// The main tabs of the app, in the order the shell lists them. Their raw values are the
// texts that leave the model (menu-bar action ids "tab." + raw value).
//
//   if (std::optional<AppTab> tab = appTabFromRawValue(actionID.substr(4))) model->selectTab(*tab);

#include <array>
#include <optional>
#include <string_view>

namespace quorvel {

enum class AppTab { today, schedule, friends, calendar, profile, exams, notifications, card, menu };

inline constexpr std::array<AppTab, 9> allAppTabs = {AppTab::today,         AppTab::schedule, AppTab::friends,
                                                     AppTab::calendar,      AppTab::profile,  AppTab::exams,
                                                     AppTab::notifications, AppTab::card,     AppTab::menu};

// The case name: "today" ... "menu".
std::string_view rawValue(AppTab tab);
// Exactly one of the nine raw values (case-sensitive, untrimmed); none for any other text.
std::optional<AppTab> appTabFromRawValue(std::string_view text);
// The capitalised raw value, except "Student card" and "Cafeteria".
std::string_view title(AppTab tab);

enum class CalendarMode { month, exams };

std::string_view rawValue(CalendarMode mode);
std::optional<CalendarMode> calendarModeFromRawValue(std::string_view text);

}  // namespace quorvel
