#pragma once
// One local notification the reminder planner wants pending: what it is about, when it
// fires and what it says. The identifier is built only from the source's identity, its
// day and the lead, so planning the same inputs again gives the same identifiers and
// the scheduler leaves untouched requests pending. Never stored.

#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/date.h"

namespace quorvel {

struct PlannedReminder {
  enum class Kind { classStart, meetup, examDay, examHour };

  std::string id;
  Kind kind = Kind::classStart;
  Date fire;
  std::string title;
  std::string body;
  std::optional<std::string> targetID;  // the exam's or meetup's id; none for classes and events

  friend bool operator==(const PlannedReminder&, const PlannedReminder&) = default;
};

// "class", "meetup", "exam-day", "exam-hour".
std::string_view rawValue(PlannedReminder::Kind kind);

}  // namespace quorvel
