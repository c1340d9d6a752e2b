#include "platform/graphics/color.h"

#include <cmath>

namespace quorvel {

Color Color::hsb(double hue, double saturation, double brightness, double alpha) {
  const double h = std::fmod(std::fmod(hue, 1.0) + 1.0, 1.0) * 6;
  const double c = brightness * saturation;
  const double x = c * (1 - std::fabs(std::fmod(h, 2.0) - 1));
  const double m = brightness - c;
  double r = 0, g = 0, b = 0;
  switch (static_cast<int>(h)) {
    case 0: r = c; g = x; break;
    case 1: r = x; g = c; break;
    case 2: g = c; b = x; break;
    case 3: g = x; b = c; break;
    case 4: r = x; b = c; break;
    default: r = c; b = x; break;
  }
  return {r + m, g + m, b + m, alpha};
}

}  // namespace quorvel
