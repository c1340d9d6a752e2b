#pragma once
// The profile tab, the app's settings page: a header with the student's photo, name,
// e-mail and school, the six sections "Appearance", "Schedule", "Notifications",
// "Apple Calendar", "Account" and "About" (two columns from 1000 points of width on),
// and "Sign out" and "Delete account" at the end. The page also carries the photo input
// whose picture replaces the timetable through a scan, and the device-calendar chooser.
// The app model and the wide flag come from the environment.
//
//   case AppTab::profile: return ProfileScreen();

#include "platform/ui/view/views.h"

namespace quorvel {

View ProfileScreen();

// The widest the content column may be: none in the compact layout, else 1240 points
// from a pane of 1000 points on and 640 below.
std::optional<double> profileContentMaxWidth(bool wide, double paneWidth);

}  // namespace quorvel
