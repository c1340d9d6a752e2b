/*
 * Builds the drop panel by stacking a symbol and two texts, then layering fill, glass or plain
 * tint, border, scale and animation onto that stack. It keeps no state and takes no drop: the
 * caller's `dropping` flag picks each variant.
 */
#include "screens/14-photo-input/mac_drop_zone.h"

#include "platform/ui/view/view_context.h"
#include "ui/theme/theme.h"

namespace quorvel {

using namespace views;

View MacDropZone::body() const {
  // The closure holds its own copy of the struct, so `body()` may be called on a temporary.
  return Component([zone = *this](ViewContext& context) {
    const DynamicColor accent = Theme::shared().accentColor();
    View symbol = views::Image(zone.dropping ? "arrow.down.doc.fill" : "square.and.arrow.down.on.square");
    symbol.font(Font::system(38, FontWeight::light))
        .foregroundStyle(accent)
        .symbolEffect(SymbolEffect::bounce, zone.dropping ? "dropping" : "idle")
        .contentTransition(ContentTransition::symbolReplace);
    View stack = VStack(10, HorizontalAlignment::center, {
        std::move(symbol),
        Text(zone.dropping ? "Drop it to scan" : zone.title)
            .font(Font::system(TextStyle::title3))
            .fontWeight(FontWeight::semibold),
        Text(zone.dropping ? "We will read it for you" : zone.subtitle)
            .font(Font::system(TextStyle::footnote))
            .foregroundStyle(Theme::mutedColor()),
    });
    stack.frame({.maxWidth = infinity, .minHeight = zone.minHeight})
        .background(accent.opacity(zone.dropping ? 0.16 : 0.05), Shape::roundedRectangle(24));
    const DynamicColor tint = accent.opacity(zone.dropping ? 0.22 : 0);
    // Glass from system version 26 on takes a fixed colour, so the tint is resolved against the
    // current colour traits; the older branch passes the dynamic colour on.
    if (context.environment().systemVersion >= 26)
      stack.glassEffect(Glass{.tint = tint.resolved(context.environment().colorTraits())}, Shape::roundedRectangle(24));
    else stack.background(tint.opacity(0.9), Shape::roundedRectangle(24));
    // The border is solid during a drag and dashed otherwise. The string given to the animation
    // changes only with `dropping`, which ties the spring to entering and leaving.
    stack
        .overlay(zone.dropping ? RoundedRectangle(24).strokeBorder(accent, StrokeStyle{.width = 2.5})
                               : RoundedRectangle(24).strokeBorder(Theme::borderColor(),
                                                                   StrokeStyle{.width = 1.5, .dash = {9, 7}}))
        .scaleEffect(zone.dropping ? 1.025 : 1.0)
        .animation(Animation::spring(0.3, 0.75), zone.dropping ? "dropping" : "idle")
        .accessibilityCombine();
    return stack;
  });
}

}  // namespace quorvel
