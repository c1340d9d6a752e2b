/*
 * Turns a string into a heading by chaining text styles, padding, a frame as wide as the space
 * allows and the heading mark onto one Text view.
 */
#include "ui/kit/section_label.h"

#include "platform/ui/view/views.h"
#include "ui/theme/theme.h"

namespace quorvel {

View SectionLabel(std::string text) {
  View label = views::Text(std::move(text));
  label.font(Font::system(TextStyle::footnote).weight(FontWeight::semibold))
      .uppercased()
      .tracking(0.4)
      .foregroundStyle(Theme::mutedColor())
      .padding(Edges::horizontal, 16)
      .padding(Edges::bottom, 8)
      .frame({.maxWidth = infinity, .alignment = Alignment::leading()})
      .accessibilityHeader();
  return label;
}

}  // namespace quorvel
