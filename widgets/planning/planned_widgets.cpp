#include "widgets/planning/planned_widgets.h"

#include "widgets/kit/widget_root.h"
#include "widgets/planning/day_widget_view.h"
#include "widgets/planning/month_widget_view.h"
#include "widgets/planning/now_widget_view.h"
#include "widgets/planning/week_widget_view.h"
#include "widgets/provider/widget_configuration.h"

namespace quorvel {

QuorWidgetBody plannedWidgetBody(std::string_view kind) {
  if (kind == "Quorvel.Now")
    return [](const QuorConfigEntry& entry, WidgetFamily family) {
      const NowConfig config = configurationOf<NowConfig>(entry.config);
      return WidgetRoot(entry.quor.data->accent, config.appearance.value, "today",
                        [view = NowWidgetView{.family = family, .entry = entry.quor, .config = config}] { return view.body(); });
    };
  if (kind == "Quorvel.Today")
    return [](const QuorConfigEntry& entry, WidgetFamily family) {
      const DayConfig config = configurationOf<DayConfig>(entry.config);
      return WidgetRoot(entry.quor.data->accent, config.appearance.value, "calendar",
                        [view = DayWidgetView{.family = family, .entry = entry.quor, .config = config}] { return view.body(); });
    };
  if (kind == "Quorvel.Week")
    return [](const QuorConfigEntry& entry, WidgetFamily family) {
      const WeekConfig config = configurationOf<WeekConfig>(entry.config);
      return WidgetRoot(entry.quor.data->accent, config.appearance.value, "week",
                        [view = WeekWidgetView{.family = family, .entry = entry.quor, .config = config}] { return view.body(); });
    };
  if (kind == "Quorvel.Month")
    return [](const QuorConfigEntry& entry, WidgetFamily family) {
      const MonthConfig config = configurationOf<MonthConfig>(entry.config);
      return WidgetRoot(entry.quor.data->accent, config.appearance.value, "calendar",
                        [view = MonthWidgetView{.family = family, .entry = entry.quor, .config = config}] { return view.body(); });
    };
  return {};
}

}  // namespace quorvel
