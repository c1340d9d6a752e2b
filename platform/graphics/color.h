#pragma once
// Colours and the other fills a shape or background can take: gradients,
// materials and glass. Plain values shared by the model, the widgets and the view
// layer; how they are printed for the page is the renderer's business.
//
//   Color::hex(0xFF6B4A).opacity(0.12)
//   LinearGradient{{{Color::white(), 0}, {Color::black(), 1}}, UnitPoint::top(), UnitPoint::bottom()}

#include <cstdint>
#include <variant>
#include <vector>

#include "platform/graphics/geometry.h"

namespace quorvel {

struct Color {
  double red = 0;
  double green = 0;
  double blue = 0;
  double alpha = 1;
  friend bool operator==(const Color&, const Color&) = default;

  static constexpr Color rgb(double red, double green, double blue, double alpha = 1) { return {red, green, blue, alpha}; }
  static constexpr Color hex(std::uint32_t rgb) {
    return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, 1};
  }
  // Hue, saturation and brightness in 0...1, as the platform derives colours.
  static Color hsb(double hue, double saturation, double brightness, double alpha = 1);

  constexpr Color opacity(double factor) const { return {red, green, blue, alpha * factor}; }

  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  // The platform's named system colours in their light appearance.
  static constexpr Color systemRed() { return hex(0xFF3B30); }
  static constexpr Color systemOrange() { return hex(0xFF9500); }
  static constexpr Color systemYellow() { return hex(0xFFCC00); }
  static constexpr Color systemGreen() { return hex(0x34C759); }
  static constexpr Color systemBlue() { return hex(0x007AFF); }
  static constexpr Color systemIndigo() { return hex(0x5856D6); }
  static constexpr Color systemGray() { return hex(0x8E8E93); }
};

struct GradientStop {
  Color color;
  double location = 0;
  friend bool operator==(const GradientStop&, const GradientStop&) = default;
};

struct LinearGradient {
  std::vector<GradientStop> stops;
  UnitPoint start = UnitPoint::top();
  UnitPoint end = UnitPoint::bottom();
  friend bool operator==(const LinearGradient&, const LinearGradient&) = default;
};

struct RadialGradient {
  std::vector<GradientStop> stops;
  UnitPoint center;
  double startRadius = 0;
  double endRadius = 0;
  friend bool operator==(const RadialGradient&, const RadialGradient&) = default;
};

struct AngularGradient {
  std::vector<GradientStop> stops;
  UnitPoint center;
  double startAngleDegrees = 0;
  friend bool operator==(const AngularGradient&, const AngularGradient&) = default;
};

enum class Material : std::uint8_t { ultraThin, thin, regular, thick, bar };

// The glass look of the newer system versions: a blurred backdrop, an optional tint.
struct Glass {
  Color tint = Color::clear();
  bool interactive = false;
  friend bool operator==(const Glass&, const Glass&) = default;
};

using Fill = std::variant<Color, LinearGradient, RadialGradient, AngularGradient, Material, Glass>;

}  // namespace quorvel
