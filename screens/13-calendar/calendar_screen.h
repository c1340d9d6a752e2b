#pragma once
// The calendar tab: the header (period controls, filter, view kind, title, new event),
// the month grid with the selected day's agenda (four days beside the grid on wide
// screens) or one of the other layouts (full month, day, list, week, year), the empty
// state before anything is planned, swipes between periods, and the requests the app
// model leaves for it (a day to show, an event scan to start). It reads the app model
// and `isWide` from the environment; the view kind and the filter persist in the
// standard defaults.
//
//   tabContent = CalendarScreen();

#include "platform/ui/view/view.h"

namespace quorvel {

View CalendarScreen();

}  // namespace quorvel
