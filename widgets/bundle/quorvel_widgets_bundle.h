#pragma once
// Everything the widget program offers, in the bundle's order: the 18 widgets, then the
// seven controls, which exist only on system version 26 and later.
//
//   WidgetRegistry registry;
//   registerQuorvelWidgetsBundle(registry, settings.systemVersion);

#include "platform/widgetkit/widget_registry.h"

namespace quorvel {

// The first system version with controls.
inline constexpr int controlsSystemVersion = 26;

void registerQuorvelWidgetsBundle(WidgetRegistry& registry, int systemVersion);

}  // namespace quorvel
