/*
 * Builds the colour theme picker: a heading, a grid of tappable cards and the description of the
 * theme in use. At each render `ColorThemePicker` reads the appearance from its environment and
 * calls `card` for each theme; a tap on a card sets the theme, which the next render reads back to
 * move the check mark, outline and description. Selection is read from and written to the `Theme`
 * passed in, while the accent on the cards comes from the shared one. A preview resolves its
 * colours itself in `look`, so different themes can stand side by side.
 */
#include "ui/kit/color_theme_picker.h"

#include <cmath>

#include "model/hex_color.h"
#include "platform/ui/view/view_context.h"
#include "ui/kit/button_styles.h"

namespace quorvel {

using namespace views;

// The returned views point at string literals, so they stay valid for the whole run. With no
// `default`, a compiler can warn when a new theme lacks a case; the return after the switch serves
// a value outside the enumerators.
std::string_view colorThemeName(ColorTheme theme) {
  switch (theme) {
    case ColorTheme::standard: return "Standard";
    case ColorTheme::monochrome: return "Monochrome";
    case ColorTheme::highContrast: return "High contrast";
    case ColorTheme::soft: return "Soft";
    case ColorTheme::redGreenSafe: return "Red\u2013green safe";
    case ColorTheme::blueYellowSafe: return "Blue\u2013yellow safe";
  }
  return "Standard";
}

std::string_view colorThemeDescription(ColorTheme theme) {
  switch (theme) {
    case ColorTheme::standard: return "The Quorvel look, with the accent color you choose.";
    case ColorTheme::monochrome:
      return "A black accent in light mode and a white one in dark. Classes and statuses keep their usual colors.";
    case ColorTheme::highContrast:
      return "Pure black and white, strong outlines and text that passes the highest contrast level (7:1). For low vision.";
    case ColorTheme::soft:
      return "Warm, low-glare tones instead of stark white. Easier on sensitive eyes and for long reading.";
    case ColorTheme::redGreenSafe:
      return "For protanopia and deuteranopia. The accent and the statuses avoid red and green pairs, and new subjects start "
             "with colors that stay apart. Colors you already chose never change.";
    case ColorTheme::blueYellowSafe:
      return "For tritanopia. Reds, teals and magentas in the accent and statuses, and new subjects start with colors that "
             "stay apart. Colors you already chose never change.";
  }
  return "";
}

ThemePreview::Look ThemePreview::look() const {
  const bool dark = scheme == ColorScheme::dark;
  // Palette entries are resolved for this preview's own `scheme`, so the picture does not depend
  // on which theme is in use.
  if (const std::optional<ThemePalette> colors = palette(theme)) {
    return {.bg = colors->background.color(scheme),
            .fg = colors->foreground.color(scheme),
            .muted = colors->muted.color(scheme),
            .border = colors->border.color(scheme),
            .accent = colors->accent.color(scheme),
            .accentFg = colors->accentForeground.color(scheme),
            .online = colors->online.color(scheme),
            .destructive = colors->destructive.color(scheme),
            .friends = colors->friends.color(scheme)};
  }
  const Theme& shared = Theme::shared();
  std::optional<Color> custom;
  // A custom hex that does not parse leaves `custom` empty, so the chosen accent is used: with sky
  // chosen, `#12AB34` gives that colour and the five-digit `#12AB3` gives sky.
  if (const std::optional<std::string>& hex = shared.customHex()) custom = colorFromHex(*hex);
  const auto pick = [dark](std::uint32_t light, std::uint32_t darkValue) {
    return Color::hex(dark ? darkValue : light);
  };
  // The accent, its foreground and the friends colour are the same in both appearances; the others
  // switch, as the page does from 0xFBF9F7 to 0x0B0B0B in the dark.
  return {.bg = pick(0xFBF9F7, 0x0B0B0B),
          .fg = pick(0x14141A, 0xFAFAFA),
          .muted = pick(0x6E6E78, 0xA3A3A3),
          .border = dark ? Color::white().opacity(0.08) : Color::hex(0x0A0A0F).opacity(0.08),
          .accent = custom.value_or(standardAccentColor(shared.accent())),
          .accentFg = Color::hex(0x0A0A0F),
          .online = pick(0x30C26A, 0x34D17A),
          .destructive = pick(0xE5484D, 0xFF6369),
          .friends = Color::hex(0x8B5CF6)};
}

View ThemePreview::body() const {
  const Look colors = look();
  Views dots;
  // Round dots show the statuses; the square ones after the gap show the subjects.
  for (const Color& status : {colors.online, colors.destructive, colors.friends})
    dots.push_back(Circle().fill(status).frame({.width = 9, .height = 9}));
  dots.push_back(Spacer(4));
  for (SubjectColor subject : allSubjectColors) {
    const std::optional<std::string> suggested = suggestedHex(theme, subject);
    // A theme that suggests no colour for a subject, or one that does not parse, falls back to the
    // subject's usual colour.
    const std::optional<Color> swatch = suggested ? colorFromHex(*suggested) : std::nullopt;
    dots.push_back(RoundedRectangle(2.5).fill(swatch.value_or(color(subject))).frame({.width = 9, .height = 9}));
  }
  // Only a picture of a button: plain text on a capsule, so the whole card stays one tap target.
  View open = Text("Open")
                  .font(Font::system(10, FontWeight::bold))
                  .foregroundStyle(colors.accentFg)
                  .padding(Edges::horizontal, 9)
                  .frame({.height = 20})
                  .background(colors.accent, Shape::capsule());
  // The background and the outline share radius 11 and have to change together. The picture is
  // hidden from accessibility, so a screen reader gets the name and hint set in `card` and not
  // "Aa" or "Open".
  return VStack(7, HorizontalAlignment::leading,
                {
                    HStack(std::nan(""), VerticalAlignment::top, {
                        VStack(1, HorizontalAlignment::leading, {
                            Text("Aa").font(Font::system(19, FontWeight::bold)).foregroundStyle(colors.fg),
                            Text("Next class").font(Font::system(10)).foregroundStyle(colors.muted),
                        }),
                        Spacer(4),
                        std::move(open),
                    }),
                    HStack(5, VerticalAlignment::center, std::move(dots)),
                })
      .padding(10)
      .frame({.maxWidth = infinity, .alignment = Alignment::leading()})
      .background(colors.bg, Shape::roundedRectangle(11))
      .overlay(RoundedRectangle(11).strokeBorder(colors.border, StrokeStyle{.width = 1}))
      .accessibilityHidden();
}

namespace {

View card(Theme& theme, ColorTheme cardTheme, ColorScheme scheme) {
  const bool selected = theme.colorTheme() == cardTheme;
  Views nameRow{
      Text(std::string(colorThemeName(cardTheme)))
          .font(Font::system(TextStyle::subheadline).weight(FontWeight::semibold))
          .foregroundStyle(Theme::foregroundColor()),
      Spacer(),
  };
  if (selected) nameRow.push_back(views::Image("checkmark.circle.fill").foregroundStyle(Theme::shared().accentColor()));
  // The outline goes from 1 to 2 in an overlay drawn inside the edge, so selecting a card does not
  // shift its neighbours.
  View content =
      VStack(8, HorizontalAlignment::leading,
             {
                 ThemePreview{cardTheme, scheme}.body(),
                 HStack(6, VerticalAlignment::center, std::move(nameRow)),
             })
          .padding(10)
          .background(Theme::surfaceColor(), Shape::roundedRectangle(16))
          .overlay(RoundedRectangle(16).strokeBorder(selected ? Theme::shared().accentColor() : Theme::borderColor(),
                                                     StrokeStyle{.width = selected ? 2.0 : 1.0}));
  // The action keeps a reference to `theme`, which must outlive the button, and its own copy of
  // `cardTheme`. Setting the theme inside `withAnimation` eases the change over 0.25 s.
  View button = buttonStyle(Button(std::move(content),
                                   [&theme, cardTheme] {
                                     // Tapping the selected card stores it again and reloads the widgets, with no
                                     // visible change.
                                     withAnimation(Animation::easeInOut(0.25),
                                                   [&theme, cardTheme] { theme.setColorTheme(cardTheme); });
                                   }),
                            PressStyle{});
  button.accessibilityLabel(std::string(colorThemeName(cardTheme)))
      .accessibilityHint(std::string(colorThemeDescription(cardTheme)));
  // Set on the selected card alone; elsewhere the property stays unset rather than false.
  if (selected) button.accessibilitySelected();
  return button;
}

}  // namespace

View ColorThemePicker(Theme& theme, std::vector<GridColumn> columns) {
  // This function runs again at later renders, so it owns `columns` and hands them to the grid
  // without moving them away. `theme` is held by reference and must outlive the view.
  return Component([&theme, columns = std::move(columns)](ViewContext& context) {
    const ColorScheme scheme = context.environment().colorScheme;
    Views cards;
    for (ColorTheme cardTheme : allColorThemes) cards.push_back(card(theme, cardTheme, scheme));
    return VStack(12, HorizontalAlignment::leading, {
        Text("Color theme").font(Font::system(TextStyle::body).weight(FontWeight::medium)),
        LazyVGrid(columns, std::move(cards), 10),
        Text(std::string(colorThemeDescription(theme.colorTheme())))
            .font(Font::system(TextStyle::footnote))
            .foregroundStyle(Theme::mutedColor()),
    });
  });
}

}  // namespace quorvel
