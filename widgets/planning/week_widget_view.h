#pragma once
// The Week widget: the week's timetable as it really is, on the compact grid, with a
// column of counts in the medium family and a header of dates and a footer of counts in
// the large one. From Friday evening, once the week's classes are over, it turns to
// next week by itself. Built afresh for every entry; nothing is kept.
//
//   WeekWidgetView{.family = WidgetFamily::systemMedium, .entry = entry, .config = config}.body()

#include <string>

#include "intents/planning_configurations.h"
#include "platform/ui/view/views.h"
#include "widgets/data/quor_entry.h"

namespace quorvel {

struct WeekSummary {
  int classes = 0;
  int minutes = 0;
  int exams = 0;
  int meetups = 0;
  int cancelled = 0;
  friend bool operator==(const WeekSummary&, const WeekSummary&) = default;
};

struct WeekWidgetView {
  WidgetFamily family = WidgetFamily::systemSmall;
  QuorEntry entry;
  WeekConfig config;

  bool showsNextWeek(WWeekChoice choice) const;
  Date weekStart(bool next) const;
  WeekSummary summary() const;
  // "Mar 10 – Mar 16" in the locale.
  std::string rangeText() const;
  std::string title() const { return showsNextWeek(config.week.value) ? "Next week" : "This week"; }

  View body() const;
};

}  // namespace quorvel
