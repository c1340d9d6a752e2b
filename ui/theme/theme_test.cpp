/*
 * Checks the theme through its effects: the text left in the shared defaults, the number of widget
 * reload requests, the notifications sent to observers, and the rendered markup. Tests of stored
 * values and accents make their own Theme, while tests of the static role getters must change the
 * shared one, which the fixture resets before and after each test. The watchers wrap a read, and
 * their count tells how often a value that read depends on really changed.
 */
#include "ui/theme/theme.h"

#include <gtest/gtest.h>

#include "model/shared_storage.h"
#include "platform/container/testing/temporary_container.h"
#include "platform/observation/testing/notification_counter.h"
#include "platform/ui/testing/view_tester.h"
#include "platform/ui/view/views.h"
#include "platform/widgetkit/widget_center.h"

namespace quorvel {
namespace {

using namespace views;

class ThemeTest : public ::testing::Test {
protected:
  // The container member is built before this body runs, so what the reset writes lands in the
  // temporary container.
  ThemeTest() {
    resetShared();
    // The reset has just stored "system" through setPref; removing it leaves the defaults empty,
    // which the first-launch test relies on.
    sharedDefaults().remove(themePrefKey);
  }
  // This body runs before the container member is destroyed, so the last write still goes to the
  // temporary container.
  ~ThemeTest() override { resetShared(); }

  // The shared theme outlives the test's container: put it back to its first-launch state.
  static void resetShared() {
    Theme& shared = Theme::shared();
    // With syncing on, the next line changes the colour theme without storing it or asking for a
    // widget reload. It must be off again before the test starts, or setColorTheme would store
    // nothing.
    shared.setSyncing(true);
    shared.setColorTheme(ColorTheme::standard);
    shared.setSyncing(false);
    shared.setAccent(AccentID::coral);
    shared.setCustomHex(std::nullopt);
    shared.setPref(ThemePref::system);
  }
  static std::optional<std::string> stored(std::string_view key) { return sharedDefaults().string(key); }

