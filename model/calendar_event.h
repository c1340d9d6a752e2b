#pragma once
// A one-off event of the planner, on one day or over several consecutive days (up to
// and including `endDate` when that is later than `date`). Stored as a list under
// "quorvel.events.v1".

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "model/subject_color.h"

namespace quorvel {

struct CalendarEvent {
  std::string id;
  std::string date;  // day key of the (first) day
  std::string title;
  std::string start;  // "HH:mm" on the first day
  std::string end;    // "HH:mm" on the last day
  std::string room;
  SubjectColor color = SubjectColor::sky;
  std::optional<std::string> customHex;
  std::string notes;
  std::string status = "planned";  // "planned", "skipped" or "cancelled"
  std::optional<std::vector<std::int64_t>> reminderLeads;
  std::optional<std::string> endDate;  // day key of the last day of a multi-day event

  // `endDate` when it is later than `date`, else `date`.
  const std::string& lastDay() const;
  // Whole calendar days from the first day to the last; 0 for a one-day event or a day
  // key that does not parse.
  int extraDays() const;

  friend bool operator==(const CalendarEvent&, const CalendarEvent&) = default;
};

void to_json(nlohmann::ordered_json& value, const CalendarEvent& event);
void from_json(const nlohmann::ordered_json& value, CalendarEvent& event);

}  // namespace quorvel
