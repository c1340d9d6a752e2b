#pragma once
// The Agenda: the days ahead, one block per day with something on it (a date tile and a
// row per item), cut to what the family holds, with the count of what was cut; an
// invitation to add an event from a photo when the whole range is clear.
//
//   AgendaWidget(entry)   // the widget's content, in its root
//   AgendaWidgetView::fitDays(view.days(), 112, 34).hidden

#include <cstdint>
#include <string>
#include <vector>

#include "intents/planning_configurations.h"
#include "platform/foundation/date.h"
#include "platform/ui/view/view.h"
#include "platform/widgetkit/widget_family.h"
#include "widgets/data/quor_entry.h"
#include "widgets/provider/quor_intent_provider.h"

namespace quorvel {

struct AgendaWidgetView {
  // One day block: `offset` days after the entry's day, from its start.
  struct Day {
    int offset = 0;
    Date date;
    std::vector<WItem> items;
    int id() const { return offset; }
  };
  struct Fit {
    std::vector<Day> shown;
    // Every item cut, whatever its status.
    std::int64_t hidden = 0;
  };

  WidgetFamily family = WidgetFamily::systemMedium;
  QuorEntry entry;
  AgendaConfig config;

  static int rangeDays(WRange range);
  // What the content choice and the toggles ask of the day's items.
  static WContentFlags filterFlags(const AgendaConfig& config);
  // Rows of `rowHeight` fill `budget`, each block taking 10 more; what does not fit is cut and counted.
  static Fit fitDays(const std::vector<Day>& days, double budget, double rowHeight);
  // "Next 7 days".
  static std::string rangeText(int days);

  // The blocks of the range, today's without the items that are over.
  std::vector<Day> days() const;
  // Items of the range, before any cut, that are neither skipped nor cancelled.
  std::int64_t openCount() const;
  // The medium header's trailing text.
  std::string mediumTrailing(std::int64_t hidden) const;

  View body() const;
};

View AgendaWidget(const QuorConfigEntry& entry);

}  // namespace quorvel
