/*
 * Stacks a stretching accent line beneath a dot at its leading end and hides the pair from
 * accessibility, so the marker is visual only.
 */
#include "screens/12-calendar/now_line_view.h"

#include "platform/ui/view/views.h"
#include "ui/theme/theme.h"

namespace quorvel {

using namespace views;

View nowLineView() {
  const DynamicColor accent = Theme::shared().accentColor();
  View line = Rectangle().fill(accent);
  line.frame({.height = 2, .maxWidth = infinity});
  View dot = Circle().fill(accent);
  // Shifted, the dot reaches from 4 pt before the line's start to 6 pt past it.
  dot.frame({.width = 10, .height = 10}).offset(-4, 0);
  View marker = ZStack(Alignment::leading(), {std::move(line), std::move(dot)});
  marker.frame({.maxWidth = infinity, .alignment = Alignment::leading()}).accessibilityHidden();
  return marker;
}

}  // namespace quorvel
