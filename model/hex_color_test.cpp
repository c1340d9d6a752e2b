/*
 * Checks colorFromHex on accepted and refused texts, and hexString on rounding and on components
 * outside its range.
 */
#include "model/hex_color.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace quorvel {
namespace {

TEST(ColorFromHex, ReadsSixHexDigitsWithOptionalHashAndBlanks) {
  const Color coral = Color::hex(0xFF6B4A);
  EXPECT_EQ(colorFromHex("#ff6b4a"), coral);
  EXPECT_EQ(colorFromHex(" FF6B4A "), coral);
  EXPECT_EQ(colorFromHex("\t#Ff6B4a\t"), coral);
  // The plus sign takes one of the six places, so five digits remain and the highest one is zero.
  EXPECT_EQ(colorFromHex("+FFFFF"), Color::hex(0x0FFFFF));
  EXPECT_EQ(colorFromHex("000000"), Color::black());
}

TEST(ColorFromHex, RefusesEverythingElse) {
  // Near misses: wrong lengths, a second hash, a character that is no digit, a minus sign, a blank
  // inside, and a line feed, which is not trimmed as spaces and tabs are.
  for (const char* text :
       {"", "#", "##FF6B4A", "#FFF", "FF6B4A0", "FF6B4G", "FF6B4A!", "-FFFFF", "FF 6B4A", "FF6B4A\n", "0x6B4A"})
    EXPECT_EQ(colorFromHex(text), std::nullopt) << '"' << text << '"';
}

TEST(HexString, RoundTripsAndClamps) {
  EXPECT_EQ(hexString(*colorFromHex("#34C77B")), "#34C77B");
  EXPECT_EQ(hexString(Color::rgb(0.5, 0, 1)), "#8000FF");  // 127.5 rounds away from zero
  EXPECT_EQ(hexString(Color::rgb(1.7, -0.2, std::numeric_limits<double>::quiet_NaN())), "#FF0000");
  EXPECT_EQ(hexString(Color::rgb(std::numeric_limits<double>::infinity(), 0, 0)), "#FF0000");
}

}  // namespace
}  // namespace quorvel
