/*
 * Turns colours and fills into CSS text. A DynamicColor is first resolved against the traits to
 * one Color, which then writes itself as rgb() or rgba(); gradients become CSS gradient functions
 * built from their stops. `cssBackground` can express each kind of fill, while `cssColor` has to
 * reduce it to a single colour for places where CSS takes no gradient. `description` instead lists
 * a dynamic colour's variants in hex, without resolving them.
 */
#include "platform/ui/color.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "platform/ui/css_format.h"

namespace quorvel {

Color Color::hsb(double hue, double saturation, double brightness, double alpha) {
  // Wraps any hue into 0 to 1, then scales it to six sectors. The second fmod is for negatives:
  // -0.25 becomes 0.75, so h is 4.5.
  const double h = std::fmod(std::fmod(hue, 1.0) + 1.0, 1.0) * 6;
  const double c = brightness * saturation;
  // `c` is the strongest channel above the base `m`, and `x` the middle one. For h = 4.5 at full
  // saturation and brightness, x is 0.5 and the result is (0.5, 0, 1).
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

std::string Color::css() const {
  // Clamping keeps out-of-range components valid in CSS; 0.5 becomes 127.5 and rounds to 128.
  auto channel = [](double value) { return std::to_string(static_cast<int>(std::lround(std::clamp(value, 0.0, 1.0) * 255))); };
  if (alpha >= 1) return "rgb(" + channel(red) + "," + channel(green) + "," + channel(blue) + ")";
  return "rgba(" + channel(red) + "," + channel(green) + "," + channel(blue) + "," + cssNumber(std::clamp(alpha, 0.0, 1.0)) + ")";
}

Color DynamicColor::resolved(ColorTraits traits) const {
  // The extra pair, light first and dark second, counts only under the standard theme; otherwise
  // the plain light and dark colours apply.
  if (traits.standardTheme && standardTraitVariant)
    return traits.scheme == ColorScheme::dark ? standardTraitVariant->second : standardTraitVariant->first;
  return traits.scheme == ColorScheme::dark ? dark : light;
}

DynamicColor DynamicColor::opacity(double factor) const {
  DynamicColor faded{light.opacity(factor), dark.opacity(factor)};
  // Without this copy, a faded colour would fall back to its plain pair under the standard theme.
  if (standardTraitVariant)
    faded.standardTraitVariant = std::pair{standardTraitVariant->first.opacity(factor), standardTraitVariant->second.opacity(factor)};
  return faded;
}

namespace {

std::string hexForm(const Color& color) {
  auto channel = [](double value) { return static_cast<unsigned>(std::lround(std::clamp(value, 0.0, 1.0) * 255)); };
  // Room for "#", eight hex digits and the terminating null.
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
  if (standardTraitVariant) text += " " + hexForm(standardTraitVariant->first) + "/" + hexForm(standardTraitVariant->second);
  return text;
}

namespace {

std::string stopList(const std::vector<GradientStop>& stops) {
  std::string list;
  for (const GradientStop& stop : stops) {
    if (!list.empty()) list += ",";
    list += stop.color.css() + " " + cssNumber(stop.location * 100) + "%";
  }
  return list;
}

// The CSS angle whose gradient line runs from `start` to `end` in a square box.
double cssAngleDegrees(UnitPoint start, UnitPoint end) {
  const double dx = end.x - start.x;
  const double dy = end.y - start.y;
  // CSS measures from straight up, clockwise, while y grows downward here, hence -dy. Top to
  // bottom (dx 0, dy 1) gives 180, and left to right gives 90.
  return std::atan2(dx, -dy) * 180 / std::numbers::pi;
}

struct BackgroundVisitor {
  ColorTraits traits;
  std::string operator()(const Color& color) const { return color.css(); }
  std::string operator()(const DynamicColor& color) const { return color.resolved(traits).css(); }
  std::string operator()(const LinearGradient& gradient) const {
    return "linear-gradient(" + cssNumber(cssAngleDegrees(gradient.start, gradient.end)) + "deg," + stopList(gradient.stops) + ")";
  }
  std::string operator()(const RadialGradient& gradient) const {
    std::string stops;
    const double span = gradient.endRadius - gradient.startRadius;
    for (const GradientStop& stop : gradient.stops) {
      if (!stops.empty()) stops += ",";
      // Stops are placed in pixels between the two radii: from 10 to 110, location 0.5 lands at
      // 60px.
      stops += stop.color.css() + " " + cssPixels(gradient.startRadius + stop.location * span);
    }
    return "radial-gradient(circle at " + cssNumber(gradient.center.x * 100) + "% " + cssNumber(gradient.center.y * 100) +
           "%," + stops + ")";
  }
  std::string operator()(const AngularGradient& gradient) const {
    // A CSS conic gradient starts at the top, so adding 90 makes angle 0 point right.
    return "conic-gradient(from " + cssNumber(gradient.startAngleDegrees + 90) + "deg at " +
           cssNumber(gradient.center.x * 100) + "% " + cssNumber(gradient.center.y * 100) + "%," + stopList(gradient.stops) + ")";
  }
  std::string operator()(const Material&) const { return "var(--material)"; }
  std::string operator()(const Glass& glass) const { return glass.tint.css(); }
};

}  // namespace

// `std::visit` needs an overload in the visitor for each alternative, so a new kind of fill has to
// be handled there too.
std::string cssBackground(const Fill& fill, ColorTraits traits) { return std::visit(BackgroundVisitor{traits}, fill); }

std::string cssColor(const Fill& fill, ColorTraits traits) {
  if (const auto* color = std::get_if<Color>(&fill)) return color->css();
  if (const auto* dynamic = std::get_if<DynamicColor>(&fill)) return dynamic->resolved(traits).css();
  if (const auto* linear = std::get_if<LinearGradient>(&fill); linear && !linear->stops.empty())
    return linear->stops.front().color.css();
  if (const auto* radial = std::get_if<RadialGradient>(&fill); radial && !radial->stops.empty())
    return radial->stops.front().color.css();
  if (const auto* angular = std::get_if<AngularGradient>(&fill); angular && !angular->stops.empty())
    return angular->stops.front().color.css();
  // Reached by gradients without stops and by Material and Glass; the element then takes its own
  // text colour.
  return "currentColor";
}

bool isPlainColor(const Fill& fill) { return std::holds_alternative<Color>(fill) || std::holds_alternative<DynamicColor>(fill); }

}  // namespace quorvel
