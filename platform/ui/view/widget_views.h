#pragma once
// What widgets draw with beyond the common views: the lock-screen accessories' own
// backdrop, and texts and a ring that follow the clock in the page between renders, as
// a widget's live dates do between its timeline entries.
//
//   using namespace views;
//   ZStack({AccessoryWidgetBackground(), TimerProgressRing(start, end, TimerDirection::countsDown)})
//   LiveDateText(classEnds, LiveDateStyle::timer)

#include <cstdint>

#include "platform/foundation/date.h"
#include "platform/ui/view/view.h"

namespace quorvel {

// `timer`: "12:05" (or "1:02:05") to the date, then since it. `relative`: "5 min", "1 hr, 5 min", "40 sec".
enum class LiveDateStyle : std::uint8_t { timer, relative };
enum class TimerDirection : std::uint8_t { countsUp, countsDown };

namespace views {

// The translucent disc or panel behind an accessory widget's content; fills what it is offered.
View AccessoryWidgetBackground();
// The widget's container background: `background` fills the whole widget, edge to edge,
// and `content` sits inside the family's content margins (16 points on the home screen,
// none for the accessories), read from the environment.
View containerBackground(View content, View background);
// The content margin of a family.
double widgetContentMargin(WidgetFamily family);
// A text of the time between the page's clock and `date`, advancing every second.
View LiveDateText(Date date, LiveDateStyle style);
// A ring that fills from `start` to `end` (or empties, counting down), moving in the page;
// drawn in the foreground colour with a faint track.
View TimerProgressRing(Date start, Date end, TimerDirection direction, double lineWidth = 6);

}  // namespace views
}  // namespace quorvel
