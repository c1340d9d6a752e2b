/*
 * Builds the row as a toggle whose label is a leading-aligned stack of one or two texts, handing
 * the caller's binding straight to the toggle.
 */
#include "ui/kit/toggle_row.h"

#include "platform/ui/view/views.h"
#include "ui/theme/theme.h"

namespace quorvel {

using namespace views;

View ToggleRow(std::string title, std::optional<std::string> subtitle, Binding<bool> isOn) {
  Views texts{Text(std::move(title))
                  .font(Font::system(TextStyle::body).weight(FontWeight::medium))
                  .foregroundStyle(Theme::foregroundColor())};
  if (subtitle)
    texts.push_back(
        Text(std::move(*subtitle)).font(Font::system(TextStyle::footnote)).foregroundStyle(Theme::mutedColor()));
  // Without a subtitle the stack holds the title alone; the minimum height below still keeps such
  // a row at 56.
  View row = Toggle(VStack(2, HorizontalAlignment::leading, std::move(texts)), std::move(isOn));
  row.tint(Theme::shared().controlTintColor())
      .padding(Edges::horizontal, 16)
      .padding(Edges::vertical, 10)
      .frame({.minHeight = 56});
  return row;
}

}  // namespace quorvel
