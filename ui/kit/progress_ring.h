#pragma once
// A small circular gauge: a faint accent track, an accent arc over the completed
// fraction (starting at the top, running clockwise) and one or two short lines in the
// middle. The arc grows into place when the ring comes on screen (0.9 s ease-out after
// 0.12 s) and glides to each new value (0.6 s); the number rolls. A ring with a new
// identity starts again from 0.
//
//   ProgressRing(0.4, 70, "38", "min left")

#include <optional>
#include <string>

#include "platform/ui/view/view.h"

namespace quorvel {

View ProgressRing(double progress, double size, std::string label, std::optional<std::string> sublabel);

}  // namespace quorvel
