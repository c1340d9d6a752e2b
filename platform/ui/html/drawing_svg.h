#pragma once
// A drawing as inline SVG: its box as the view box, fitted and centred in the element,
// painted in `currentColor`; a cut-out becomes a mask over what its group drew before
// it, so the page behind shows through the hole rather than black.
//
//   out += drawingSvg(*shape.drawing);

#include <string>

#include "platform/ui/view/drawing.h"

namespace quorvel {

std::string drawingSvg(const Drawing& drawing);

}  // namespace quorvel
