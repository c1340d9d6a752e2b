#pragma once
// The timeline provider of the configurable widgets: one read of the shared suite per
// request, one entry per planned date (all sharing that read), each paired with the
// configuration the widget was placed with, under the policy "at end". The family is
// not consulted for the data: placeholder and snapshot show the student's real data.
//
//   registry.registerWidget({..., .provider = quorIntentProvider(5, [](const QuorConfigEntry& entry, WidgetFamily
//   family) {
//     return NowWidgetView(entry, family);
//   })});

#include <functional>
#include <optional>
#include <string>

#include "platform/ui/view/view.h"
#include "platform/widgetkit/widget_registry.h"
#include "widgets/data/quor_entry.h"

namespace quorvel {

struct QuorConfigEntry {
  QuorEntry quor;
  // The values of the widget's configuration intent, as one JSON object; "{}" gives every default.
  std::string config = "{}";
};

using QuorWidgetBody = std::function<View(const QuorConfigEntry& entry, WidgetFamily family)>;

// `step`: a tick every so many minutes of the day, for the live widgets.
WidgetProvider quorIntentProvider(std::optional<int> step, QuorWidgetBody body);

}  // namespace quorvel
