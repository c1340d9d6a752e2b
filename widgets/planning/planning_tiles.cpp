/*
 * Builds shortcut tiles and invitation cards that open the app through a link. Both take the link
 * from actionURL, and both read the accent inside a Component, when the environment is known. The
 * symbol of a tile comes from its action, while a card is given its symbol by name.
 */
#include "widgets/planning/planning_tiles.h"

#include "platform/ui/view/view_context.h"
#include "ui/theme/theme.h"
#include "widgets/kit/shortcut_tiles.h"
#include "widgets/kit/widget_root.h"

namespace quorvel::planning_kit {

using namespace views;

// The route must be what the app expects after the scheme, as it is appended without any change.
std::string actionURL(WAction action) { return "quorvel://" + std::string(route(action)); }

// `glyphShare` is the part of the side given to the symbol: a size of 50 and a share of 0.5 make a
// 25 wide glyph frame with a font of 20. Without `label` the link holds the square alone.
View WActionTile(WAction action, double size, bool label, double glyphShare) {
  return Component([action, size, label, glyphShare](ViewContext& context) {
    View glyph = views::Image(std::string(symbolName(action)))
                     .font(Font::system(size * glyphShare * 0.8, FontWeight::medium))
                     .foregroundStyle(wAccent(context.environment()))
                     .widgetAccentable()
                     .frame({.width = size * glyphShare, .height = size * glyphShare});
    // A second, larger frame around the glyph's own makes the square that the panel is painted
    // behind.
    View tile = std::move(glyph).frame({.width = size, .height = size});
    // Changes `tile` in place, so it has to come after the square is sized and before the tile is
    // moved into `parts`. The corner radius grows with the side: 17 at 50.
    panelBackground(tile, Shape::roundedRectangle(size * 0.34), Theme::elevatedColor());
    Views parts{std::move(tile)};
    if (label)
      parts.push_back(Text(std::string(shortTitle(action)))
                          .font(Font::system(15, FontWeight::medium))
                          .foregroundStyle(Theme::mutedColor())
                          .lineLimit(1)
                          .minimumScaleFactor(0.7)
                          // Bounded by the tile's share of the row, so a long label shrinks instead of running into the next.
                          .frame({.maxWidth = infinity}));
    return Link(VStack(5, HorizontalAlignment::center, std::move(parts)).frame({.maxWidth = infinity}), actionURL(action));
  });
}

View WInvite(std::string symbol, std::string title, std::string subtitle, std::optional<WAction> action,
             std::optional<std::string> actionText, bool compact) {
  return Component([=](ViewContext& context) {
    const DynamicColor& accent = wAccent(context.environment());
    const double glyphSide = compact ? 22 : 26;
    const double circleSide = compact ? 42 : 48;
    // Both texts may grow in height but not beyond the width offered, so they wrap up to their
    // line limits and then shrink to the given scale.
    Views parts{
        views::Image(symbol)
            .font(Font::system(glyphSide * 0.8, FontWeight::medium))
            .foregroundStyle(accent)
            .widgetAccentable()
            .frame({.width = glyphSide, .height = glyphSide})
            .frame({.width = circleSide, .height = circleSide})
            .background(Circle().fill(accent.opacity(0.13)), Alignment::center()),
        Spacer(6),
        Text(title)
            .font(Font::system(compact ? 15 : 16, FontWeight::semibold))
            .tracking(-0.3)
            .lineLimit(2)
            .minimumScaleFactor(0.8)
            .fixedSize(false, true),
        Text(subtitle)
            .font(Font::system(compact ? 11 : 12, FontWeight::medium))
            .foregroundStyle(Theme::mutedColor())
            .lineLimit(compact ? 2 : 3)
            .minimumScaleFactor(0.85)
            .fixedSize(false, true)
            .padding(EdgeInsets{.top = 2}),
    };
    // A compact card drops the action altogether: it shows no capsule and has no link of its own.
    if (action && !compact) {
      View capsule = HStack(6, VerticalAlignment::center,
                            {views::Image(std::string(symbolName(*action))).font(Font::system(30 * 0.46 * 0.8, FontWeight::semibold)),
                             Text(actionText.value_or(std::string(shortTitle(*action)))).font(Font::system(12, FontWeight::semibold))})
                         .foregroundStyle(Theme::accentForegroundColor())
                         .lineLimit(1)
                         .padding(EdgeInsets{.leading = 13, .trailing = 13})
                         .frame({.height = 30})
                         .background(Capsule().fill(accent), Alignment::center());
      // The padding is applied to the finished link, so the gap of 10 above the capsule lies
      // outside the part that can be tapped.
      parts.push_back(Link(std::move(capsule), actionURL(*action)).padding(EdgeInsets{.top = 10}));
    }
    // The stack fills the widget but its content sits at the bottom leading corner, so spare
    // height gathers above the symbol.
    return VStack(0, HorizontalAlignment::leading, std::move(parts))
        .frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::bottomLeading()});
  });
}

}  // namespace quorvel::planning_kit
