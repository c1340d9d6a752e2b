#pragma once
// The Day widget's two hour scales: the tall one of the large widget, with hour rows,
// the items as tiles side by side where they overlap and the accent line at the current
// minute, and the thin ribbon of the medium widget with a tick every two hours, one
// highlighted item and a mark at the current minute. `now` is absent for tomorrow.
//
//   WTimeline(timed, 615, 8, 18)
//   WDayRibbon(timed, 615, "maths|2025-03-12").frame({.height = 46})

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/view/views.h"
#include "widgets/data/w_item.h"

namespace quorvel {

// The ribbon's hours: from 08:00 or the earliest start, to at least ten hours later.
struct RibbonHours {
  int lo = 8;
  int hi = 18;
  friend bool operator==(const RibbonHours&, const RibbonHours&) = default;
};
RibbonHours ribbonHours(const std::vector<WItem>& items);
// The hours the tall scale labels: every hour, or every second one over ten hours.
std::vector<int> timelineHourRows(int lo, int hi);
// An item is over for the scales once `now` reaches its end; one without end always is.
bool isOverOnScale(const WItem& item, std::optional<int> now);

View WTimeline(std::vector<WItem> items, std::optional<int> now, int lo, int hi);
View WDayRibbon(std::vector<WItem> items, std::optional<int> now, std::optional<std::string> focus);

}  // namespace quorvel
