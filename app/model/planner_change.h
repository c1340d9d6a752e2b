#pragma once
// One planner or exam change the student made, as it waits to reach the backend: what
// the write queues keep on the device (so it survives a restart) and what a pull lays
// over the backend's answer until the backend has taken it.
//
//   PlannerChange change = PlannerChange::UpsertClasses{{maths}};
//   co_await sendChange(change, auth);          // the backend write
//   applyChange(change, shown);                 // the same change on a copy of the planner

#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "model/calendar_event.h"
#include "model/class_item.h"
#include "model/class_override.h"
#include "model/day_off_range.h"
#include "model/exam.h"
#include "model/term.h"
#include "platform/runtime/awaitable.h"

namespace quorvel {

class AuthService;

// The two serial queues a change travels on; writes of one queue keep their order.
enum class WriteQueueKind { schedule, exams };

struct PlannerChange {
  struct UpsertClasses {
    std::vector<ClassItem> classes;
  };
  struct DeleteClass {
    std::string id;
  };
  struct ReplaceSchedule {
    std::vector<ClassItem> classes;
  };
  struct UpsertOverride {
    ClassOverride change;
  };
  struct DeleteOverride {
    ClassOverride change;
  };
  struct UpsertEvent {
    CalendarEvent event;
  };
  struct DeleteEvent {
    std::string id;
  };
  struct UpsertRange {
    DayOffRange range;
  };
  struct DeleteRange {
    std::string id;
  };
  struct SaveTerm {
    Term term;
  };
  struct UpsertExams {
    std::vector<Exam> exams;
  };
  struct DeleteExams {
    std::vector<std::string> ids;
  };

  using Value = std::variant<UpsertClasses, DeleteClass, ReplaceSchedule, UpsertOverride, DeleteOverride, UpsertEvent,
                             DeleteEvent, UpsertRange, DeleteRange, SaveTerm, UpsertExams, DeleteExams>;

  template <class Alternative>
  PlannerChange(Alternative alternative) : value(std::move(alternative)) {}

  Value value;

  WriteQueueKind queue() const;
};

// The planner as the student sees it: the stores' lists, or a pull's answer with the
// pending changes laid over it.
struct PlannerState {
  std::vector<ClassItem> classes;
  std::vector<ClassOverride> overrides;
  std::vector<CalendarEvent> events;
  std::vector<DayOffRange> ranges;
  Term term;
  std::vector<Exam> exams;
};

// The backend write of the change; the backend's refusal or the network's failure is thrown.
Awaitable<void> sendChange(const PlannerChange& change, AuthService& auth);
// What the change does to the planner, matched the way the stores match (classes,
// events and ranges by id, a day's change by class and day, exams by id in any case).
void applyChange(const PlannerChange& change, PlannerState& state);

void to_json(nlohmann::ordered_json& value, const PlannerChange& change);
// Throws `nlohmann::json::exception` for a document that is not a change.
PlannerChange plannerChangeFromJson(const nlohmann::ordered_json& value);

}  // namespace quorvel
