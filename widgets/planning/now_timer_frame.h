#pragma once
// The progress frame around the medium Now widget's countdown: a faint accent outline of
// the column, the accent stretch of the time still to come running from the current
// position clockwise back to the top middle, a dot where it ends, and the texts centred.
//
//   NowTimerFrame(0.25, {countdown, subject, times})

#include <optional>

#include "platform/graphics/geometry.h"
#include "platform/ui/view/views.h"

namespace quorvel {

// Where the dot of a frame `size` large stands at elapsed `progress`; none near the start and the end.
std::optional<Point> nowTimerDot(double progress, Size size);
// The part of the outline still to come: 1 − progress, held to 0 ... 1.
double nowTimerRemaining(double progress);

View NowTimerFrame(double progress, Views content);

}  // namespace quorvel
