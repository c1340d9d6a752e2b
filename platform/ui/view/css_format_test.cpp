/*
 * Checks the rounding and zero trimming of cssNumber from a table, and the unit that cssPixels
 * adds.
 */
#include "platform/ui/view/css_format.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

TEST(CssNumber, PrintsAtMostThreeDecimalsWithoutTrailingZeros) {
  // The rows cover both branches: 2.9996 rounds into the integer one, and 1e15 is the first whole
  // number past it.
  const struct {
    double value;
    const char* expected;
  } cases[] = {
      {0, "0"},
      {16, "16"},
      {-2, "-2"},
      {1.5, "1.5"},
      {0.3333, "0.333"},
      {-0.0004, "0"},
      {2.9996, "3"},
      {-3.25, "-3.25"},
      {1e15, "1000000000000000"},
      {12345.0006, "12345.001"},
  };
  for (const auto& testCase : cases) EXPECT_EQ(cssNumber(testCase.value), testCase.expected) << testCase.value;
  EXPECT_EQ(cssPixels(8), "8px");
  EXPECT_EQ(cssPixels(0.5), "0.5px");
}

}  // namespace
}  // namespace quorvel
