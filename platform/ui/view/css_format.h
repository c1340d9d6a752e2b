#pragma once
// Numbers, colours and fills as CSS and SVG print them: short, locale-independent,
// no trailing zeros.

#include <string>

#include "platform/graphics/color.h"

namespace quorvel {

// "12", "0.5", "-3.25": at most three decimals.
std::string cssNumber(double value);
// "12px".
std::string cssPixels(double value);
// "rgb(255,107,74)", or "rgba(…)" when not opaque.
std::string cssColor(const Color& color);
// CSS `background` value for a fill (gradients use the box's own unit square), with
// dynamic colours resolved for `traits`.
std::string cssBackground(const Fill& fill, ColorTraits traits);
// A plain colour for text and strokes; gradients fall back to their first stop.
std::string cssColor(const Fill& fill, ColorTraits traits);
// A single colour, fixed or dynamic, as opposed to a gradient, material or glass.
bool isPlainColor(const Fill& fill);

}  // namespace quorvel
