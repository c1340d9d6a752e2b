#pragma once
// The Month widget: a Monday-first grid of the shown month with small marks for what
// each day holds, and a panel of the items still on today or of the next day with plans
// (beside the grid in the medium family, under it in the large one). Built afresh for
// every entry; nothing is kept.
//
//   MonthWidgetView{.family = WidgetFamily::systemLarge, .entry = entry, .config = config}.body()

#include <optional>
#include <string>
#include <vector>

#include "intents/planning_configurations.h"
#include "platform/ui/view/views.h"
#include "widgets/data/quor_entry.h"

namespace quorvel {

struct MonthWidgetView {
  struct Focus {
    Date date;
    std::vector<WItem> items;
    std::string label;
  };
  // What a day's cell shows: an exam square, a meetup capsule and up to three dots.
  struct Marks {
    bool today = false;
    bool past = false;
    std::optional<WItem> exam;
    bool meetup = false;
    std::vector<WItem> dots;
  };

  WidgetFamily family = WidgetFamily::systemMedium;
  QuorEntry entry;
  MonthConfig config;

  static WContentFlags contentFlags(const MonthConfig& config);
  Date monthStart() const;
  // Whole weeks, Monday first; none outside the month.
  std::vector<std::optional<Date>> cells() const;
  std::optional<Focus> focus() const;
  Marks marks(Date date) const;

  View body() const;

private:
  enum class GridSize { small, large };
  View grid(GridSize size, const std::vector<std::optional<Date>>& cells) const;
  View dayCell(Date date, bool large, double cellHeight, double fontSize) const;
};

}  // namespace quorvel
