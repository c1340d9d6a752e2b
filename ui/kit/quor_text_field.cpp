/*
 * Builds the field in two stages. The outer function settles what does not depend on focus: the
 * input options, the placeholder, the fill and the invalid flag. The Component closure holds
 * copies of these and, when it runs, reads the focus state and the theme to pick the border
 * colour.
 */
#include "ui/kit/quor_text_field.h"

#include "platform/ui/view/view_context.h"
#include "ui/theme/theme.h"

namespace quorvel {

using namespace views;

View QuorTextField(std::string title, Binding<std::string> text, QuorTextFieldOptions look) {
  TextFieldOptions options;
  options.keyboard = look.keyboard;
  options.contentType = std::move(look.contentType);
  options.capitalization = look.capitalization;
  options.autocorrection = look.keyboard != TextFieldOptions::Keyboard::email;
  options.submitLabel = std::move(look.submitLabel);
  // The title is copied here, not moved, because it is needed again as the accessibility label.
  std::string placeholder = look.prompt.empty() ? title : std::move(look.prompt);
  const bool invalid = look.invalid;
  const DynamicColor fill = look.fill.value_or(Theme::surfaceColor());
  return Component([=, onSubmit = std::move(look.onSubmit)](ViewContext& context) {
    State<bool> focused = context.state("focused", false);
    // The closure is not mutable, so its captured options are const; a local copy takes the
    // placeholder colour.
    TextFieldOptions drawn = options;
    drawn.placeholderColor = Theme::mutedColor();
    // Invalid text outranks focus, so a field being corrected still shows it is wrong.
    const DynamicColor stroke = invalid         ? Theme::destructiveColor()
                                : focused.get() ? Theme::shared().accentColor()
                                                : Theme::borderColor();
    View field = TextField(placeholder, text, drawn);
    field.focused(focused.binding()).onSubmit(onSubmit);
    field.font(Font::system(TextStyle::body))
        .foregroundStyle(Theme::foregroundColor())
        .padding(Edges::horizontal, 16)
        .frame({.minHeight = 48})
        .background(fill, Shape::roundedRectangle(14))
        // The border only draws: a tap anywhere in the box reaches the field.
        .overlay(RoundedRectangle(14).strokeBorder(stroke, StrokeStyle{.width = 1}).allowsHitTesting(false))
        .accessibilityLabel(title);
    return field;
  });
}

}  // namespace quorvel
