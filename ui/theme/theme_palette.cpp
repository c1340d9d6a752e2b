/*
 * Holds the five fixed palettes and turns a role's numbers into colours. Pair and Line each answer
 * in two ways, with a plain colour for a known scheme or with a dynamic colour that carries both
 * values; Line also applies an opacity. Three palettes are built anew on each call and returned by
 * value, while the two that carry a subject map are static objects returned by reference. The
 * initialisers name their fields, which C++ requires to follow the order of declaration in the
 * struct.
 */
#include "ui/theme/theme_palette.h"

namespace quorvel {

Color ThemePalette::Pair::color(ColorScheme scheme) const {
  return Color::hex(scheme == ColorScheme::dark ? dark : light);
}

DynamicColor ThemePalette::Pair::dynamicColor() const { return {Color::hex(light), Color::hex(dark)}; }

Color ThemePalette::Line::color(ColorScheme scheme) const {
  // Each appearance has its own opacity, so colour and opacity must be picked together: soft uses
  // 0.16 in light and 0.12 in dark.
  return scheme == ColorScheme::dark ? Color::hex(dark).opacity(darkAlpha) : Color::hex(light).opacity(lightAlpha);
}

// Goes through color() for both halves, so the opacity is applied in one place and the two methods
// cannot disagree.
DynamicColor ThemePalette::Line::dynamicColor() const { return {color(ColorScheme::light), color(ColorScheme::dark)}; }

// Background, surface, elevated and foreground repeat the standard theme's values in theme.cpp, so
// a change to the page colours there has to be made here as well. Muted is darker in light,
// 0x666670 against 0x6E6E78, and the border is stronger, 0.14 against 0.08.
ThemePalette ThemePalette::monochrome() {
  return {
      .background = {0xFBF9F7, 0x0B0B0B},
      .surface = {0xFFFFFF, 0x171717},
      .elevated = {0xF3F0EC, 0x242424},
      .foreground = {0x14141A, 0xFAFAFA},
      .muted = {0x666670, 0xA3A3A3},
      .border = {0x0A0A0F, 0.14, 0xFFFFFF, 0.14},
      .accent = {0x111111, 0xF5F5F5},
      .accentForeground = {0xFFFFFF, 0x0A0A0F},
      .controlTint = {0x111111, 0x6A6A72},
      .sidebarTint = {0x111111, 0x6A6A72},
      .online = {0x1B7F46, 0x34D17A},
      .destructive = {0xC62828, 0xFF6369},
      .friends = {0x6D3CD0, 0xA78BFA},
      .suggestedSubjects = std::nullopt,
  };
}

// In light, background and surface are both pure white, so a surface stands out from the page by
// its border, here at opacity 0.7. In dark, the tints use 0x946F00 and not the bright accent
// 0xFFD60A.
ThemePalette ThemePalette::highContrast() {
  return {
      .background = {0xFFFFFF, 0x000000},
      .surface = {0xFFFFFF, 0x0A0A0A},
      .elevated = {0xEFEFEF, 0x1A1A1A},
      .foreground = {0x000000, 0xFFFFFF},
      .muted = {0x3A3A3A, 0xD2D2D2},
      .border = {0x000000, 0.7, 0xFFFFFF, 0.7},
      .accent = {0x142BB8, 0xFFD60A},
      .accentForeground = {0xFFFFFF, 0x000000},
      .controlTint = {0x142BB8, 0x946F00},
      .sidebarTint = {0x142BB8, 0x946F00},
      .online = {0x156238, 0x54F686},
      .destructive = {0x9E1010, 0xFF7B80},
      .friends = {0x4C1D7C, 0xD4B2E9},
      .suggestedSubjects = std::nullopt,
  };
}

// The text colour on the accent flips with the appearance, as in the other palettes: near white on
// 0xAD4E2B in light, near black on 0xE59B76 in dark.
ThemePalette ThemePalette::soft() {
  return {
      .background = {0xF6F0E4, 0x181510},
      .surface = {0xFBF7EE, 0x211D16},
      .elevated = {0xEBE2D1, 0x2C261D},
      .foreground = {0x2B251D, 0xEBE4D4},
      .muted = {0x5E5548, 0xB5AB98},
      .border = {0x5B4B3A, 0.16, 0xF5E9D0, 0.12},
      .accent = {0xAD4E2B, 0xE59B76},
      .accentForeground = {0xFFF8EE, 0x1B120C},
      .controlTint = {0xAD4E2B, 0x9C4A2A},
      .sidebarTint = {0xAD4E2B, 0x9C4A2A},
      .online = {0x217A46, 0x7BD8A4},
      .destructive = {0xB3261E, 0xF2796E},
      .friends = {0x6629A4, 0xB9A5E8},
      .suggestedSubjects = std::nullopt,
  };
}

// The returned reference stays valid until the process ends, and the object is const, so a caller
// that needs a variant must copy it first. The subject colours are single values, with no separate
// dark one.
const ThemePalette& ThemePalette::redGreenSafe() {
  // A function-local static: initialised exactly once, also under concurrent first use.
  static const ThemePalette palette{
      .background = {0xFBF9F7, 0x0B0B0B},
      .surface = {0xFFFFFF, 0x171717},
      .elevated = {0xF3F0EC, 0x242424},
      .foreground = {0x14141A, 0xFAFAFA},
      .muted = {0x62626C, 0xAEAEAE},
      .border = {0x0A0A0F, 0.14, 0xFFFFFF, 0.14},
      .accent = {0x0C5FB8, 0x7FBEF3},
      .accentForeground = {0xFFFFFF, 0x0A0A0F},
      .controlTint = {0x0C5FB8, 0x1668C4},
      .sidebarTint = {0x0C5FB8, 0x1668C4},
      .online = {0x238064, 0x5EE0B8},
      .destructive = {0xB04A00, 0xF69F61},
      .friends = {0x841B75, 0xD55592},
      .suggestedSubjects = std::map<SubjectColor, std::uint32_t>{{SubjectColor::coral, 0xD55E00},
                                                                 {SubjectColor::amber, 0xF0E442},
                                                                 {SubjectColor::sage, 0x009E73},
                                                                 {SubjectColor::sky, 0x56B4E9},
                                                                 {SubjectColor::slate, 0x0072B2},
                                                                 {SubjectColor::rose, 0xCC79A7}},
  };
  return palette;
}

// Page colours, muted, border and accent foreground equal those of redGreenSafe. The accent,
// tints, online, destructive, friends and subject colours are its own.
const ThemePalette& ThemePalette::blueYellowSafe() {
  static const ThemePalette palette{
      .background = {0xFBF9F7, 0x0B0B0B},
      .surface = {0xFFFFFF, 0x171717},
      .elevated = {0xF3F0EC, 0x242424},
      .foreground = {0x14141A, 0xFAFAFA},
      .muted = {0x62626C, 0xAEAEAE},
      .border = {0x0A0A0F, 0.14, 0xFFFFFF, 0.14},
      .accent = {0xA8123C, 0xEC3D69},
      .accentForeground = {0xFFFFFF, 0x0A0A0F},
      .controlTint = {0xA8123C, 0xC4224C},
      .sidebarTint = {0xA8123C, 0xC4224C},
      .online = {0x127587, 0x7ADCE3},
      .destructive = {0xD72B0C, 0xE5866E},
      .friends = {0x791A99, 0xCF95E3},
      .suggestedSubjects = std::map<SubjectColor, std::uint32_t>{{SubjectColor::coral, 0xE53935},
                                                                 {SubjectColor::amber, 0xF57C00},
                                                                 {SubjectColor::sage, 0x2E7D32},
                                                                 {SubjectColor::sky, 0x26C6DA},
                                                                 {SubjectColor::slate, 0x6D4C41},
                                                                 {SubjectColor::rose, 0xAD1457}},
  };
  return palette;
}

}  // namespace quorvel
