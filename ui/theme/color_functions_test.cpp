/*
 * Checks the colour functions against worked values, then runs the text colour rule over the app's
 * own subject and accent colours. Results that pass through a power or a division are mostly
 * compared within a tolerance, the others exactly.
 */
#include "ui/theme/color_functions.h"

#include <gtest/gtest.h>

#include "model/subject_color.h"
#include "stores/accent_id.h"
#include "ui/theme/theme.h"

namespace quorvel {
namespace {

// Repeats the colour that readableForeground returns, so a change there has to be made here as
// well.
const Color nearBlack = Color::hex(0x0A0A0F);

TEST(ColorFunctionsTest, RelativeLuminanceOfTheExtremesAndAMidGrey) {
  EXPECT_DOUBLE_EQ(relativeLuminance(Color::white()), 1.0);
  EXPECT_DOUBLE_EQ(relativeLuminance(Color::black()), 0.0);
  // 0x80 is above the 0.03928 threshold: ((0.502 + 0.055) / 1.055) ^ 2.4.
  EXPECT_NEAR(relativeLuminance(Color::hex(0x808080)), 0.2158605, 1e-6);
  // 0x0A is below it: linear.
  EXPECT_NEAR(relativeLuminance(Color::rgb(0, 0.03, 0)), 0.7152 * 0.03 / 12.92, 1e-12);
}

TEST(ColorFunctionsTest, ReadableForegroundFollowsTheContrastRule) {
  struct Case {
    std::uint32_t background;
    Color expected;
  };
  // The notes give the contrast with near-black first and with white second. The greys 0x777777
  // and 0x808080 lie on either side of the switch.
  const Case cases[] = {
      {0xFFFFFF, nearBlack},       // 19.8 against dark
      {0x000000, Color::white()},  // 0.943 against 21
      {0x0072B2, Color::white()},  // 3.82 against 5.19
      {0x777777, Color::white()},  // 4.42 against 4.48
      {0x808080, nearBlack},       // 5.02 reaches 4.5
  };
  for (const Case& testCase : cases)
    EXPECT_EQ(readableForeground(Color::hex(testCase.background)), testCase.expected)
        << std::hex << testCase.background;
}

// Guards the palettes rather than the function: a default colour dark enough to need white text
// fails here, named by its raw value.
TEST(ColorFunctionsTest, EveryDefaultSubjectColourAndAccentTakesNearBlackText) {
  for (SubjectColor subject : allSubjectColors)
    EXPECT_EQ(readableForeground(color(subject)), nearBlack) << rawValue(subject);
  for (AccentID accent :
       {AccentID::coral, AccentID::sky, AccentID::sage, AccentID::amber, AccentID::rose, AccentID::slate})
    EXPECT_EQ(readableForeground(standardAccentColor(accent)), nearBlack) << rawValue(accent);
}

TEST(ColorFunctionsTest, HueSaturationBrightnessAsThePlatformDerivesThem) {
  EXPECT_EQ(hueSaturationBrightness(Color::hex(0xFF0000)), (HueSaturationBrightness{0, 1, 1}));
  // The opacity of 0.3 must leave no trace. The comparison is exact, so the brightness has to be
  // the very quotient 128 / 255.
  EXPECT_EQ(hueSaturationBrightness(Color::hex(0x808080).opacity(0.3)), (HueSaturationBrightness{0, 0, 128 / 255.0}));
  EXPECT_EQ(hueSaturationBrightness(Color::black()), (HueSaturationBrightness{0, 0, 0}));
  const HueSaturationBrightness blue = hueSaturationBrightness(Color::hex(0x0000FF));
  // Blue is the maximum, so the hue is (4 + 0) / 6.
  EXPECT_NEAR(blue.hue, 2.0 / 3, 1e-12);
  // A hue past red into magenta wraps to just under 1, and the function inverts Color::hsb.
  const HueSaturationBrightness magenta = hueSaturationBrightness(Color::hsb(0.9, 0.5, 0.8));
  EXPECT_NEAR(magenta.hue, 0.9, 1e-9);
  EXPECT_NEAR(magenta.saturation, 0.5, 1e-9);
  EXPECT_NEAR(magenta.brightness, 0.8, 1e-9);
}

}  // namespace
}  // namespace quorvel
