#pragma once
// Where the student sees the desktop stand-in in the page: the status items at the
// trailing end of the desktop menu strip (the logo, the short title, and a menu of the
// plug-in's items), and the app window's chrome: the toolbar strip with the full-screen
// button while the window's toolbar shows, the window's transparency while it is
// styled, and the desktop's message box. The chrome also reports the page's window
// (width, visibility, full screen) to the desktop window the plug-in styles.
//
//   HStack({menus..., Spacer(), DesktopStatusItems()})
//   DesktopWindowChrome(std::move(window))

#include "platform/ui/view/view.h"

namespace quorvel {

View DesktopStatusItems();
View DesktopWindowChrome(View content);

// The strip's height while the window's toolbar shows.
inline constexpr double desktopToolbarHeight = 28;

}  // namespace quorvel
