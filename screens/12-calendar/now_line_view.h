#pragma once
// The current-time marker of the timelines: a 2 pt accent line as wide as the space
// offered with a 10 pt accent dot 4 pt to its left, 10 pt tall with the line centred.
// The caller places it and decides when it shows.
//
//   nowLineView(Alignment::leading()).frame({.width = width}).offset(0, top)

#include "platform/ui/view/views.h"
#include "ui/theme/theme.h"

namespace quorvel {

inline View nowLineView(Alignment alignment) {
  const DynamicColor accent = Theme::shared().accentColor();
  View line = views::Rectangle().fill(accent);
  line.frame({.height = 2, .maxWidth = infinity});
  View dot = views::Circle().fill(accent);
  dot.frame({.width = 10, .height = 10}).offset(-4, 0);
  View marker = views::ZStack(alignment, {std::move(line), std::move(dot)});
  marker.frame({.height = 10, .maxWidth = infinity, .alignment = alignment});
  return marker;
}

}  // namespace quorvel
