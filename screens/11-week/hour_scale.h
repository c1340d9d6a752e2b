#pragma once
// The hour scale of every timeline: the hour labels down the side and the hairlines
// behind the entries. The week timelines end with the bottom edge unmarked; the
// calendar's day timelines also label and rule their last hour, on the bottom edge.
//
//   ZStack(Alignment::topLeading(), {HourLines(72, 8, 19), cards});
//   TimeAxis(72, 8, 19, 36, HourLabelSide::trailing, HourScaleEnd::marked)

#include "platform/ui/view/view.h"

namespace quorvel {

enum class HourScaleEnd { unmarked, marked };
enum class HourLabelSide { leading, trailing };

// Labels "08", "09", ..., each 7 pt above its hour's line; on the leading `side` they stand
// 14 pt in from the leading edge, on the trailing 6 pt in from the trailing edge. `width` wide and
// `hourPx` × (end − start) tall.
View TimeAxis(double hourPx, int start, int end, double width, HourLabelSide side,
              HourScaleEnd last = HourScaleEnd::unmarked);

// A 1 pt line in the border colour across the full width at every hour.
View HourLines(double hourPx, int start, int end, HourScaleEnd last = HourScaleEnd::unmarked);

}  // namespace quorvel
