/*
 * Converts hue-based colours to RGB, picks the side of a dynamic colour that suits a node's
 * traits, and prints colours as hex text.
 */
#include "platform/graphics/color.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace quorvel {

Color Color::hsb(double hue, double saturation, double brightness, double alpha) {
  // Wraps any hue into one turn, then scales it to six sectors. The inner fmod keeps the sign, so
  // -0.25 becomes 0.75 and h is 4.5, in sector 4.
  const double h = std::fmod(std::fmod(hue, 1.0) + 1.0, 1.0) * 6;
  const double c = brightness * saturation;
  // The second strongest channel, rising and falling between sectors. Hue 0.5 at full saturation
  // and brightness gives h = 3 and x = 1, so green and blue are both 1: cyan.
  const double x = c * (1 - std::fabs(std::fmod(h, 2.0) - 1));
  const double m = brightness - c;
  double r = 0, g = 0, b = 0;
  switch (static_cast<int>(h)) {
    case 0:
      r = c;
      g = x;
      break;
    case 1:
      r = x;
      g = c;
      break;
    case 2:
      g = c;
      b = x;
      break;
    case 3:
      g = x;
      b = c;
      break;
    case 4:
      r = x;
      b = c;
      break;
    default:
      r = c;
      b = x;
      break;
  }
  return {r + m, g + m, b + m, alpha};
}

Color DynamicColor::resolved(ColorTraits traits) const {
  // Without a variant pair, the trait changes nothing and the ordinary pair applies.
  if (traits.standardTheme && standardTraitVariant)
    return traits.scheme == ColorScheme::dark ? standardTraitVariant->second : standardTraitVariant->first;
  return traits.scheme == ColorScheme::dark ? dark : light;
}

DynamicColor DynamicColor::opacity(double factor) const {
  DynamicColor faded{light.opacity(factor), dark.opacity(factor)};
  // The variant must fade too, or subtrees with the standard theme would ignore the factor.
  if (standardTraitVariant)
    faded.standardTraitVariant =
        std::pair{standardTraitVariant->first.opacity(factor), standardTraitVariant->second.opacity(factor)};
  return faded;
}

namespace {

std::string hexForm(const Color& color) {
  // Clamping keeps each channel within two digits; 0.5 rounds to 128, printed as 80.
  auto channel = [](double value) { return static_cast<unsigned>(std::lround(std::clamp(value, 0.0, 1.0) * 255)); };
  char text[10];
  if (color.alpha >= 1)
    std::snprintf(text, sizeof text, "#%02X%02X%02X", channel(color.red), channel(color.green), channel(color.blue));
  else
    std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", channel(color.red), channel(color.green), channel(color.blue),
                  channel(color.alpha));
  return text;
}

}  // namespace

std::string DynamicColor::description() const {
  std::string text = hexForm(light) + "/" + hexForm(dark);
  if (standardTraitVariant)
    text += " " + hexForm(standardTraitVariant->first) + "/" + hexForm(standardTraitVariant->second);
  return text;
}

}  // namespace quorvel
