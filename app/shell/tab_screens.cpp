/*
 * Answers the shell's questions about a tab from fixed lists and the model's current state.
 * Nothing is kept between calls, so a caller has to ask again after the model changes.
 */
#include "app/shell/tab_screens.h"

#include "app/shell/screen_registry.h"

namespace quorvel {

std::vector<AppTab> shownTabs(const AppModel& model) {
  std::vector<AppTab> tabs{AppTab::today, AppTab::schedule,      AppTab::friends, AppTab::calendar,
                           AppTab::exams, AppTab::notifications, AppTab::card};
  // Inserted before the profile is added, so the profile stays last with or without the menu.
  if (model.menuAvailable()) tabs.push_back(AppTab::menu);
  tabs.push_back(AppTab::profile);
  return tabs;
}

std::string_view tabSymbol(AppTab tab) {
  switch (tab) {
    case AppTab::today: return "house";
    case AppTab::schedule: return "tablecells";
    case AppTab::friends: return "person.2";
    case AppTab::calendar: return "calendar";
    case AppTab::exams: return "checklist";
    case AppTab::notifications: return "bell";
    case AppTab::card: return "creditcard";
    case AppTab::menu: return "fork.knife";
    case AppTab::profile: return "person";
  }
  // Reached only by a value that is none of the cases above; the symbol is then empty.
  return {};
}

std::string scanBadgeText(const std::map<AppTab, bool>& scanBadges, AppTab tab, int dotStep) {
  const auto entry = scanBadges.find(tab);
  if (entry == scanBadges.end()) return {};
  // In the map, true means ready and false means still reading.
  if (!entry->second) return std::string(readyMark);
  // The remainder keeps a growing step inside the four frames: step 5 gives 5 % 4 = 1, the second
  // frame.
  return std::string(readingDots[static_cast<std::size_t>(dotStep) % readingDots.size()]);
}

View tabScreen(AppTab tab, const AppModel& model) {
  switch (tab) {
    case AppTab::today: return TodayScreen{}.body();
    case AppTab::schedule: return WeekScreen();
    case AppTab::friends: return FriendsScreen(model.friendsRoute.get());
    case AppTab::calendar: return CalendarScreen();
    case AppTab::exams: return MacExamsScreen();
    case AppTab::notifications: return MacNotificationsPage();
    case AppTab::card: return CardScreen(true);
    case AppTab::menu: return MenuPage();
    case AppTab::profile: return ProfileScreen();
  }
  return TodayScreen{}.body();
}

}  // namespace quorvel
