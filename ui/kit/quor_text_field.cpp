#include "ui/kit/quor_text_field.h"

#include "platform/ui/view/view_context.h"
#include "ui/theme/theme.h"

namespace quorvel {

using namespace views;

View QuorTextField(std::string title, Binding<std::string> text, std::string prompt,
                   TextFieldOptions::Keyboard keyboard, std::string contentType,
                   TextFieldOptions::Capitalization capitalization, bool invalid, DynamicColor fill,
                   std::string submitLabel, std::function<void()> onSubmit) {
  TextFieldOptions options;
  options.keyboard = keyboard;
  options.contentType = std::move(contentType);
  options.capitalization = capitalization;
  options.autocorrection = keyboard != TextFieldOptions::Keyboard::email;
  options.submitLabel = std::move(submitLabel);
  std::string placeholder = prompt.empty() ? title : std::move(prompt);
  return Component([=, onSubmit = std::move(onSubmit)](ViewContext& context) {
    State<bool> focused = context.state("focused", false);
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
