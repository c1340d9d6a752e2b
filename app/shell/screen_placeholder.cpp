/*
 * Builds a muted headline label and lets its frame grow without limit both ways, which centres the
 * text in the space offered.
 */
#include "app/shell/screen_placeholder.h"

#include "platform/ui/view/views.h"
#include "ui/theme/theme.h"

namespace quorvel {

View ScreenPlaceholder(std::string name) {
  using namespace views;
  View label = Text(std::move(name));
  label.font(Font::system(TextStyle::headline)).foregroundStyle(Theme::mutedColor());
  return label.frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::center()});
}

}  // namespace quorvel
