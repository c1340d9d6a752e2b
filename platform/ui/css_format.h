#pragma once
// Number formatting for CSS and SVG: short, locale-independent, no trailing zeros.

#include <string>

namespace quorvel {

// "12", "0.5", "-3.25": at most three decimals.
std::string cssNumber(double value);
// "12px".
std::string cssPixels(double value);

}  // namespace quorvel
