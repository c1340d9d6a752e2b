/*
 * Turns a provider's entry into a drawn widget. The four public functions differ in configuration
 * type, view type and route, and inRoot does the work they share.
 */
#include "widgets/planning/planned_widgets.h"

#include "widgets/kit/widget_root.h"
#include "widgets/planning/day_widget_view.h"
#include "widgets/planning/month_widget_view.h"
#include "widgets/planning/now_widget_view.h"
#include "widgets/planning/week_widget_view.h"
#include "widgets/provider/widget_configuration.h"

namespace quorvel {

namespace {

// The view of `Config` and `View` for the entry, in the root, opening `route` when tapped.
template <class Config, class WidgetView>
View inRoot(const QuorConfigEntry& entry, WidgetFamily family, const char* route) {
  // The settings are decoded once: the root takes the appearance from them and the view receives
  // the whole set. The entry must carry data, since the accent is read from it straight away.
  const Config config = configurationOf<Config>(entry.config);
  return WidgetRoot(
      entry.quor.data->accent, config.appearance.value, route,
      [view = WidgetView{.family = family, .entry = entry.quor, .config = config}] { return view.body(); });
}

}  // namespace

View NowWidget(const QuorConfigEntry& entry, WidgetFamily family) {
  return inRoot<NowConfig, NowWidgetView>(entry, family, "today");
}
View DayWidget(const QuorConfigEntry& entry, WidgetFamily family) {
  return inRoot<DayConfig, DayWidgetView>(entry, family, "calendar");
}
View WeekWidget(const QuorConfigEntry& entry, WidgetFamily family) {
  return inRoot<WeekConfig, WeekWidgetView>(entry, family, "week");
}
View MonthWidget(const QuorConfigEntry& entry, WidgetFamily family) {
  return inRoot<MonthConfig, MonthWidgetView>(entry, family, "calendar");
}

}  // namespace quorvel
