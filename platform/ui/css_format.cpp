/*
 * Prints numbers for CSS with at most three decimals, using `std::to_chars` so that the locale
 * cannot change the decimal point.
 */
#include "platform/ui/css_format.h"

#include <charconv>
#include <cmath>

namespace quorvel {

std::string cssNumber(double value) {
  // Rounding comes first so that 1.9996 becomes 2 and prints as an integer.
  const double rounded = std::round(value * 1000) / 1000;
  char buffer[32];
  // Most lengths are whole points, which print faster as integers.
  if (rounded == std::trunc(rounded) && std::abs(rounded) < 1e15) {
    // The cast also drops a negative zero: -0.0004 prints as "0".
    auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(rounded));
    return std::string(buffer, result.ptr);
  }
  auto result = std::to_chars(buffer, buffer + sizeof buffer, rounded == 0 ? 0.0 : rounded, std::chars_format::fixed, 3);
  std::string text(buffer, result.ptr);
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  return text;
}

std::string cssPixels(double value) { return cssNumber(value) + "px"; }

}  // namespace quorvel
