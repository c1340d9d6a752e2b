/*
 * Gives buttons the kit's looks and press feedback. Each buttonStyle overload goes through one
 * template, which hands the view layer a function that builds the body from the label and sets the
 * style's feedback. Bodies that depend on the environment are wrapped in a Component, so that they
 * read the enabled state or system version when rendered. The adaptive style stands apart and
 * picks one of the view layer's named styles.
 */
#include "ui/kit/button_styles.h"

#include "platform/ui/view/view_context.h"
#include "platform/ui/view/views.h"
#include "ui/theme/theme.h"

namespace quorvel {

using namespace views;

namespace {

// The kit's presses all move with this spring, but for the text buttons, which change at once.
// Made once: working out a spring's settle time is a simulation, and every styled button of
// every render asks for it.
PressFeedback springPress(double opacity, double scale) {
  // A function-local static is built on the first call, and later calls copy it into their
  // feedback.
  static const Animation pressSpring = Animation::spring(0.18, 1.0);
  return {.opacity = opacity, .scale = scale, .animation = pressSpring};
}

Font semiboldBody() { return Font::system(TextStyle::body).weight(FontWeight::semibold); }

// Capsules stacked back to front, filling the view they are the background of.
View capsules(const std::vector<DynamicColor>& fills) {
  // Needs at least one fill, as front() on an empty vector is undefined. The first fill lies at
  // the back, and each later one covers those before it.
  View stacked = Capsule().fill(fills.front());
  for (std::size_t index = 1; index < fills.size(); ++index) stacked.overlay(Capsule().fill(fills[index]));
  return stacked;
}

// The style is captured by value because the view layer may build the body after the caller's
// style object is gone. The feedback comes from a static function, so it cannot vary with a
// style's fields.
template <class Style>
View styled(View button, const Style& style) {
  views::buttonStyle(button, [style](View label) { return style.makeBody(std::move(label)); });
  button.pressFeedback(Style::pressFeedback());
  return button;
}

}  // namespace

// A disabled button dims its text to 0.75 and its accent fill to 0.72 separately, and the capsule
// in the background colour behind them keeps its full strength. The faded accent therefore blends
// with that colour first, not directly with what lies behind the button.
View PrimaryButtonStyle::makeBody(View label) const {
  return Component([style = *this, label = std::move(label)](ViewContext& context) {
    const bool enabled = context.environment().isEnabled;
    // Works on a copy: the captured label is const here and must stay unstyled for the next
    // render.
    View body = label;
    body.font(semiboldBody())
        .foregroundStyle(Theme::accentForegroundColor().opacity(enabled ? 1 : 0.75))
        .frame({.maxWidth = style.fullWidth ? std::optional(infinity) : std::nullopt, .minHeight = style.minHeight});
    // Without full width the capsule is as wide as its label, so this keeps 20 points between the
    // text and each end.
    if (!style.fullWidth) body.padding(Edges::horizontal, 20);
    return body.background(
        capsules({Theme::backgroundColor(), Theme::shared().accentColor().opacity(enabled ? 1 : 0.72)}));
  });
}

View GlassAccentButtonStyle::makeBody(View label) const {
  return Component([style = *this, label = std::move(label)](ViewContext& context) {
    const Environment& environment = context.environment();
    const DynamicColor accent = Theme::shared().accentColor();
    const DynamicColor tint = accent.opacity(0.9);
    View body = label;
    body.font(semiboldBody())
        .foregroundStyle(Theme::accentForegroundColor())
        .frame({.maxWidth = infinity, .minHeight = style.minHeight});
    // From system version 26 on, a single accent capsule carries the glass effect. Before that, a
    // second, tinted capsule behind the accent takes its place.
    if (environment.systemVersion >= 26) {
      body.background(capsules({accent.opacity(0.78)}))
          .glassEffect({.tint = tint.resolved(environment.colorTraits()), .interactive = true}, Shape::capsule());
    } else {
      body.background(capsules({tint.opacity(0.9), accent.opacity(0.78)}));
    }
    // Fades the finished body as a whole, text and capsules together, unlike the primary style,
    // which dims its parts one by one.
    if (!environment.isEnabled) body.opacity(0.45);
    return body;
  });
}

// Reads nothing from the environment, so it needs no Component and sets no separate look for a
// disabled button.
View SecondaryButtonStyle::makeBody(View label) const {
  label.font(semiboldBody())
      .foregroundStyle(Theme::foregroundColor())
      .frame({.maxWidth = infinity, .minHeight = minHeight})
      .background(capsules({fill}))
      .overlay(Capsule().strokeBorder(Theme::borderColor(), StrokeStyle{.width = 1}));
  return label;
}

View TextButtonStyle::makeBody(View label) const {
  label.font(semiboldBody())
      .foregroundStyle(color)
      .frame({.maxWidth = fullWidth ? std::optional(infinity) : std::nullopt, .minHeight = 44});
  return label;
}

// Leaves the label as it is, so this style adds nothing but the press feedback.
View PressStyle::makeBody(View label) const { return label; }

PressFeedback PrimaryButtonStyle::pressFeedback() { return springPress(0.82, 0.97); }
// Opacity 1 means that a pressed glass button does not fade; it just shrinks to 0.98.
PressFeedback GlassAccentButtonStyle::pressFeedback() { return springPress(1, 0.98); }
PressFeedback SecondaryButtonStyle::pressFeedback() { return springPress(0.82, 0.97); }
PressFeedback TextButtonStyle::pressFeedback() { return {.opacity = 0.6}; }
PressFeedback PressStyle::pressFeedback() { return springPress(0.82, 0.97); }

View buttonStyle(View button, const PrimaryButtonStyle& style) { return styled(std::move(button), style); }
View buttonStyle(View button, const GlassAccentButtonStyle& style) { return styled(std::move(button), style); }
View buttonStyle(View button, const SecondaryButtonStyle& style) { return styled(std::move(button), style); }
View buttonStyle(View button, const TextButtonStyle& style) { return styled(std::move(button), style); }
View buttonStyle(View button, const PressStyle& style) { return styled(std::move(button), style); }

// The version is read at render time, so the choice between the glass and bordered styles is made
// inside the Component. These buttons bypass the styled template and get none of the kit's press
// feedback here.
View adaptiveButtonStyle(View button, ButtonProminence prominence) {
  const bool prominent = prominence == ButtonProminence::prominent;
  return Component([button = std::move(button), prominent](ViewContext& context) {
    View styledButton = button;
    if (context.environment().systemVersion >= 26)
      views::buttonStyle(styledButton, prominent ? "glassProminent" : "glass");
    else views::buttonStyle(styledButton, prominent ? "borderedProminent" : "bordered");
    return styledButton;
  });
}

}  // namespace quorvel
