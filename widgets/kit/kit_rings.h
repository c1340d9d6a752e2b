#pragma once
// The shapes the widgets share: a progress ring around any content with the live
// countdown that sits in it, the dashed accent block of free time, a hairline divider,
// the tinted glass of a class tile, a free or busy status line and an empty state.
//
//   WRing(0.4, 64, 6, WRingTimer(classEnds, "left", 64))
//   WEmpty("calendar", "Nothing planned", "Enjoy the free day", EmptySize::compact)

#include <cstdint>
#include <string>

#include "platform/foundation/date.h"
#include "platform/ui/view/views.h"

namespace quorvel {

// The platform's primary colour, black in light and white in dark: what the tinted
// modes and the lock screen draw in.
const DynamicColor& wPrimaryColor();

// `progress` is held to 0.001 ... 1 (not-a-number as 0.001): the arc is never empty.
View WRing(double progress, double size, double lineWidth, View center);
// The time to `target`, counting in the page between entries, over `caption`; for the
// middle of a `WRing` of the same `size`.
View WRingTimer(Date target, std::string caption, double size);
// Fills what it is offered: the background of rows and tiles that stand for free time.
View WFreeBlock(double radius);
View WDivider(double inset);
// `color` tinted for the scheme, as glass in full colour, a flat accentable fill otherwise.
View WClassGlass(DynamicColor color, double radius);
// A one-line free or busy status: the text, after a green dot when `free`.
struct WStatusLine {
  bool free = false;
  std::string text;
};
View WStatus(WStatusLine line);
// A compact empty state draws its disc and texts smaller, for the small widgets.
enum class EmptySize : std::uint8_t { regular, compact };

// `symbol` names a system symbol.
View WEmpty(std::string symbol, std::string title, std::string subtitle, EmptySize size);

// A class colour as its tiles draw it: saturation × 1.2 and brightness × 1.2 (light) or
// × 0.9 (dark), each at most 1.
Color tintedClassColor(const Color& color, ColorScheme scheme);

}  // namespace quorvel
