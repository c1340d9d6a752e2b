#pragma once
// The kit's five button looks, so that no screen styles a button by hand, and the
// adaptive style that puts a button into the platform's glass buttons on system
// version 26 or later and its bordered buttons before. A style draws the button from
// its label (`makeBody`) and says how the button answers a press (`pressFeedback`);
// `buttonStyle` gives a button both. Colours are the theme's, read at every render.
//
//   View save = buttonStyle(Button("Save", [&] { save(); }), PrimaryButtonStyle{.minHeight = 48, .fullWidth = true});
//   View later = buttonStyle(Button("Not now", dismiss), TextButtonStyle{.color = Theme::mutedColor()});

#include "platform/ui/view/view.h"

namespace quorvel {

// Text on a filled accent capsule: the main action of a sheet, page or empty state.
// The caller states every field at every use.
// Inside a disabled button the label dims to 0.75 and the accent to 0.72, over the
// page colour rather than over whatever lies behind the button.
struct PrimaryButtonStyle {
  double minHeight = 0;
  bool fullWidth = false;
  View makeBody(View label) const;
  static PressFeedback pressFeedback();
};

// Text on an accent capsule set on accent-tinted glass (two accent capsules before
// system version 26), always full width; a disabled one is drawn at 0.45 as a whole.
struct GlassAccentButtonStyle {
  double minHeight = 0;
  View makeBody(View label) const;
  static PressFeedback pressFeedback();
};

// Text on a capsule of `fill` with a hairline border, always full width.
struct SecondaryButtonStyle {
  double minHeight = 0;
  DynamicColor fill = Color::clear();
  View makeBody(View label) const;
  static PressFeedback pressFeedback();
};

// Coloured text only, with a tap area at least 44 pt tall.
struct TextButtonStyle {
  DynamicColor color = Color::black();
  bool fullWidth = false;
  View makeBody(View label) const;
  static PressFeedback pressFeedback();
};

// The label unchanged, with press feedback only: whole cards and rows that are tappable.
struct PressStyle {
  View makeBody(View label) const;
  static PressFeedback pressFeedback();
};

// `button` is a button straight from `Button(...)`, before any other modifier.
View buttonStyle(View button, const PrimaryButtonStyle& style);
View buttonStyle(View button, const GlassAccentButtonStyle& style);
View buttonStyle(View button, const SecondaryButtonStyle& style);
View buttonStyle(View button, const TextButtonStyle& style);
View buttonStyle(View button, const PressStyle& style);

// Glass (prominent or not) on system version 26 or later, bordered (prominent or not)
// before, chosen at every render; tint, border shape and control size stay the
// caller's. The button's own modifiers (labels, help) go on it before this.
enum class ButtonProminence { prominent, standard };
View adaptiveButtonStyle(View button, ButtonProminence prominence);

}  // namespace quorvel