  TemporaryContainer container;
};

// Leaves out the second trait, the standard-theme one, which the neutral preference test sets to
// true.
Color light(const DynamicColor& color) { return color.resolved({ColorScheme::light}); }
Color dark(const DynamicColor& color) { return color.resolved({ColorScheme::dark}); }

TEST_F(ThemeTest, FirstLaunchStartsFromTheDefaultsAndWritesNothing) {
  Theme theme;
  EXPECT_EQ(theme.pref(), ThemePref::system);
  EXPECT_EQ(theme.colorTheme(), ColorTheme::standard);
  EXPECT_EQ(theme.accent(), AccentID::coral);
  EXPECT_EQ(theme.customHex(), std::nullopt);
  EXPECT_FALSE(theme.syncing());
  // A single colour converts to a dynamic colour with the same value in both appearances.
  EXPECT_EQ(theme.accentColor(), DynamicColor(Color::hex(0xFF6B4A)));
  EXPECT_TRUE(sharedDefaults().keys().empty());
}

TEST_F(ThemeTest, ReadsStoredChoicesAndIgnoresUnknownOnesWithoutWritingBack) {
  sharedDefaults().setString(themePrefKey, "neutral");
  sharedDefaults().setString(colorThemeKey, "soft");
  // Made after the two texts are stored, because the constructor is where they are read.
  Theme stored;
  EXPECT_EQ(stored.pref(), ThemePref::neutral);
  EXPECT_EQ(stored.colorTheme(), ColorTheme::soft);

  // Differs from the valid "dark" by one capital letter, and the comparison is exact.
  sharedDefaults().setString(themePrefKey, "Dark");
  sharedDefaults().setString(colorThemeKey, "ocean");
  Theme unknown;
  EXPECT_EQ(unknown.pref(), ThemePref::system);
  EXPECT_EQ(unknown.colorTheme(), ColorTheme::standard);
  // The class name is needed because the local variable called stored hides the fixture's
  // function.
  EXPECT_EQ(ThemeTest::stored(themePrefKey), "Dark");
  EXPECT_EQ(ThemeTest::stored(colorThemeKey), "ocean");
}

TEST_F(ThemeTest, AssigningThePreferenceAlwaysWritesButNotifiesOnlyOnAChange) {
  Theme theme;
  NotificationCounter watcher([&] { (void)theme.pref(); });
  // The widget center is shared between tests, so its count is compared with a starting value and
  // not with zero.
  const std::uint64_t reloads = WidgetCenter::shared().reloadRequestCount();
  // Assigns the value already held: the count of 0 shows that nobody is notified, and the new text
  // in the defaults shows that it is written all the same.
  theme.setPref(ThemePref::system);
  EXPECT_EQ(watcher.count, 0);
  EXPECT_EQ(stored(themePrefKey), "system");
  theme.setPref(ThemePref::dark);
  EXPECT_EQ(watcher.count, 1);
  EXPECT_EQ(stored(themePrefKey), "dark");
  // The preference is stored without asking the widgets to reload, unlike the colour theme.
  EXPECT_EQ(WidgetCenter::shared().reloadRequestCount(), reloads);
}

TEST_F(ThemeTest, AssigningTheColourThemeWritesAndReloadsWidgetsUnlessSyncing) {
  Theme theme;
  NotificationCounter watcher([&] { (void)theme.colorTheme(); });
  const std::uint64_t reloads = WidgetCenter::shared().reloadRequestCount();
  theme.setColorTheme(ColorTheme::standard);
  EXPECT_EQ(watcher.count, 0);
  EXPECT_EQ(stored(colorThemeKey), "standard");
  EXPECT_EQ(WidgetCenter::shared().reloadRequestCount(), reloads + 1);

  theme.setSyncing(true);
  theme.setColorTheme(ColorTheme::monochrome);
  EXPECT_EQ(watcher.count, 1);
  // Memory now holds monochrome while the defaults keep the text from before syncing.
  EXPECT_EQ(stored(colorThemeKey), "standard");
  EXPECT_EQ(WidgetCenter::shared().reloadRequestCount(), reloads + 1);
}

TEST_F(ThemeTest, ReloadingFromTheSuiteTakesValidChoicesWithoutWritingTheColourThemeBack) {
  Theme theme;
  // The texts below are stored directly, not through the theme, so a higher count at the end could
  // come only from the reload writing back.
  const std::uint64_t reloads = WidgetCenter::shared().reloadRequestCount();
  sharedDefaults().setString(colorThemeKey, "soft");
  sharedDefaults().setString(themePrefKey, "dark");
  theme.reloadFromShared();
  EXPECT_EQ(theme.colorTheme(), ColorTheme::soft);
  EXPECT_EQ(theme.pref(), ThemePref::dark);
  EXPECT_FALSE(theme.syncing());
  EXPECT_EQ(WidgetCenter::shared().reloadRequestCount(), reloads);

  // An empty or unknown text leaves the current choice; it is no reset to the standard theme.
  sharedDefaults().setString(colorThemeKey, "");
  sharedDefaults().setString(themePrefKey, "Dark");
  // The theme holds soft and dark here, neither of them a default, so a fall back to the defaults
  // would show.
  theme.reloadFromShared();
  EXPECT_EQ(theme.colorTheme(), ColorTheme::soft);
  EXPECT_EQ(theme.pref(), ThemePref::dark);
  // The empty text is still there, so the reload did not replace it with the current theme.
  EXPECT_EQ(stored(colorThemeKey), "");
  sharedDefaults().remove(colorThemeKey);
  theme.reloadFromShared();
  EXPECT_EQ(theme.colorTheme(), ColorTheme::soft);
}

TEST_F(ThemeTest, ACustomAccentCountsOnlyUnderTheStandardThemeAndOnlyWhenItReads) {
  Theme theme;
  // Sky and not the initial coral, so the fallback below proves that the chosen accent is used.
  theme.setAccent(AccentID::sky);
  theme.setCustomHex("#12AB34");
  EXPECT_EQ(theme.accentColor(), DynamicColor(Color::hex(0x12AB34)));
  EXPECT_EQ(theme.controlTintColor(), theme.accentColor());
  // One digit short of a colour, so the accent is sky's 0x4EA1E6 again.
  theme.setCustomHex("#12AB3");
  EXPECT_EQ(theme.accentColor(), DynamicColor(Color::hex(0x4EA1E6)));
  theme.setCustomHex("blue");
  EXPECT_EQ(theme.accentColor(), DynamicColor(Color::hex(0x4EA1E6)));

  theme.setCustomHex("#12AB34");
  theme.setColorTheme(ColorTheme::soft);
  // The custom accent is still set and readable, yet soft's palette decides.
  EXPECT_EQ(light(theme.accentColor()), Color::hex(0xAD4E2B));
  EXPECT_EQ(dark(theme.accentColor()), Color::hex(0xE59B76));
}

TEST_F(ThemeTest, TintsFollowThePaletteUnderOtherThemes) {
  Theme theme;
  theme.setColorTheme(ColorTheme::monochrome);
  // The description gives the light value, then the dark one; the dark tint 0x6A6A72 is not the
  // dark accent 0xF5F5F5.
  EXPECT_EQ(theme.controlTintColor().description(), "#111111/#6A6A72");
  EXPECT_EQ(theme.sidebarTintColor().description(), "#111111/#6A6A72");
  EXPECT_EQ(theme.accentColor().description(), "#111111/#F5F5F5");
}

TEST_F(ThemeTest, StandardGettersGiveTheirLightAndDarkValues) {
  struct Case {
    const char* role;
    // The getters are static members, so a plain function pointer can hold them and no Theme
    // object is needed.
    DynamicColor (*getter)();
    const char* description;
  };
  const Case cases[] = {
      {"background", &Theme::backgroundColor, "#FBF9F7/#0B0B0B"},
      {"surface", &Theme::surfaceColor, "#FFFFFF/#171717"},
      {"elevated", &Theme::elevatedColor, "#F3F0EC/#242424"},
      {"foreground", &Theme::foregroundColor, "#14141A/#FAFAFA"},
      {"muted", &Theme::mutedColor, "#6E6E78/#A3A3A3"},
      {"border", &Theme::borderColor, "#0A0A0F14/#FFFFFF14"},
      {"accentForeground", &Theme::accentForegroundColor, "#0A0A0F/#0A0A0F"},
      {"online", &Theme::onlineColor, "#30C26A/#34D17A"},
      {"destructive", &Theme::destructiveColor, "#E5484D/#FF6369"},
      {"friends", &Theme::friendsColor, "#8B5CF6/#8B5CF6"},
  };
  for (const Case& testCase : cases) EXPECT_EQ(testCase.getter().description(), testCase.description) << testCase.role;
}

TEST_F(ThemeTest, NeutralPreferenceGreysThePageColoursExceptUnderTheStandardThemeTrait) {
  // Has to be the shared theme, since the static getters read no other.
  Theme::shared().setPref(ThemePref::neutral);
  // One colour object is resolved four times below: it carries both pairs, and the traits pick one
  // at resolution.
  const DynamicColor background = Theme::backgroundColor();
  EXPECT_EQ(background.resolved({ColorScheme::light}), Color::hex(0xF2F2F7));
  EXPECT_EQ(background.resolved({ColorScheme::dark}), Color::hex(0x1C1C1E));
  EXPECT_EQ(background.resolved({ColorScheme::light, true}), Color::hex(0xFBF9F7));
  EXPECT_EQ(background.resolved({ColorScheme::dark, true}), Color::hex(0x0B0B0B));
  EXPECT_EQ(dark(Theme::surfaceColor()), Color::hex(0x2C2C2E));
  EXPECT_EQ(light(Theme::elevatedColor()), Color::hex(0xEFEFF4));
  // Foreground has no neutral pair, so it keeps its standard values.
  EXPECT_EQ(Theme::foregroundColor().description(), "#14141A/#FAFAFA");
}

TEST_F(ThemeTest, GettersFollowTheSharedColourThemeAndObserveIt) {
  // The getter reads the shared colour theme on its way to a palette, and that read is what makes
  // the watcher fire.
  NotificationCounter watcher([] { (void)Theme::mutedColor(); });
  Theme::shared().setColorTheme(ColorTheme::redGreenSafe);
  EXPECT_EQ(watcher.count, 1);
  EXPECT_EQ(Theme::mutedColor().description(), "#62626C/#AEAEAE");
  EXPECT_EQ(Theme::currentPalette(), ThemePalette::redGreenSafe());
  Theme::shared().setPref(ThemePref::neutral);
  // A palette is active, so the neutral preference is not consulted; otherwise the light value
  // would be 0xF2F2F7.
  EXPECT_EQ(Theme::backgroundColor().description(), "#FBF9F7/#0B0B0B");
}

TEST_F(ThemeTest, TheProfileStorePushesTheAccentIntoTheTheme) {
  Theme theme;
  AccentTheme& target = theme;
  NotificationCounter watcher([&] { (void)theme.customHex(); });
  target.setAccent(AccentID::rose);
  target.setCustomHex("#123456");
  target.setCustomHex("#123456");
  EXPECT_EQ(theme.accent(), AccentID::rose);
  // The second assignment of the same text is no change, and the accent is not part of the watched
  // read, so one notification remains.
  EXPECT_EQ(watcher.count, 1);
}

TEST_F(ThemeTest, MutedTextRendersInTheSchemeOfItsNode) {
  // Both texts get the same dynamic colour; the inner stack forces dark, so any difference comes
  // from where each is drawn.
  auto page = [](ViewContext&) {
    return VStack({
        Text("page").foregroundStyle(Theme::mutedColor()),
        VStack({Text("preview").foregroundStyle(Theme::mutedColor())}).preferredColorScheme(ColorScheme::dark),
    });
  };
  ViewTester lightPage(page);
  // 0x6E6E78 is 110, 110, 120 in decimal, and the dark value 0xA3A3A3 is 163 three times.
  EXPECT_NE(lightPage.page().app.find(R"(color:rgb(110,110,120);">page)"), std::string::npos) << lightPage.page().app;
  EXPECT_NE(lightPage.page().app.find(R"(color:rgb(163,163,163);">preview)"), std::string::npos)
      << lightPage.page().app;

  // On a dark device the outer text, which forces no scheme, must switch to the dark value.
  Environment darkDevice;
  darkDevice.colorScheme = ColorScheme::dark;
  ViewTester darkPage(page, darkDevice);
  EXPECT_NE(darkPage.page().app.find(R"(color:rgb(163,163,163);">page)"), std::string::npos) << darkPage.page().app;
}

}  // namespace
}  // namespace quorvel
