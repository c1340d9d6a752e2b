#pragma once
// The schedule tables' rows as the app writes them, and the planner values made of the
// rows read back. Written rows carry lower-case ids (the day-off range's user id
// excepted, which stays upper case) and an explicit null for every absent optional
// value; rows read back give ids in upper case (override class ids in lower case) and
// times cut to "HH:mm".
//
//   json::Json body = classPayload(item, userID);
//   ClassItem item = classFromRow(decodeClassRow(row));

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "backend/planner_rows.h"
#include "model/calendar_event.h"
#include "model/class_item.h"
#include "model/class_override.h"
#include "model/day_off_range.h"
#include "model/json_value.h"
#include "model/term.h"

namespace quorvel {

// The classes fit to upload, in their order: a UUID id and a start strictly before the end.
std::vector<ClassItem> uploadableClasses(const std::vector<ClassItem>& classes);

json::Json classPayload(const ClassItem& item, const std::string& userID);
json::Json overridePayload(const ClassOverride& change, const std::string& userID);
json::Json eventPayload(const CalendarEvent& event, const std::string& userID);
json::Json rangePayload(const DayOffRange& range, const std::string& userID);
json::Json termPayload(const Term& term, const std::string& userID);

ClassItem classFromRow(const ClassRow& row);
ClassOverride overrideFromRow(const OverrideRow& row);
CalendarEvent eventFromRow(const EventRow& row);
DayOffRange rangeFromRow(const RangeRow& row);

// The plan data of the overrides store, read in one step.
struct CalendarDownload {
  std::vector<ClassOverride> overrides;
  std::vector<CalendarEvent> events;
  std::vector<DayOffRange> ranges;
  Term term;
  friend bool operator==(const CalendarDownload&, const CalendarDownload&) = default;
};

// A time of day as the app keeps it: at most its first five characters ("08:15:00" -> "08:15").
std::string clockPrefix(const std::string& time);
std::optional<std::string> clockPrefix(const std::optional<std::string>& time);
std::optional<std::string> lowercasedIfPresent(const std::optional<std::string>& id);
json::Json integersOrNull(const std::optional<std::vector<std::int64_t>>& values);

}  // namespace quorvel
