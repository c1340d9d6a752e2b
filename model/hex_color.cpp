/*
 * Converts between a colour and its six-digit hexadecimal text. Reading strips blanks and one "#",
 * checks the length, then accumulates the digits in base 16; writing turns each component into a
 * byte and prints the three in order.
 */
#include "model/hex_color.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace quorvel {

namespace {

bool isHexDigit(char character) {
  return (character >= '0' && character <= '9') || (character >= 'a' && character <= 'f') ||
         (character >= 'A' && character <= 'F');
}

// Expects a character that isHexDigit accepts. The order of the tests relies on ASCII, where
// digits precede upper-case letters and those precede lower-case ones.
unsigned hexDigitValue(char character) {
  if (character <= '9') return static_cast<unsigned>(character - '0');
  if (character >= 'a') return static_cast<unsigned>(character - 'a' + 10);
  return static_cast<unsigned>(character - 'A' + 10);
}

std::string_view trimmedOfSpacesAndTabs(std::string_view text) {
  const auto isBlank = [](char character) { return character == ' ' || character == '\t'; };
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

int channelByte(double component) {
  // std::clamp would let a NaN through, and converting one to int is undefined, so it becomes 0
  // first.
  if (!std::isfinite(component)) component = std::isnan(component) ? 0 : (component > 0 ? 1 : 0);
  return static_cast<int>(std::round(std::clamp(component, 0.0, 1.0) * 255));
}

}  // namespace

std::optional<Color> colorFromHex(std::string_view text) {
  text = trimmedOfSpacesAndTabs(text);
  if (!text.empty() && text.front() == '#') text.remove_prefix(1);
  if (text.size() != 6) return std::nullopt;
  std::string_view digits = text;
  // Comes after the length check, so "+FFFFF" leaves five digits and reads as 0x0FFFFF.
  if (digits.front() == '+') digits.remove_prefix(1);
  unsigned value = 0;
  for (char character : digits) {
    if (!isHexDigit(character)) return std::nullopt;
    value = value * 16 + hexDigitValue(character);
  }
  return Color::hex(value);
}

std::string hexString(const Color& color) {
  // Room for "#", six digits and the terminating zero; channelByte stays within 0 to 255, so a
  // channel prints as exactly two digits.
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", channelByte(color.red), channelByte(color.green),
                channelByte(color.blue));
  return text;
}

}  // namespace quorvel
