#pragma once
// The rows of the schedule tables as the app writes and reads them. Written rows carry
// lower-case ids (the day-off range's user id excepted, which stays upper case) and an
// explicit null for every absent optional value; rows read back give ids in upper case
// (override class ids in lower case) and times cut to "HH:mm".
//
//   json::Json body = classPayload(item, userID);
//   ClassItem item = classFromRow(decodeClassRow(row));

#include <optional>
#include <string>
#include <vector>

#include "model/calendar_event.h"
#include "model/class_item.h"
#include "model/class_override.h"
#include "model/day_off_range.h"
#include "model/json_fields.h"
#include "model/term.h"

namespace quorvel {

// The classes fit to upload, in their order: a UUID id and a start strictly before the end.
std::vector<ClassItem> uploadableClasses(const std::vector<ClassItem>& classes);

json::Json classPayload(const ClassItem& item, const std::string& userID);
json::Json overridePayload(const ClassOverride& change, const std::string& userID);
json::Json eventPayload(const CalendarEvent& event, const std::string& userID);
json::Json rangePayload(const DayOffRange& range, const std::string& userID);
json::Json termPayload(const Term& term, const std::string& userID);

struct ClassRow {
  std::string id;
  std::string subject;
  int day = 0;
  std::string startTime;
  std::string endTime;
  std::string room;
  std::string type;
  std::string color;
  std::optional<std::string> customHex;
  bool flagged = false;
  std::string source;
  std::optional<std::string> scanID;
  std::string notes;
  std::string teacher;
  bool skipByDefault = false;
  std::optional<std::vector<int>> reminderLeads;
  friend bool operator==(const ClassRow&, const ClassRow&) = default;
};

struct OverrideRow {
  std::string id;
  std::string classID;
  std::string date;
  std::string kind;
  std::optional<std::string> startTime;
  std::optional<std::string> endTime;
  std::optional<std::string> room;
  friend bool operator==(const OverrideRow&, const OverrideRow&) = default;
};

struct EventRow {
  std::string id;
  std::string date;
  std::string title;
  std::string startTime;
  std::string endTime;
  std::string room;
  std::string color;
  std::optional<std::string> customHex;
  std::string notes;
  std::string status;
  std::optional<std::vector<int>> reminderLeads;
  std::optional<int> spanDays;
  friend bool operator==(const EventRow&, const EventRow&) = default;
};

struct RangeRow {
  std::string id;
  std::string startDate;
  std::string endDate;
  std::string label;
  friend bool operator==(const RangeRow&, const RangeRow&) = default;
};

struct TermRow {
  std::optional<std::string> startDate;
  std::optional<std::string> endDate;
  friend bool operator==(const TermRow&, const TermRow&) = default;
};

// Each fails with `json::DecodingError` when a required key is missing or null, or an id is no UUID.
ClassRow decodeClassRow(const json::Json& row);
OverrideRow decodeOverrideRow(const json::Json& row);
EventRow decodeEventRow(const json::Json& row);
RangeRow decodeRangeRow(const json::Json& row);
TermRow decodeTermRow(const json::Json& row);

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
json::Json integersOrNull(const std::optional<std::vector<int>>& values);

}  // namespace quorvel
