/*
 * Decodes rows of the planner tables, with one function for each kind of row. Every decoder first
 * requires an object and then reads its keys in turn, so the first bad key ends it with an
 * exception. The functions share no state, and they hand dates, times and kinds on as plain text
 * without checking their format.
 */
#include "backend/planner_rows.h"

#include "backend/row_fields.h"

namespace quorvel {

ClassRow decodeClassRow(const json::Json& row) {
  json::requireObject(row, "a class row");
  // A member added to ClassRow without a line here keeps its default, such as false or 0, and no
  // error tells of it.
  ClassRow decoded;
  decoded.id = json::requireUUID(row, "id");
  decoded.subject = json::requireText(row, "subject");
  decoded.day = json::requireInteger(row, "day");
  decoded.startTime = json::requireText(row, "start_time");
  decoded.endTime = json::requireText(row, "end_time");
  decoded.room = json::requireText(row, "room");
  decoded.type = json::requireText(row, "type");
  decoded.color = json::requireText(row, "color");
  decoded.customHex = json::optionalText(row, "custom_hex");
  decoded.flagged = json::requireBoolean(row, "flagged");
  decoded.source = json::requireText(row, "source");
  decoded.scanID = json::optionalUUID(row, "scan_id");
  decoded.notes = json::requireText(row, "notes");
  decoded.teacher = json::requireText(row, "teacher");
  decoded.skipByDefault = json::requireBoolean(row, "skip_by_default");
  // Stays optional, so a row with no list is not turned into one with an empty list.
  decoded.reminderLeads = json::optionalIntegers(row, "reminder_leads");
  return decoded;
}

OverrideRow decodeOverrideRow(const json::Json& row) {
  json::requireObject(row, "an override row");
  OverrideRow decoded;
  decoded.id = json::requireUUID(row, "id");
  decoded.classID = json::requireUUID(row, "class_id");
  decoded.date = json::requireText(row, "date");
  decoded.kind = json::requireText(row, "kind");
  // The times and the room are independent: a row with room "B2" and no times decodes to "B2" with
  // both times none.
  decoded.startTime = json::optionalText(row, "start_time");
  decoded.endTime = json::optionalText(row, "end_time");
  decoded.room = json::optionalText(row, "room");
  return decoded;
}

EventRow decodeEventRow(const json::Json& row) {
  json::requireObject(row, "an event row");
  EventRow decoded;
  decoded.id = json::requireUUID(row, "id");
  decoded.date = json::requireText(row, "date");
  decoded.title = json::requireText(row, "title");
  // Events need both times, unlike override and exam rows, where a missing time reads as none.
  decoded.startTime = json::requireText(row, "start_time");
  decoded.endTime = json::requireText(row, "end_time");
  decoded.room = json::requireText(row, "room");
  decoded.color = json::requireText(row, "color");
  decoded.customHex = json::optionalText(row, "custom_hex");
  decoded.notes = json::requireText(row, "notes");
  decoded.status = json::requireText(row, "status");
  decoded.reminderLeads = json::optionalIntegers(row, "reminder_leads");
  // A row without a span leaves this none; no length is filled in here.
  decoded.spanDays = json::optionalInteger(row, "span_days");
  return decoded;
}

RangeRow decodeRangeRow(const json::Json& row) {
  json::requireObject(row, "a day-off range row");
  // All four members are strings, so swapping two of these values would compile and silently
  // exchange them.
  return RangeRow{json::requireUUID(row, "id"), json::requireText(row, "start_date"),
                  json::requireText(row, "end_date"), json::requireText(row, "label")};
}

TermRow decodeTermRow(const json::Json& row) {
  json::requireObject(row, "a term row");
  // Both dates are optional, so an empty object still decodes, to a term with neither date.
  return TermRow{json::optionalText(row, "start_date"), json::optionalText(row, "end_date")};
}

ExamServerRow decodeExamRow(const json::Json& row) {
  json::requireObject(row, "an exam row");
  ExamServerRow decoded;
  decoded.id = json::requireUUID(row, "id");
  decoded.code = json::requireText(row, "code");
  decoded.subject = json::requireText(row, "subject");
  decoded.type = json::requireText(row, "type");
  decoded.notes = json::requireText(row, "notes");
  decoded.room = json::requireText(row, "room");
  decoded.date = json::requireText(row, "date");
  // An exam needs its date but may lack either time, so code that uses the times must handle none.
  decoded.startTime = json::optionalText(row, "start_time");
  decoded.endTime = json::optionalText(row, "end_time");
  decoded.classSubject = json::optionalText(row, "class_subject");
  decoded.status = json::requireText(row, "status");
  decoded.flagged = json::requireBoolean(row, "flagged");
  decoded.source = json::requireText(row, "source");
  decoded.scanID = json::optionalUUID(row, "scan_id");
  decoded.grade = json::optionalText(row, "grade");
  decoded.reminderLeads = json::optionalIntegers(row, "reminder_leads");
  return decoded;
}

}  // namespace quorvel
