#pragma once
// One weekly class of the student's timetable, and the item every dated occurrence
// carries: the occurrence engine also makes one of these for each day of a calendar
// event, so views, widgets and reminders draw classes and events from one record.
// Stored as a JSON list under "quorvel.schedule.v1"; the widget extension reads the
// same JSON, so its keys and their reading rules are a contract.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "model/event_segment.h"
#include "model/subject_color.h"
#include "platform/graphics/color.h"

namespace quorvel {

// What an item made for one day of a multi-day event knows about the whole event.
struct EventSpan {
  EventSegment segment = EventSegment::first;
  std::string lastDay;  // day key of the event's last day
  std::string end;      // "HH:mm" on the last day

  // Where the event ends, "Wed 12:00"; the end time alone when `lastDay` is no day key.
  std::string endLabel() const;

  friend bool operator==(const EventSpan&, const EventSpan&) = default;
};

struct ClassItem {
  std::string id;
  std::string subject;
  int day = 0;  // weekday index, 0 = Monday ... 6 = Sunday
  std::string start;
  std::string end;
  std::string room;
  std::string type;
  SubjectColor color = SubjectColor::coral;
  std::optional<std::string> customHex;
  bool flagged = false;
  std::optional<std::string> source;
  std::optional<std::string> scanID;
  std::string notes;
  std::string teacher;
  bool skipByDefault = false;
  std::optional<std::vector<std::int64_t>> reminderLeads;
  std::optional<EventSpan> span;  // never stored

  // The custom colour where it parses, else the palette colour.
  Color displayColor() const;
  // "09:00 – 10:30"; the first day of a multi-day event reads "18:00 → Wed 10:00".
  std::string timeRangeText() const;

  friend bool operator==(const ClassItem&, const ClassItem&) = default;
};

void to_json(nlohmann::ordered_json& value, const ClassItem& item);
void from_json(const nlohmann::ordered_json& value, ClassItem& item);

}  // namespace quorvel
