#pragma once
// Small colour functions the screens share: relative luminance (WCAG 2), the readable
// text colour on a coloured background, and hue, saturation and brightness. They take
// resolved colours; resolve a dynamic one for the scheme it is drawn in first.
//
//   Color text = readableForeground(classItem.displayColor());

#include "platform/graphics/color.h"

namespace quorvel {

// Linearised components weighted 0.2126, 0.7152, 0.0722 (threshold 0.03928); components
// are taken as they are, not clamped.
double relativeLuminance(const Color& color);

// The text colour for `background`: near-black (0x0A0A0F) when its contrast reaches 4.5
// or beats white's (a tie goes to near-black), white otherwise.
Color readableForeground(const Color& background);

struct HueSaturationBrightness {
  double hue = 0;
  double saturation = 0;
  double brightness = 0;
  friend bool operator==(const HueSaturationBrightness&, const HueSaturationBrightness&) = default;
};

// Each in 0 ... 1 for ordinary colours; opacity is dropped. A grey has hue and saturation 0.
HueSaturationBrightness hueSaturationBrightness(const Color& color);

}  // namespace quorvel
