#pragma once
// The cafeteria tab: this week's menu from Monday on as day cards in a grid, each
// listing its dishes by kind, today's card outlined and marked "Today", with the
// cafeteria named below. The Fast Track school's page also offers the Fast Track
// button. Each appearance asks the app model to refresh the menu.
//
//   Tab{.value = "menu", .title = "Cafeteria", .symbol = "fork.knife", .content = MenuPage()}

#include <string>
#include <vector>

#include "platform/ui/view/view.h"

namespace quorvel {

class AppModel;

View MenuPage();

// The loaded days from this week's Monday on, earliest first.
std::vector<std::string> menuWeekDays(const AppModel& model);
// Columns for `days` day cards: 1 below 3 days, then half the days, at most 4, and never
// more than fit `width` (the grid's width; 0 while it is not measured yet).
int menuColumnCount(int days, double width);
// "Monday" and "14 Dec" of a day key, in English on any device; the key itself when it
// reads as no date.
std::string menuWeekdayLabel(const std::string& dayKey);
std::string menuDateLabel(const std::string& dayKey);

}  // namespace quorvel
