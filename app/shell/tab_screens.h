#pragma once
// The main tabs as the shell shows them: their order (not the order of `AppTab`'s
// cases), symbols, scan badges and screens. Both tab layouts, the platform's tab view
// and the own sidebar, list them from here.
//
//   for (AppTab tab : shownTabs(model)) rows.push_back(row(tab, tabSymbol(tab)));

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/model/app_model.h"
#include "platform/ui/view/view.h"

namespace quorvel {

// Today, Schedule, Friends, Calendar, Exams, Notifications, Student card, Cafeteria
// (only while the school offers the menu), Profile.
std::vector<AppTab> shownTabs(const AppModel& model);
std::string_view tabSymbol(AppTab tab);

// The frames of a reading scan's badge, swinging back and forth; the ready mark.
inline constexpr std::array<std::string_view, 4> readingDots = {"•··", "·•·", "··•", "·•·"};
inline constexpr std::string_view readyMark = "●";
// The badge of a tab whose scan is parked: none without an entry, the ready mark when
// its result is ready, the reading frame `dotStep` while it reads.
std::string scanBadgeText(const std::map<AppTab, bool>& scanBadges, AppTab tab, int dotStep);

// The screen of a tab, built with what the model holds now (the friends route).
View tabScreen(AppTab tab, const AppModel& model);

}  // namespace quorvel
