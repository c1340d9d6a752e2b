#pragma once
// The student's whole plan besides the weekly classes, in one value: the input of the
// occurrence engine, and the form in which a friend's plan travels. The order of each
// list matters: the first matching override and the first matching range win.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "model/calendar_event.h"
#include "model/class_override.h"
#include "model/day_off_range.h"
#include "model/term.h"

namespace quorvel {

// The overrides of one day, in stored order, so that the classes of that day are matched
// against a handful of overrides instead of the whole list.
class DayOverrides {
public:
  DayOverrides(const std::vector<ClassOverride>& overrides, std::string_view dayKey);

  // The first of them whose class id matches without regard to case.
  const ClassOverride* overrideFor(std::string_view classID) const;

private:
  std::vector<const ClassOverride*> ofTheDay;
};

struct PlanSnapshot {
  std::vector<ClassOverride> overrides;
  std::vector<CalendarEvent> events;
  std::vector<DayOffRange> ranges;
  Term term;

  // The first range with start <= day key <= end (a range ending before it starts
  // contains no day).
  const DayOffRange* rangeContaining(std::string_view dayKey) const;
  // The first override of that day whose class id matches without regard to case.
  const ClassOverride* overrideFor(std::string_view classID, std::string_view dayKey) const;

  // The plan the app saved last in the shared suite, each list on its own: a value that
  // is missing or does not decode gives an empty list, or a term without limits.
  static PlanSnapshot loadShared();

  friend bool operator==(const PlanSnapshot&, const PlanSnapshot&) = default;
};

void to_json(nlohmann::ordered_json& value, const PlanSnapshot& plan);
void from_json(const nlohmann::ordered_json& value, PlanSnapshot& plan);

}  // namespace quorvel
