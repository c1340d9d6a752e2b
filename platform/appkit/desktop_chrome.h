#pragma once
// Where the student sees the desktop stand-in in the page: the status items at the
// trailing end of the desktop menu strip (the logo, the short title, and a menu of the
// plug-in's items); the window's toolbar strip, with the full-screen button, below the
// menu strip while the window shows its toolbar; and the desktop's message box. The
// window's tracking reports the page's window (width, visibility, full screen) to the
// desktop window the plug-in styles, and shows it as transparent while the plug-in says so.
//
//   View window = DesktopWindowTracking(RootView());
//   window.padding(Edges::top, menu + (desktopToolbarShown(environment) ? desktopToolbarHeight : 0))
//         .overlay(VStack({menuBar, DesktopToolbar()}), Alignment::top());

#include "platform/ui/view/environment.h"
#include "platform/ui/view/view.h"

namespace quorvel {

View DesktopStatusItems();
// Reads the desktop window, so a view that asks draws again when the plug-in changes it.
bool desktopToolbarShown(const Environment& environment);
View DesktopToolbar();
// `content` itself, with the window's report and transparency attached; nothing wraps it.
View DesktopWindowTracking(View content);
// Nothing, or the message box at the window's top: a layer of the window's own.
View DesktopAlert();

// The strip's height while the window's toolbar shows.
inline constexpr double desktopToolbarHeight = 28;

}  // namespace quorvel
