/*
 * Turns numbers, colours and fills into CSS text. Alpha, gradient positions and pixel lengths go
 * through cssNumber, so they share one rounding rule. cssBackground visits the fill and keeps a
 * gradient whole, while cssColor for a fill reduces it to one colour. Nothing is stored here: the
 * traits come in with each fill and decide how dynamic colours resolve.
 */
#include "platform/ui/view/css_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

namespace quorvel {

std::string cssNumber(double value) {
  // Rounding comes first so the whole-number test sees what will be printed: 2.9996 becomes 3 and
  // takes the integer branch.
  const double rounded = std::round(value * 1000) / 1000;
  char buffer[32];
  // Most lengths are whole points, which print faster as integers.
  if (rounded == std::trunc(rounded) && std::abs(rounded) < 1e15) {
    // The cast also drops the sign of a negative zero, so -0.0004 prints "0".
    auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(rounded));
    return std::string(buffer, result.ptr);
  }
  auto result =
      std::to_chars(buffer, buffer + sizeof buffer, rounded == 0 ? 0.0 : rounded, std::chars_format::fixed, 3);
  std::string text(buffer, result.ptr);
  // The fixed format writes three decimals: 0.5 arrives as "0.500" and leaves as "0.5", while 1e15
  // loses its ".000" and then the point.
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  return text;
}

std::string cssPixels(double value) { return cssNumber(value) + "px"; }

std::string cssColor(const Color& color) {
  // Clamping before scaling keeps the result within 0 to 255; 0.42 gives 107.1 and prints 107.
  auto channel = [](double value) {
    return std::to_string(static_cast<int>(std::lround(std::clamp(value, 0.0, 1.0) * 255)));
  };
  const std::string channels = channel(color.red) + "," + channel(color.green) + "," + channel(color.blue);
  if (color.alpha >= 1) return "rgb(" + channels + ")";
  return "rgba(" + channels + "," + cssNumber(std::clamp(color.alpha, 0.0, 1.0)) + ")";
}

namespace {

std::string stopList(const std::vector<GradientStop>& stops) {
  std::string list;
  for (const GradientStop& stop : stops) {
    if (!list.empty()) list += ",";
    list +=
        cssColor(stop.color) + " " + (stop.inPoints ? cssPixels(stop.location) : cssNumber(stop.location * 100) + "%");
  }
  return list;
}

// The CSS angle whose gradient line runs from `start` to `end` in a square box.
double cssAngleDegrees(UnitPoint start, UnitPoint end) {
  // CSS angles start straight up and turn clockwise while y grows downwards, hence atan2(dx, -dy):
  // left to right gives 90, top to bottom 180.
  const double dx = end.x - start.x;
  const double dy = end.y - start.y;
  return std::atan2(dx, -dy) * 180 / std::numbers::pi;
}

struct BackgroundVisitor {
  ColorTraits traits;
  std::string operator()(const Color& color) const { return cssColor(color); }
  std::string operator()(const DynamicColor& color) const { return cssColor(color.resolved(traits)); }
  std::string operator()(const LinearGradient& gradient) const {
    return "linear-gradient(" + cssNumber(cssAngleDegrees(gradient.start, gradient.end)) + "deg," +
           stopList(gradient.stops) + ")";
  }
  std::string operator()(const RadialGradient& gradient) const {
    std::string stops;
    // Stops become absolute pixel radii: between radii 10 and 50, a stop at 0.5 lands at 30px and
    // one 5 points in lands at 15px.
    const double span = gradient.endRadius - gradient.startRadius;
    for (const GradientStop& stop : gradient.stops) {
      if (!stops.empty()) stops += ",";
      stops += cssColor(stop.color) + " " +
               cssPixels(gradient.startRadius + (stop.inPoints ? stop.location : stop.location * span));
    }
    return "radial-gradient(circle at " + cssNumber(gradient.center.x * 100) + "% " +
           cssNumber(gradient.center.y * 100) + "%," + stops + ")";
  }
  std::string operator()(const AngularGradient& gradient) const {
    // A CSS conic gradient starts at the top; adding 90 makes angle 0 start at the right.
    return "conic-gradient(from " + cssNumber(gradient.startAngleDegrees + 90) + "deg at " +
           cssNumber(gradient.center.x * 100) + "% " + cssNumber(gradient.center.y * 100) + "%," +
           stopList(gradient.stops) + ")";
  }
  std::string operator()(const Material&) const { return "var(--material)"; }
  std::string operator()(const Glass& glass) const { return cssColor(glass.tint); }
};

}  // namespace

std::string cssBackground(const Fill& fill, ColorTraits traits) { return std::visit(BackgroundVisitor{traits}, fill); }

// A gradient without stops has no first colour to give, so it ends at currentColor, as material
// and glass do.
std::string cssColor(const Fill& fill, ColorTraits traits) {
  if (const auto* color = std::get_if<Color>(&fill)) return cssColor(*color);
  if (const auto* dynamic = std::get_if<DynamicColor>(&fill)) return cssColor(dynamic->resolved(traits));
  if (const auto* linear = std::get_if<LinearGradient>(&fill); linear && !linear->stops.empty())
    return cssColor(linear->stops.front().color);
  if (const auto* radial = std::get_if<RadialGradient>(&fill); radial && !radial->stops.empty())
    return cssColor(radial->stops.front().color);
  if (const auto* angular = std::get_if<AngularGradient>(&fill); angular && !angular->stops.empty())
    return cssColor(angular->stops.front().color);
  return "currentColor";
}

bool isPlainColor(const Fill& fill) {
  return std::holds_alternative<Color>(fill) || std::holds_alternative<DynamicColor>(fill);
}

}  // namespace quorvel
