/*
 * Derives luminance, a readable text colour and hue, saturation and brightness by plain arithmetic
 * on a colour's red, green and blue; opacity plays no part.
 */
#include "ui/theme/color_functions.h"

#include <algorithm>
#include <cmath>

namespace quorvel {

namespace {

// A negative component takes the linear branch, so pow never gets a negative base.
double linearised(double component) {
  return component <= 0.03928 ? component / 12.92 : std::pow((component + 0.055) / 1.055, 2.4);
}

}  // namespace

double relativeLuminance(const Color& color) {
  return 0.2126 * linearised(color.red) + 0.7152 * linearised(color.green) + 0.0722 * linearised(color.blue);
}

Color readableForeground(const Color& background) {
  const Color nearBlack = Color::hex(0x0A0A0F);
  const double shifted = relativeLuminance(background) + 0.05;
  // The divisor is fixed, not computed from `nearBlack`, so the two have to change together. For
  // black this gives 0.05 / 0.053 = 0.943, against 21 for white.
  const double contrastWithDark = shifted / 0.053;
  const double contrastWithWhite = 1.05 / shifted;
  if (contrastWithDark >= 4.5) return nearBlack;
  // Near-black wins here only for `shifted` between about 0.2359 and 0.2385.
  return contrastWithDark < contrastWithWhite ? Color::white() : nearBlack;
}

HueSaturationBrightness hueSaturationBrightness(const Color& color) {
  const double maximum = std::max({color.red, color.green, color.blue});
  const double minimum = std::min({color.red, color.green, color.blue});
  const double range = maximum - minimum;
  HueSaturationBrightness result{.brightness = maximum};
  // Returns before dividing by zero: a grey keeps its brightness, with hue and saturation 0.
  if (maximum <= 0 || range <= 0) return result;
  result.saturation = range / maximum;
  double hue = 0;
  // Exact comparison works because `maximum` is a copy of one component. On a tie the earlier
  // branch gives the same hue: yellow is 1 / 6 either way.
  if (maximum == color.red) hue = (color.green - color.blue) / range;
  else if (maximum == color.green) hue = 2 + (color.blue - color.red) / range;
  else hue = 4 + (color.red - color.green) / range;
  hue /= 6;
  // Red at its maximum with more blue than green gives a negative hue: (0.4 - 0.64) / 0.4 / 6 =
  // -0.1, which wraps to 0.9.
  if (hue < 0) hue += 1;
  result.hue = hue;
  return result;
}

}  // namespace quorvel
