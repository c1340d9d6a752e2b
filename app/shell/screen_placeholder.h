#pragma once
// What a tab, page or sheet shows until its screen is built: its name, centred, so a
// person and a test both see which screen the shell chose.
//
//   View TodayScreen() { return ScreenPlaceholder("TodayScreen"); }

#include <string>

#include "platform/ui/view/view.h"

namespace quorvel {

View ScreenPlaceholder(std::string name);

}  // namespace quorvel
