/*
 * Wraps a widget's content in two layers of environment. The inner layer gives the content the
 * accent, the family and the text colour; the outer one sets the colour scheme and the
 * standard-theme flag around both content and backdrop. WidgetRoot works out the forced look once
 * and passes it to WidgetBackdrop, which checks the rendering mode again for itself.
 */
#include "widgets/kit/widget_root.h"

#include "platform/ui/view/view_context.h"
#include "platform/ui/view/widget_views.h"
#include "platform/url/url.h"
#include "ui/theme/theme.h"

namespace quorvel {

using namespace views;

const DynamicColor& wAccent(const Environment& environment) { return environment.value<WAccentKey>(); }

WidgetFamily wFamily(const Environment& environment) { return environment.value<WFamilyKey>(); }

std::optional<ColorScheme> colorScheme(WAppearance appearance) {
  switch (appearance) {
    case WAppearance::light: return ColorScheme::light;
    case WAppearance::dark: return ColorScheme::dark;
    case WAppearance::automatic:
    case WAppearance::native: return std::nullopt;
  }
  // Reached only by a value outside the enumerators; it forces nothing.
  return std::nullopt;
}

View WidgetBackdrop(bool forced) {
  return Component([forced](ViewContext& context) {
    if (context.environment().widgetRenderingMode != WidgetRenderingMode::fullColor)
      return Rectangle().fill(Color::clear());
    return Rectangle().fill(forced ? Theme::backgroundColor() : Theme::surfaceColor());
  });
}

View WidgetRoot(DynamicColor accent, WAppearance appearance, std::string url, std::function<View()> content) {
  return Component([accent = std::move(accent), appearance, url = std::move(url),
                    content = std::move(content)](ViewContext& context) {
    const Environment& environment = context.environment();
    const bool fullColor = environment.widgetRenderingMode == WidgetRenderingMode::fullColor;
    // With dark configured and a light system, full colour gives dark and forced. In accented mode
    // the same widget keeps light and is not forced.
    const std::optional<ColorScheme> forcedScheme = fullColor ? colorScheme(appearance) : std::nullopt;
    const bool forced = fullColor && appearance != WAppearance::native;
    const ColorScheme scheme = forcedScheme.value_or(environment.colorScheme);
    // In a stack of its own: a widget whose view is a component still fills the widget.
    View inside = ZStack({content()});
    inside.environment<WAccentKey>(accent)
        .environment<WFamilyKey>(environment.widgetFamily)
        .foregroundStyle(Theme::foregroundColor());
    View root = containerBackground(std::move(inside), WidgetBackdrop(forced));
    if (const std::optional<Url> link = Url::parse("quorvel://" + url); link && link->scheme())
      root.widgetURL(link->absoluteString());
    // Applied after the background is attached, so the backdrop's theme colour resolves under the
    // same scheme and flag as the content.
    root.environment([scheme, forced](Environment& inner) {
      inner.colorScheme = scheme;
      inner.standardThemeTrait = forced;
    });
    return root;
  });
}

// Changes the caller's view in place and returns a reference for chaining, so the view must
// outlive that reference.
View& panelBackground(View& view, const Shape& shape, const DynamicColor& fill) {
  return view.background(ShapeView(shape).fill(fill), Alignment::center())
      .overlay(ShapeView(shape).strokeBorder(Theme::borderColor(), StrokeStyle{.width = 1}), Alignment::center());
}

}  // namespace quorvel
