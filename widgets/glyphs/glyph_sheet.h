#pragma once
// Every glyph of the widgets side by side, each with its name: the 22 action glyphs at
// weight 1.9 and the card glyph alone, in the accent colour over the page's own colour,
// which shows through their holes.
//
//   Panel(margins, "Glyphs", {GlyphSheet()})

#include "platform/ui/view/view.h"

namespace quorvel {

View GlyphSheet();

}  // namespace quorvel
