#pragma once
// The student's plan besides the weekly classes: per-day overrides, calendar events,
// day-off ranges and the term. Each is observable and saved to its own key on every
// assignment; single edits also report themselves through the callbacks, which the app
// model installs to send them to the backend. Whole-value setters report nothing, so
// data applied from the backend is not echoed back. Main queue only; created by the
// schedule store.
//
//   store.overrides.onOverride = [weak](const ClassOverride& change) { ... };
//   store.overrides.markSkipped(item.id, day);

#include <cstddef>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "model/calendar_event.h"
#include "model/class_override.h"
#include "model/day_off_range.h"
#include "model/plan_snapshot.h"
#include "model/term.h"
#include "platform/foundation/date.h"
#include "platform/observation/derived_value.h"
#include "platform/observation/observed.h"

namespace quorvel {

// Where the override of that class (without regard to case) and day is, if there is one.
std::optional<std::size_t> positionOfOverride(const std::vector<ClassOverride>& items, std::string_view classID,
                                              std::string_view dayKey);

class OverridesStore final {
public:
  // Loads the four keys and saves them back at once (a key that is missing or does not
  // decode starts empty).
  OverridesStore();
  OverridesStore(const OverridesStore&) = delete;
  OverridesStore& operator=(const OverridesStore&) = delete;

  // Observed reads.
  const std::vector<ClassOverride>& items() const { return storedItems.get(); }
  const std::vector<CalendarEvent>& events() const { return storedEvents.get(); }
  const std::vector<DayOffRange>& ranges() const { return storedRanges.get(); }
  const Term& term() const { return storedTerm.get(); }
  // All four, each read as an observer reads it. Kept until one of them changes: a
  // calendar asks for it once per day it shows.
  const PlanSnapshot& snapshot() const { return plan.get(); }

  // Whole values: observers are told only of a difference; the value is saved either way.
  void setItems(std::vector<ClassOverride> items);
  void setEvents(std::vector<CalendarEvent> events);
  void setRanges(std::vector<DayOffRange> ranges);
  void setTerm(Term term);

  // Writes the one override of that class and day (replacing an earlier one in place,
  // with its id); the class id is stored lower-cased.
  void setOverride(std::string_view classID, Date date, std::string_view kind);
  void markSkipped(std::string_view classID, Date date) { setOverride(classID, date, "skipped"); }
  void markAttending(std::string_view classID, Date date) { setOverride(classID, date, "attending"); }
  void markCancelled(std::string_view classID, Date date) { setOverride(classID, date, "cancelled"); }
  void setModified(std::string_view classID, Date date, std::optional<std::string> start,
                   std::optional<std::string> end, std::optional<std::string> room);
  // Nothing happens when the class has no override that day.
  void removeOverride(std::string_view classID, Date date);
  // Keeps the overrides of the given classes (without regard to case) that are not
  // older than 90 days; saves only when something was dropped.
  void pruneOverrides(const std::set<std::string>& classIDs);

  void upsertEvent(const CalendarEvent& event);
  // Nothing happens for an unknown id or an unchanged status.
  void setEventStatus(std::string_view eventID, std::string_view status);
  // Saves and reports also when no event has the id. The id is taken by value because
  // callers often pass the id of a stored event, which the removal destroys.
  void removeEvent(std::string eventID);

  void upsertRange(const DayOffRange& range);
  void removeRange(std::string rangeID);

  // Called after the store has changed and saved.
  std::function<void(const ClassOverride&)> onOverride;
  std::function<void(const ClassOverride&)> onOverrideRemoved;
  std::function<void(const CalendarEvent&)> onEvent;
  std::function<void(const std::string&)> onEventRemoved;
  std::function<void(const DayOffRange&)> onRange;
  std::function<void(const std::string&)> onRangeRemoved;
  // Not called by the store: the plan-settings editor calls it after `setTerm`.
  std::function<void(const Term&)> onTerm;

private:
  void writeOverride(ClassOverride change);
  void saveItems() const;
  void saveEvents() const;
  void saveRanges() const;

  Observed<std::vector<ClassOverride>> storedItems;
  Observed<std::vector<CalendarEvent>> storedEvents;
  Observed<std::vector<DayOffRange>> storedRanges;
  Observed<Term> storedTerm;
  DerivedValue<PlanSnapshot> plan{[this] { return PlanSnapshot{items(), events(), ranges(), term()}; }};
};

}  // namespace quorvel
