#pragma once
// The current-time marker of the day timelines: a 2 pt accent line across the
// container with a 10 pt dot at its leading end, sticking out 4 pt beyond the edge. The
// caller decides whether it shows, offsets its top edge to the current minute and makes
// it ignore touches.
//
//   nowLineView().offset(0, y(minutesNow)).allowsHitTesting(false)

#include "platform/ui/view/view.h"

namespace quorvel {

View nowLineView();

}  // namespace quorvel
