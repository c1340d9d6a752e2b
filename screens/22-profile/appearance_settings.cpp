/*
 * Each control reads its value from the theme or the profile store when the view is built and
 * writes changes straight back, so no draft is held here. The colour scheme goes to the theme; the
 * accent goes to the profile, either as a preset or as a custom colour. A custom colour takes
 * precedence over the preset, which is why picking a swatch clears it. Both stores are captured by
 * reference in the controls and must outlive them.
 */
#include "screens/22-profile/appearance_settings.h"

#include <array>
#include <cctype>

#include "model/hex_color.h"
#include "ui/kit/button_styles.h"
#include "ui/kit/color_theme_picker.h"
#include "ui/kit/quor_segmented.h"
#include "ui/kit/row_divider.h"

namespace quorvel {

namespace {

using namespace views;

// This order is also the order of the swatches on screen.
constexpr std::array<AccentID, 5> swatchAccents = {AccentID::coral, AccentID::sky, AccentID::sage, AccentID::amber,
                                                   AccentID::rose};

// The raw value with its first letter capitalised: "system" reads "System".
std::string titled(std::string_view raw) {
  std::string text(raw);
  // toupper is undefined for negative values other than EOF, which a plain char can hold, hence
  // the cast to unsigned char. The check for empty text protects the access to the first
  // character.
  if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  return text;
}

// Built once on first use and shared by the swatches and the colour well, so both kinds of accent
// change run with the same timing.
const Animation& accentAnimation() {
  static const Animation animation = Animation::easeInOut(0.25);
  return animation;
}

View withMargins(View row) { return row.padding(EdgeInsets{14, 16, 14, 16}); }

View schemeControl(Theme& theme) {
  std::vector<std::pair<ThemePref, std::string>> options;
  // The segments follow allThemePrefs, so a preference added there gets its segment without a
  // change here.
  for (const ThemePref pref : allThemePrefs) options.emplace_back(pref, titled(rawValue(pref)));
  Binding<ThemePref> selection([&theme] { return theme.pref(); }, [&theme](ThemePref pref) { theme.setPref(pref); });
  return QuorSegmented<ThemePref>("Color scheme", std::move(options), std::move(selection), ControlSize::large);
}

View swatch(ProfileStore& profile, AccentID accent) {
  const Color colour = standardAccentColor(accent);
  const Profile& current = profile.profile();
  // With a custom colour set, no swatch is marked, even though `accent` still holds the last
  // preset.
  const bool selected = !current.customAccent && current.accent == accent;
  Views layers{Circle().fill(colour).frame({.width = 36, .height = 36})};
  if (selected) {
    layers.push_back(views::Image("checkmark")
                         .font(Font::system(15, FontWeight::heavy))
                         .foregroundStyle(Theme::accentForegroundColor()));
    // The 44-wide ring around the 36-wide disc leaves 4 on each side. The button's frame is 44
    // wide in either case, so selecting a swatch does not shift the row.
    layers.push_back(Circle().strokeBorder(colour, StrokeStyle{.width = 2}).frame({.width = 44, .height = 44}));
  }
  View button = buttonStyle(Button(ZStack(std::move(layers)).frame({.width = 44, .height = 44}),
                                   [&profile, accent] {
                                     withAnimation(accentAnimation(), [&] {
                                       // Read afresh at tap time, not taken from `current`, so
                                       // profile changes made since the view was built are not
                                       // overwritten.
                                       Profile edited = profile.profile();
                                       edited.accent = accent;
                                       edited.customAccent.reset();
                                       profile.setProfile(std::move(edited));
                                     });
                                   }),
                            PressStyle{});
  button.accessibilityLabel(titled(rawValue(accent)));
  if (selected) button.accessibilitySelected();
  return button;
}

View customColorControl(ProfileStore& profile, Theme& theme, ColorScheme scheme) {
  // The well needs one concrete colour, so the accent is resolved for the given scheme. The
  // binding's getter returns this captured value, and a later accent shows once the control is
  // rebuilt.
  const Color shown = theme.accentColor().resolved({.scheme = scheme});
  Binding<Color> picked([shown] { return shown; },
                        [&profile](Color colour) {
                          withAnimation(accentAnimation(), [&] {
                            Profile edited = profile.profile();
                            // Only the custom colour is written; the preset in `accent` stays
                            // beneath it until a swatch is tapped.
                            edited.customAccent = hexString(colour);
                            profile.setProfile(std::move(edited));
                          });
                        });
  View well = ColorPicker("More colors", std::move(picked));
  well.accessibilityLabel("More colors").scaleEffect(1.3);
  View control = ZStack({std::move(well)}).frame({.width = 44, .height = 44});
  // The ring marks the custom colour as the active choice. It lies on top of the well, so hit
  // testing is switched off to let taps through to the picker.
  if (profile.profile().customAccent)
    control.overlay(Circle()
                        .strokeBorder(theme.accentColor(), StrokeStyle{.width = 2})
                        .frame({.width = 44, .height = 44})
                        .allowsHitTesting(false));
  return control;
}

View accentBlock(ProfileStore& profile, Theme& theme, ColorScheme scheme) {
  Views row;
  for (const AccentID accent : swatchAccents) {
    row.push_back(swatch(profile, accent));
    // A spacer follows each swatch, the last one included, because the colour well comes after it:
    // five swatches and the well are six controls with five equal gaps.
    row.push_back(Spacer());
  }
  row.push_back(customColorControl(profile, theme, scheme));
  const bool standard = theme.colorTheme() == ColorTheme::standard;
  const std::string note =
      standard ? std::string("Make it yours")
               : "The " + std::string(colorThemeName(theme.colorTheme())) +
                     " theme sets its own accent, chosen for contrast. Switch to Standard to pick yours.";
  View block = VStack(0, HorizontalAlignment::leading,
                      {Text("Accent color").font(Font::system(TextStyle::body)).fontWeight(FontWeight::medium),
                       HStack(0, VerticalAlignment::center, std::move(row)).padding(Edges::top, 12),
                       Text(note)
                           .font(Font::system(TextStyle::footnote))
                           .foregroundStyle(Theme::mutedColor())
                           .padding(Edges::top, 10)})
                   .frame({.maxWidth = infinity, .alignment = Alignment::leading()});
  // Under another colour theme the whole block, note included, is dimmed and ignores taps. The
  // accent stored in the profile is not touched, so it is still there after switching back to
  // Standard.
  block.opacity(standard ? 1 : 0.45).allowsHitTesting(standard);
  return block;
}

}  // namespace

Views AppearanceSettings(ProfileStore& profile, Theme& theme, ColorScheme scheme) {
  return {withMargins(schemeControl(theme)), RowDivider(16),
          withMargins(ColorThemePicker(theme, {GridColumn{.kind = GridColumn::Kind::adaptive, .minimum = 156}})),
          RowDivider(16), withMargins(accentBlock(profile, theme, scheme))};
}

}  // namespace quorvel
