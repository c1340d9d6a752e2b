#pragma once
// The Today screen's one-row cafeteria card: "Today's menu" with today's dishes (soups
// left out unless there is nothing else) or, before the menu first loads, the school's
// cafeteria. A tap asks for the cafeteria tab; showing it refreshes the menu.
//
//   if (model.menuAvailable()) items.push_back(MenuTodayCard().padding(Edges::horizontal, 20));

#include <string>

#include "platform/ui/view/view.h"

namespace quorvel {

class AppModel;

View MenuTodayCard();

// The line under "Today's menu".
std::string menuTodaySubtitle(const AppModel& model);

}  // namespace quorvel
