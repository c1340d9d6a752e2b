#pragma once
// What a widget kind shows on the board until its own view is built: its name, the
// family it is placed in and what its timeline entry holds (the entry's time, the next
// change and the relevance), and the settings it was given that differ from the
// defaults of its configuration intent, so the board already follows the app's data and
// the widget's settings.
//
//   PlaceholderWidget("Now", "NowConfig", entry, WidgetFamily::systemSmall)

#include <string>

#include "platform/ui/view/view.h"
#include "platform/widgetkit/widget_family.h"
#include "widgets/provider/quor_intent_provider.h"

namespace quorvel {

View PlaceholderWidget(const std::string& displayName, const std::string& configurationIntent, const QuorConfigEntry& entry,
                       WidgetFamily family);
// "Day: Tomorrow · Classes: Off", the settings that differ from the intent's defaults, by their titles.
std::string changedSettingsText(const std::string& configurationIntent, const std::string& configuration);

}  // namespace quorvel
