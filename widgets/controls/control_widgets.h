#pragma once
// The seven controls of the control centre (system version 26 and later): six buttons
// that open the app at a place, and the Pause sharing toggle, which shows the paused
// flag of the stored friends state.
//
//   registerControlWidgets(registry);

#include "platform/widgetkit/widget_registry.h"

namespace quorvel {

void registerControlWidgets(WidgetRegistry& registry);

// The toggle's value: the stored friends state's `paused`; false when nothing decodes.
bool pauseSharingCurrentValue();

}  // namespace quorvel
