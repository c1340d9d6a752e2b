#pragma once
// The Week widget's grid: one column per day of the shown week under the weekday names,
// faint lines every two hours, the week's classes, events, exams and meetups as tiles
// to scale (side by side where they overlap, dashed where cancelled or skipped, faded
// once over today) and a line at the current minute in today's column.
//
//   WeekGridMini(WeekGrid{.entry = entry, .labels = true, .spacing = 5, .radius = 7})

#include <array>
#include <string>
#include <vector>

#include "intents/planning_configurations.h"
#include "platform/ui/view/views.h"
#include "widgets/data/quor_entry.h"

namespace quorvel {

struct WeekGrid {
  QuorEntry entry;
  // The large family's details: short names with day numbers, taller headers, tile labels.
  bool labels = false;
  double spacing = 4;
  double radius = 4;
  bool next = false;
  WWeekend weekend = WWeekend::automatic;
  bool marks = true;
  bool names = true;
  std::array<std::string, 7> letters{"M", "T", "W", "T", "F", "S", "S"};
  std::array<std::string, 7> shortNames{"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};

  Date weekStart() const;
  Date dayDate(int column) const;
  // The timed items of a column that the grid draws, day-off rows left out.
  std::vector<WItem> dayItems(int column) const;
  int dayCount() const;
  int firstHour() const;
  int lastHour() const;
  bool isToday(int column) const { return !next && column == entry.day; }
};

View WeekGridMini(WeekGrid grid);

}  // namespace quorvel
