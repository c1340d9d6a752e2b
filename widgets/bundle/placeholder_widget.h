#pragma once
// What a widget kind shows on the board until its own view is built: its name, the
// family it is placed in and what its timeline entry holds (the entry's time, the next
// change and the relevance), so the board already follows the app's data.
//
//   PlaceholderWidget("Now", entry, WidgetFamily::systemSmall)

#include <string>

#include "platform/ui/view/view.h"
#include "platform/widgetkit/widget_family.h"
#include "widgets/provider/quor_intent_provider.h"

namespace quorvel {

View PlaceholderWidget(const std::string& displayName, const QuorConfigEntry& entry, WidgetFamily family);

}  // namespace quorvel
