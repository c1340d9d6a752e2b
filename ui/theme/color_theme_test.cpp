/*
 * Pins the themes' stored names, their palettes and the hex suggestions that are read back into
 * subject colours. Several tests loop over every theme or subject colour, so one added to those
 * lists is checked too. The rest hold single palette values and odd spellings of hex text.
 */
#include "ui/theme/color_theme.h"

#include <gtest/gtest.h>

#include <set>

namespace quorvel {
namespace {

TEST(ColorThemeTest, ReadsOnlyTheExactRawValues) {
  for (ColorTheme theme : allColorThemes) EXPECT_EQ(colorThemeFromRawValue(rawValue(theme)), theme);
  EXPECT_EQ(colorThemeFromRawValue("highContrast"), ColorTheme::highContrast);
  // Wrong letter case, empty text, an unknown name and a leading space: the match is exact, with
  // no trimming.
  for (const char* text : {"Standard", "redgreensafe", "", "ocean", " soft"})
    EXPECT_EQ(colorThemeFromRawValue(text), std::nullopt) << text;
}

TEST(ColorThemeTest, OnlyTheStandardThemeHasNoPaletteAndEveryPaletteTintsTheSidebarLikeItsControls) {
  EXPECT_EQ(palette(ColorTheme::standard), std::nullopt);
  for (ColorTheme theme : allColorThemes) {
    const std::optional<ThemePalette> themePalette = palette(theme);
    if (theme == ColorTheme::standard) continue;
    ASSERT_TRUE(themePalette) << rawValue(theme);
    EXPECT_EQ(themePalette->sidebarTint, themePalette->controlTint) << rawValue(theme);
    const bool safe = theme == ColorTheme::redGreenSafe || theme == ColorTheme::blueYellowSafe;
    // Suggestions must exist for exactly the two safe themes; the reverse look-up reads both maps
    // without checking for them.
    EXPECT_EQ(themePalette->suggestedSubjects.has_value(), safe) << rawValue(theme);
  }
}

TEST(ColorThemeTest, PaletteValuesThatAreEasyToGetWrong) {
  const ThemePalette highContrast = *palette(ColorTheme::highContrast);
  EXPECT_EQ(highContrast.accent.color(ColorScheme::dark), Color::hex(0xFFD60A));
  EXPECT_EQ(highContrast.controlTint.color(ColorScheme::dark), Color::hex(0x946F00));
  // Black at 0.7, not opaque black.
  EXPECT_EQ(highContrast.border.color(ColorScheme::light), Color::hex(0x000000).opacity(0.7));
  // The description writes opacity as a byte: 0.7 of 255 is 178.5, shown as B3, which is 179.
  EXPECT_EQ(highContrast.border.dynamicColor().description(), "#000000B3/#FFFFFFB3");
  EXPECT_EQ(palette(ColorTheme::redGreenSafe)->muted, (ThemePalette::Pair{0x62626C, 0xAEAEAE}));
  EXPECT_EQ(palette(ColorTheme::monochrome)->muted, (ThemePalette::Pair{0x666670, 0xA3A3A3}));
  EXPECT_EQ(palette(ColorTheme::soft)->border.color(ColorScheme::dark), Color::hex(0xF5E9D0).opacity(0.12));
  EXPECT_EQ(palette(ColorTheme::blueYellowSafe)->friends.dynamicColor().description(), "#791A99/#CF95E3");
}

TEST(ColorThemeTest, APairResolvesLightForEverySchemeButDark) {
  // The two halves differ in every component, so a swapped pair cannot pass.
  const ThemePalette::Pair pair{0x112233, 0x445566};
  EXPECT_EQ(pair.color(ColorScheme::light), Color::hex(0x112233));
  EXPECT_EQ(pair.color(ColorScheme::dark), Color::hex(0x445566));
  // Empty traits name no scheme and resolve to the light half.
  EXPECT_EQ(pair.dynamicColor().resolved({}), Color::hex(0x112233));
  EXPECT_EQ(pair.dynamicColor().resolved({ColorScheme::dark}), Color::hex(0x445566));
}

TEST(ColorThemeTest, TheTwoSharedPalettesAreBuiltOnce) {
  // Equal addresses show that both calls return one object; suggestedHex keeps a pointer to it
  // while it looks up a colour.
  EXPECT_EQ(&ThemePalette::redGreenSafe(), &ThemePalette::redGreenSafe());
  EXPECT_EQ(&ThemePalette::blueYellowSafe(), &ThemePalette::blueYellowSafe());
}

TEST(ColorThemeTest, SuggestedHexOnlyUnderTheColourVisionSafeThemes) {
  for (ColorTheme theme : {ColorTheme::standard, ColorTheme::monochrome, ColorTheme::highContrast, ColorTheme::soft})
    for (SubjectColor subject : allSubjectColors) EXPECT_EQ(suggestedHex(theme, subject), std::nullopt);
  EXPECT_EQ(suggestedHex(ColorTheme::redGreenSafe, SubjectColor::sage), "#009E73");
  EXPECT_EQ(suggestedHex(ColorTheme::redGreenSafe, SubjectColor::slate), "#0072B2");
  EXPECT_EQ(suggestedHex(ColorTheme::blueYellowSafe, SubjectColor::coral), "#E53935");
}

// A value found in both palettes, or twice in one, would let the reverse look-up return the wrong
// subject colour, since it stops at the first match.
TEST(ColorThemeTest, TheSafeMapsShareNoValueAndEachSuggestionReadsBack) {
  std::set<std::string> seen;
  for (ColorTheme theme : {ColorTheme::redGreenSafe, ColorTheme::blueYellowSafe})
    for (SubjectColor subject : allSubjectColors) {
      // Dereferenced without a check, so each safe palette has to suggest a colour for every
      // subject colour.
      const std::string hex = *suggestedHex(theme, subject);
      // `seen` spans both themes, and insert reports false for a repeat, so clashes between the
      // palettes show up as well.
      EXPECT_TRUE(seen.insert(hex).second) << hex;
      EXPECT_EQ(subjectColorForSafeHex(hex), subject) << hex;
    }
}

TEST(ColorThemeTest, ReverseLookUpIgnoresCaseAndEveryNumberSignButNothingElse) {
  struct Case {
    const char* text;
    std::optional<SubjectColor> expected;
  };
  // "#E53935" is only in the second palette, so the search must go past the first. The last three
  // rows fail for a leading space, a missing digit and a colour neither palette suggests.
  const Case cases[] = {
      {"#d55e00", SubjectColor::coral}, {"D55E00", SubjectColor::coral},  {"##D55E00", SubjectColor::coral},
      {"D5#5E00", SubjectColor::coral}, {"#E53935", SubjectColor::coral}, {"#0072b2", SubjectColor::slate},
      {" #D55E00", std::nullopt},       {"#D55E0", std::nullopt},         {"#FF6B4A", std::nullopt},
  };
  for (const Case& testCase : cases)
    EXPECT_EQ(subjectColorForSafeHex(testCase.text), testCase.expected) << testCase.text;
}

}  // namespace
}  // namespace quorvel
