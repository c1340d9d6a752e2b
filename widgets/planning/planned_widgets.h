#pragma once
// The Now, Day, Week and Month widgets as the bundle draws them: each entry's view inside
// the root, with the widget's settings read from the placement's configuration.
//
//   registry.registerWidget({..., .provider = quorIntentProvider(5, NowWidget)});

#include "platform/ui/view/view.h"
#include "widgets/provider/quor_intent_provider.h"

namespace quorvel {

View NowWidget(const QuorConfigEntry& entry, WidgetFamily family);
View DayWidget(const QuorConfigEntry& entry, WidgetFamily family);
View WeekWidget(const QuorConfigEntry& entry, WidgetFamily family);
View MonthWidget(const QuorConfigEntry& entry, WidgetFamily family);

}  // namespace quorvel
