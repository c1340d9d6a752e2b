/*
 * Checks the picker at two levels: the colours a `ThemePreview` resolves in `look`, and the node
 * tree that `ViewTester` renders. The tests change `Theme::shared()`, the same object the picker
 * and the standard preview read, so a setting has to be made before the render or lookup that
 * should see it. Cards are found by their theme's name, which is their accessibility label.
 */
#include "ui/kit/color_theme_picker.h"

#include <gtest/gtest.h>

#include "model/shared_storage.h"
#include "ui/kit/button_styles.h"
#include "ui/kit/testing/kit_test_support.h"

namespace quorvel {
namespace {

class ColorThemePickerTest : public KitTest {
protected:
  static ViewTester picker(ColorScheme scheme = ColorScheme::light) {
    Environment environment;
    environment.colorScheme = scheme;
    return ViewTester(
        [](ViewContext&) { return ColorThemePicker(Theme::shared(), {GridColumn{GridColumn::Kind::adaptive, 156}}); },
        environment);
  }
  // The tests call this again after a tap, so that their checks read the newly rendered tree.
  static const ResolvedNode& card(ViewTester& tester, ColorTheme theme) {
    return tester.find(ViewTester::label(std::string(colorThemeName(theme))));
  }
  // The mark is looked for in the card's whole subtree by its symbol name, which has to match the
  // one the picker's cards use.
  static bool checked(const ResolvedNode& card) {
    return !resolvedNodes(card, [](const Node& node) {
              return node.kind == NodeKind::symbol && node.text == "checkmark.circle.fill";
            }).empty();
  }
};

TEST_F(ColorThemePickerTest, OnlyTheThemeInUseIsCheckedOutlinedAndDescribed) {
  Theme::shared().setColorTheme(ColorTheme::soft);
  ViewTester tester = picker();
  for (ColorTheme theme : allColorThemes) {
    const ResolvedNode& shown = card(tester, theme);
    const bool selected = theme == ColorTheme::soft;
    EXPECT_EQ(checked(shown), selected) << colorThemeName(theme);
    // An unselected card must leave the property unset; `false` would not equal `nullopt`.
    EXPECT_EQ(shown.node->style.rare().accessibilitySelected, selected ? std::optional<bool>(true) : std::nullopt);
    EXPECT_EQ(shown.node->style.rare().accessibilityHint, colorThemeDescription(theme));
    // Radius 16 picks out the card's own outline; the preview inside has one too, of radius 11.
    const auto outlines = resolvedNodes(shown, [](const Node& node) {
      const auto* shape = node.payloadAs<ShapePayload>();
      return shape && shape->strokeFill && shape->shape == Shape::roundedRectangle(16);
    });
    // This has to end the test on failure, because `front()` on an empty list is undefined.
    ASSERT_EQ(outlines.size(), 1u);
    const ShapePayload& outline = *outlines.front()->node->payloadAs<ShapePayload>();
    EXPECT_EQ(outline.stroke.width, selected ? 2 : 1) << colorThemeName(theme);
    EXPECT_EQ(*outline.strokeFill, Fill(selected ? Theme::shared().accentColor() : Theme::borderColor()));
  }
  EXPECT_TRUE(tester.shows(std::string(colorThemeDescription(ColorTheme::soft))));
  EXPECT_EQ(colorThemeName(ColorTheme::redGreenSafe), "Red\u2013green safe");
}

TEST_F(ColorThemePickerTest, TappingACardStoresItsThemeAndTheDescriptionFollows) {
  ViewTester tester = picker();
  tester.tap(ViewTester::label("High contrast"));
  EXPECT_EQ(Theme::shared().colorTheme(), ColorTheme::highContrast);
  // The stored value is the word `highContrast`, not the name on the card that was tapped.
  EXPECT_EQ(sharedDefaults().string(colorThemeKey), "highContrast");
  EXPECT_TRUE(checked(card(tester, ColorTheme::highContrast)));
  EXPECT_FALSE(checked(card(tester, ColorTheme::standard)));
  EXPECT_TRUE(tester.shows(std::string(colorThemeDescription(ColorTheme::highContrast))));
  // The standard card still holds this text as its hint, so `shows` has to look at displayed text
  // alone.
  EXPECT_FALSE(tester.shows(std::string(colorThemeDescription(ColorTheme::standard))));
  EXPECT_EQ(card(tester, ColorTheme::highContrast).node->style.rare().pressFeedback, PressStyle::pressFeedback());
}

TEST_F(ColorThemePickerTest, PreviewsAreDrawnInTheAppearanceOfThePicker) {
  struct Case {
    ColorTheme theme;
    ColorScheme scheme;
    std::uint32_t bg;
    std::uint32_t fg;
    std::uint32_t accent;
  };
  // The standard row expects the coral accent, so it holds only while no other accent has been
  // chosen.
  const Case cases[] = {
      {ColorTheme::highContrast, ColorScheme::dark, 0x000000, 0xFFFFFF, 0xFFD60A},
      {ColorTheme::highContrast, ColorScheme::light, 0xFFFFFF, 0x000000, 0x142BB8},
      {ColorTheme::soft, ColorScheme::dark, 0x181510, 0xEBE4D4, 0xE59B76},
      {ColorTheme::standard, ColorScheme::dark, 0x0B0B0B, 0xFAFAFA, 0xFF6B4A},
  };
  for (const Case& testCase : cases) {
    const ThemePreview::Look look = ThemePreview{testCase.theme, testCase.scheme}.look();
    EXPECT_EQ(look.bg, Color::hex(testCase.bg)) << colorThemeName(testCase.theme);
    EXPECT_EQ(look.fg, Color::hex(testCase.fg)) << colorThemeName(testCase.theme);
    EXPECT_EQ(look.accent, Color::hex(testCase.accent)) << colorThemeName(testCase.theme);
  }
  // In a dark picker the high-contrast card's preview has the black page and the yellow button.
  ViewTester tester = picker(ColorScheme::dark);
  const ResolvedNode& highContrast = card(tester, ColorTheme::highContrast);
  // The preview's button is plain text, so it is found by its word, and its node's background is
  // the capsule's colour.
  const auto open =
      resolvedNodes(highContrast, [](const Node& node) { return node.kind == NodeKind::text && node.text == "Open"; });
  ASSERT_EQ(open.size(), 1u);
  ASSERT_TRUE(open.front()->node->style.background);
  EXPECT_EQ(*open.front()->node->style.background, Fill(Color::hex(0xFFD60A)));
  ASSERT_TRUE(open.front()->node->style.foreground);
  EXPECT_EQ(*open.front()->node->style.foreground, Fill(Color::hex(0x000000)));
}

TEST_F(ColorThemePickerTest, TheStandardPreviewTakesTheUsersAccentAndNeverTheNeutralVariant) {
  Theme::shared().setAccent(AccentID::sky);
  EXPECT_EQ(ThemePreview({ColorTheme::standard, ColorScheme::light}).look().accent, Color::hex(0x4EA1E6));
  Theme::shared().setCustomHex("#12AB34");
  EXPECT_EQ(ThemePreview({ColorTheme::standard, ColorScheme::dark}).look().accent, Color::hex(0x12AB34));
  // One digit short, so it does not parse and the accent falls back to the sky set above, not to
  // the standard coral.
  Theme::shared().setCustomHex("#12AB3");
  EXPECT_EQ(ThemePreview({ColorTheme::standard, ColorScheme::dark}).look().accent, Color::hex(0x4EA1E6));
  Theme::shared().setPref(ThemePref::neutral);
  const ThemePreview::Look neutral = ThemePreview({ColorTheme::standard, ColorScheme::light}).look();
  // The look holds resolved colours, so putting the preference back here does not affect the
  // checks below.
  Theme::shared().setPref(ThemePref::system);
  EXPECT_EQ(neutral.bg, Color::hex(0xFBF9F7));
  EXPECT_EQ(neutral.border, Color::hex(0x0A0A0F).opacity(0.08));
  EXPECT_EQ(neutral.accentFg, Color::hex(0x0A0A0F));
}

TEST_F(ColorThemePickerTest, OnlyTheColourVisionSafeThemesShowSuggestedSwatches) {
  const auto swatches = [](ColorTheme theme) {
    ViewTester tester([theme](ViewContext&) { return ThemePreview{theme, ColorScheme::light}.body(); });
    std::vector<Fill> fills;
    // Radius 2.5 marks the subject swatches; the status dots are circles and the preview's outline
    // has radius 11.
    for (const ResolvedNode* square : resolvedNodes(tester, [](const Node& node) {
           const auto* shape = node.payloadAs<ShapePayload>();
           return shape && shape->shape == Shape::roundedRectangle(2.5);
         }))
      fills.push_back(*square->node->payloadAs<ShapePayload>()->fill);
    // The fills are copies, so they outlive the tester.
    return fills;
  };
  std::vector<Fill> redGreen;
  for (std::uint32_t hex : {0xD55E00u, 0xF0E442u, 0x009E73u, 0x56B4E9u, 0x0072B2u, 0xCC79A7u})
    redGreen.push_back(Color::hex(hex));
  // Comparing whole lists checks count and order too: six subjects, in the order of
  // `allSubjectColors`.
  EXPECT_EQ(swatches(ColorTheme::redGreenSafe), redGreen);
  std::vector<Fill> defaults;
  for (SubjectColor subject : allSubjectColors) defaults.push_back(color(subject));
  // Monochrome suggests no colours, so its swatches are the subjects' usual ones.
  EXPECT_EQ(swatches(ColorTheme::monochrome), defaults);
}

}  // namespace
}  // namespace quorvel
