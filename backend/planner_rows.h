#pragma once
// The rows the planner tables send back (classes, per-day changes, events, day-off
// ranges, the term and the exams) as the app decodes them. A required key that is
// missing or null fails the row, and with it the whole reply; an optional one reads as
// absent; ids stay as received, in either case; columns not listed are ignored.
//
//   std::vector<ClassRow> rows = json::decodeRows<ClassRow>(reply, "the classes", decodeClassRow);

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/json_value.h"

namespace quorvel {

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
  std::optional<std::vector<std::int64_t>> reminderLeads;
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
  std::optional<std::vector<std::int64_t>> reminderLeads;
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

struct ExamServerRow {
  std::string id;
  std::string code;
  std::string subject;
  std::string type;
  std::string notes;
  std::string room;
  std::string date;
  std::optional<std::string> startTime;
  std::optional<std::string> endTime;
  std::optional<std::string> classSubject;
  std::string status;
  bool flagged = false;
  std::string source;
  std::optional<std::string> scanID;
  std::optional<std::string> grade;
  std::optional<std::vector<std::int64_t>> reminderLeads;
  friend bool operator==(const ExamServerRow&, const ExamServerRow&) = default;
};

// Each fails with `json::DecodingError` when a required key is missing or null, or an id is no UUID.
ClassRow decodeClassRow(const json::Json& row);
OverrideRow decodeOverrideRow(const json::Json& row);
EventRow decodeEventRow(const json::Json& row);
RangeRow decodeRangeRow(const json::Json& row);
TermRow decodeTermRow(const json::Json& row);
ExamServerRow decodeExamRow(const json::Json& row);

}  // namespace quorvel
