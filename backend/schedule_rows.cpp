/*
 * Converts planner values into the JSON objects written as table rows, and decoded rows back into
 * planner values. The payload functions normalise ids and spell out absent values through the
 * small helpers at the top; the functions ending in FromRow cut times, change the case of ids and
 * replace unknown colours. Nothing here keeps state, so calls need no order. The payload functions
 * do not check what they are given: for classes, uploadableClasses is the separate step that drops
 * unfit ones.
 */
#include "backend/schedule_rows.h"

#include "backend/auth_service.h"
#include "backend/row_fields.h"
#include "model/calendar_event.h"
#include "model/class_item.h"
#include "model/class_override.h"
#include "model/clock_time.h"
#include "model/day_key.h"
#include "model/day_off_range.h"
#include "model/term.h"
#include "platform/foundation/uuid.h"

namespace quorvel {

namespace {

// Keeps an absent id absent, so platformUUIDText is called only when there is text to convert.
std::optional<std::string> platformUUIDOrNone(const std::optional<std::string>& id) {
  if (!id) return std::nullopt;
  return platformUUIDText(*id);
}

}  // namespace

// Starting at 0 is valid for any string, so a short or empty time comes back as it is and nothing
// is thrown.
std::string clockPrefix(const std::string& time) { return time.substr(0, 5); }

// For times that may be missing, as in overrides: absent stays absent and does not become an empty
// string. The inner call passes a plain string and so reaches the other overload.
std::optional<std::string> clockPrefix(const std::optional<std::string>& time) {
  if (!time) return std::nullopt;
  return clockPrefix(*time);
}

std::optional<std::string> lowercasedIfPresent(const std::optional<std::string>& id) {
  if (!id) return std::nullopt;
  return lowercased(*id);
}

// An absent list becomes null while an empty one stays an empty array, so the two remain distinct
// in the row.
json::Json integersOrNull(const std::optional<std::vector<std::int64_t>>& values) {
  return values ? json::Json(*values) : json::Json(nullptr);
}

// Times are compared as minutes: 08:00 to 09:00 is 480 < 540 and is kept, 10:00 to 10:00 is 600 <
// 600 and is dropped. A class running past midnight, such as 23:00 to 01:00, is dropped too, since
// 1380 is not below 60. Repeated ids are not merged.
std::vector<ClassItem> uploadableClasses(const std::vector<ClassItem>& classes) {
  std::vector<ClassItem> kept;
  for (const ClassItem& item : classes)
    if (isUUID(item.id) && minutesSinceMidnight(item.start) < minutesSinceMidnight(item.end)) kept.push_back(item);
  return kept;
}

// A class without a source is written as "manual", so once stored it can no longer be told from
// one that had that source.
json::Json classPayload(const ClassItem& item, const std::string& userID) {
  return json::Json{{"id", lowercased(item.id)},
                    {"user_id", lowercased(userID)},
                    {"subject", item.subject},
                    {"day", item.day},
                    {"start_time", item.start},
                    {"end_time", item.end},
                    {"room", item.room},
                    {"type", item.type},
                    {"color", rawValue(item.color)},
                    {"custom_hex", json::textOrNull(item.customHex)},
                    {"flagged", item.flagged},
                    {"source", item.source.value_or("manual")},
                    {"scan_id", json::textOrNull(lowercasedIfPresent(item.scanID))},
                    {"notes", item.notes},
                    {"teacher", item.teacher},
                    {"skip_by_default", item.skipByDefault},
                    {"reminder_leads", integersOrNull(item.reminderLeads)}};
}

// The class id is lowered like the row's own id, and overrideFromRow keeps it in lower case, so
// code that matches overrides to classes by text must allow for class ids read back in upper case.
json::Json overridePayload(const ClassOverride& change, const std::string& userID) {
  return json::Json{{"id", lowercased(change.id)},
                    {"user_id", lowercased(userID)},
                    {"class_id", lowercased(change.classID)},
                    {"date", change.date},
                    {"kind", change.kind},
                    {"start_time", json::textOrNull(change.start)},
                    {"end_time", json::textOrNull(change.end)},
                    {"room", json::textOrNull(change.room)}};
}

// The row holds no end date, only the number of extra days; eventFromRow adds that number to the
// start date to get the end back.
json::Json eventPayload(const CalendarEvent& event, const std::string& userID) {
  return json::Json{{"id", lowercased(event.id)},
                    {"user_id", lowercased(userID)},
                    {"date", event.date},
                    {"title", event.title},
                    {"start_time", event.start},
                    {"end_time", event.end},
                    {"room", event.room},
                    {"color", rawValue(event.color)},
                    {"custom_hex", json::textOrNull(event.customHex)},
                    {"notes", event.notes},
                    {"status", event.status},
                    {"reminder_leads", integersOrNull(event.reminderLeads)},
                    {"span_days", event.extraDays()}};
}

// The user id goes through platformUUIDText here, so its text differs in case from the user id in
// the other payloads.
json::Json rangePayload(const DayOffRange& range, const std::string& userID) {
  return json::Json{{"id", lowercased(range.id)},
                    {"user_id", platformUUIDText(userID)},
                    {"start_date", range.start},
                    {"end_date", range.end},
                    {"label", range.label}};
}

// The row has no id of its own, only the user's. An open start or end is sent as null, so the body
// states that the date is absent.
json::Json termPayload(const Term& term, const std::string& userID) {
  return json::Json{{"user_id", lowercased(userID)},
                    {"start_date", json::textOrNull(term.start)},
                    {"end_date", json::textOrNull(term.end)}};
}

ClassItem classFromRow(const ClassRow& row) {
  ClassItem item;
  item.id = platformUUIDText(row.id);
  item.subject = row.subject;
  item.day = row.day;
  item.start = clockPrefix(row.startTime);
  item.end = clockPrefix(row.endTime);
  item.room = row.room;
  item.type = row.type;
  // A colour name this build does not know falls back to coral, so one unfamiliar value does not
  // cost the whole class. Events use a different fallback.
  item.color = subjectColorFromRawValue(row.color).value_or(SubjectColor::coral);
  item.customHex = row.customHex;
  item.flagged = row.flagged;
  item.source = row.source;
  item.scanID = platformUUIDOrNone(row.scanID);
  item.notes = row.notes;
  item.teacher = row.teacher;
  item.skipByDefault = row.skipByDefault;
  item.reminderLeads = row.reminderLeads;
  return item;
}

ClassOverride overrideFromRow(const OverrideRow& row) {
  // The values are matched to the fields by position. Several neighbours share a type, start and
  // end among them, so a swapped pair would still compile.
  return ClassOverride{platformUUIDText(row.id),   lowercased(row.classID),  row.date, row.kind,
                       clockPrefix(row.startTime), clockPrefix(row.endTime), row.room};
}

CalendarEvent eventFromRow(const EventRow& row) {
  CalendarEvent event;
  event.id = platformUUIDText(row.id);
  event.date = row.date;
  event.title = row.title;
  event.start = clockPrefix(row.startTime);
  event.end = clockPrefix(row.endTime);
  event.room = row.room;
  event.color = subjectColorFromRawValue(row.color).value_or(SubjectColor::sky);
  event.customHex = row.customHex;
  event.notes = row.notes;
  event.status = row.status;
  event.reminderLeads = row.reminderLeads;
  // A missing, zero or negative span leaves endDate as the new event had it. With a span of 3,
  // 2025-02-27 gives 2025-03-02.
  if (row.spanDays && *row.spanDays >= 1) {
    // If no date can be worked out from the row's day, the event is still returned, just without
    // an end date from the span.
    if (const std::optional<Date> last = dateByAddingDays(row.date, *row.spanDays))
      event.endDate = dayFormatter().format(*last);
  }
  return event;
}

// Both dates are taken over as stored: unlike an event, a range keeps its last day in the row, so
// nothing is calculated.
DayOffRange rangeFromRow(const RangeRow& row) {
  return DayOffRange{platformUUIDText(row.id), row.startDate, row.endDate, row.label};
}

}  // namespace quorvel
