#pragma once
// The root every widget view is drawn in: it installs what the kit's views read (the
// accent `wAccent`, the family `wFamily`, the colour scheme and the standard-theme flag
// that the configured appearance forces), the theme's text colour, the widget's deep
// link and the container background, `WidgetBackdrop`.
//
//   WidgetRoot(entry.quor.data->accent, config.appearance.value, "calendar", [&] { return AgendaView(entry); })
//   DynamicColor accent = wAccent(context.environment());   // inside a kit view

#include <functional>
#include <optional>
#include <string>

#include "intents/w_appearance.h"
#include "platform/ui/view/views.h"

namespace quorvel {

// The accent the kit's views draw with; #FF6B4A outside a root.
struct WAccentKey {
  using Value = DynamicColor;
  static Value defaultValue() { return Color::rgb(1.0, 107 / 255.0, 74 / 255.0); }
};
// The family the widget is drawn in, for the views that lay out by family; small outside a root.
struct WFamilyKey {
  using Value = WidgetFamily;
  static Value defaultValue() { return WidgetFamily::systemSmall; }
};

const DynamicColor& wAccent(const Environment& environment);
WidgetFamily wFamily(const Environment& environment);

// The scheme an appearance forces: light and dark theirs, automatic and native none.
std::optional<ColorScheme> colorScheme(WAppearance appearance);

// `url` is the route without the scheme ("calendar"); one that does not form a URL
// after "quorvel://" leaves the widget without a deep link.
View WidgetRoot(DynamicColor accent, WAppearance appearance, std::string url, std::function<View()> content);

// The container background: the page background when the root forces the app's colours,
// the card surface for the native look, nothing in the accented and vibrant modes.
View WidgetBackdrop(bool forced);

// The kit's panel look: `shape` filled with `fill` behind the view, and the same shape
// stroked inside its edge with the theme's hairline over it.
View& panelBackground(View& view, const Shape& shape, const DynamicColor& fill);

}  // namespace quorvel
