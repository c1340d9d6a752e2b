/*
 * Two stateless view builders: each call turns its argument and the theme's colours into a new
 * view, one a capsule chip and one a photo placeholder that fills its container.
 */
#include "screens/20-kit-menu-feed/kit_views.h"

#include "platform/ui/view/views.h"
#include "ui/theme/theme.h"

namespace quorvel {

using namespace views;

namespace {

// The chip's text is this near-black on both fills, in light and dark alike.
constexpr Color chipInk = Color::hex(0x0A0A0F);

}  // namespace

View KitChip(bool partner) {
  View chip = Text(partner ? "Partner" : "Guide");
  // Both variants carry the border; its opacity is 0 on the accent fill and 0.1 on the white one,
  // which would otherwise have no edge on a white background.
  chip.font(Font::system(TextStyle::caption2).weight(FontWeight::semibold))
      .foregroundStyle(chipInk)
      .padding(EdgeInsets{4, 10, 4, 10})
      .background(Capsule().fill(partner ? Fill(Theme::shared().accentColor()) : Fill(Color::white())))
      .overlay(Capsule().strokeBorder(chipInk.opacity(partner ? 0 : 0.1), StrokeStyle{.width = 1}));
  return chip;
}

View KitPhoto(const KitCard& card) {
  View caption = Text("Photo: " + card.caption);
  caption.font(Font::system(TextStyle::caption2))
      .foregroundStyle(Theme::mutedColor())
      .multilineTextAlignment(HorizontalAlignment::center)
      .padding(16);
  View placeholder = ZStack({
      Rectangle().fill(Theme::elevatedColor()),
      Rectangle().fill(Theme::shared().accentColor().opacity(0.14)),
      std::move(caption),
  });
  // Sets no size of its own, so the caller's container decides how large the photo is.
  placeholder.frame({.maxWidth = infinity, .maxHeight = infinity});
  return placeholder;
}

}  // namespace quorvel
