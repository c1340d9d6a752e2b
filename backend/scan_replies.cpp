/*
 * Turns the parsed JSON answers of the timetable, event and exam readings into typed values. Each
 * reply decoder demands an object, takes its own keys, and hands the list member to
 * `json::decodeRows` with the matching row decoder from the unnamed namespace. An exception from a
 * row passes straight through the reply decoder, so one bad row costs the caller the whole answer
 * and no partly filled value gets out.
 */
#include "backend/scan_replies.h"

#include "backend/row_fields.h"

namespace quorvel {

namespace {

ScanRow decodeScanRow(const json::Json& row) {
  json::requireObject(row, "a class read from the photo");
  // The values must stand in the member order of ScanRow: five of the required ones are text, so
  // two swapped lines would still compile. Braces also fix the evaluation from left to right, so
  // the first bad key in this order is the one reported.
  return ScanRow{json::requireText(row, "subject"),    json::requireText(row, "room"),
                 json::requireText(row, "type"),       json::requireInteger(row, "day"),
                 json::requireText(row, "start"),      json::requireText(row, "end"),
                 json::requireBoolean(row, "flagged"), json::optionalText(row, "color_hex")};
}

ScanEventRow decodeScanEventRow(const json::Json& row) {
  json::requireObject(row, "an event read from the picture");
  ScanEventRow decoded;
  decoded.title = json::requireText(row, "title");
  // A picture may name an event without saying when it is, so the date and times may be absent.
  // The reason further down is required even when `uncertain` is false.
  decoded.date = json::optionalText(row, "date");
  decoded.start = json::optionalText(row, "start");
  decoded.end = json::optionalText(row, "end");
  decoded.endDate = json::optionalText(row, "end_date");
  decoded.location = json::requireText(row, "location");
  decoded.description = json::requireText(row, "description");
  decoded.url = json::requireText(row, "url");
  decoded.uncertain = json::requireBoolean(row, "uncertain");
  decoded.uncertainReason = json::requireText(row, "uncertain_reason");
  return decoded;
}

ExamScanRow decodeExamScanRow(const json::Json& row) {
  json::requireObject(row, "an exam read from the pages");
  ExamScanRow decoded;
  decoded.code = json::requireText(row, "code");
  decoded.subject = json::requireText(row, "subject");
  decoded.type = json::requireText(row, "type");
  // Unlike an event, an exam must have its date; just the two times may be absent.
  decoded.date = json::requireText(row, "date");
  decoded.start = json::optionalText(row, "start");
  decoded.end = json::optionalText(row, "end");
  decoded.room = json::requireText(row, "room");
  decoded.notes = json::requireText(row, "notes");
  decoded.flagged = json::requireBoolean(row, "flagged");
  decoded.flagReason = json::requireText(row, "flag_reason");
  return decoded;
}

}  // namespace

// An absent date or start counts as empty text but keeps its separator: "Trip" on 2025-05-30
// without a start gives "Trip|2025-05-30|".
std::string ScanEventRow::id() const { return title + "|" + date.value_or("") + "|" + start.value_or(""); }

ScanResponse decodeScanResponse(const json::Json& reply) {
  json::requireObject(reply, "the timetable reading");
  return ScanResponse{json::requireText(reply, "scan_id"), json::requireBoolean(reply, "has_colors"),
                      json::decodeRows<ScanRow>(json::requireMember(reply, "classes"), "the classes", decodeScanRow),
                      json::requireInteger(reply, "remaining")};
}

EventScanResponse decodeEventScanResponse(const json::Json& reply) {
  json::requireObject(reply, "the event reading");
  return EventScanResponse{
      json::requireText(reply, "scan_id"),
      json::decodeRows<ScanEventRow>(json::requireMember(reply, "events"), "the events", decodeScanEventRow),
      json::requireInteger(reply, "remaining")};
}

ExamScanResponse decodeExamScanResponse(const json::Json& reply) {
  json::requireObject(reply, "the exam reading");
  ExamScanResponse decoded;
  decoded.scanID = json::requireText(reply, "scan_id");
  decoded.exams = json::decodeRows<ExamScanRow>(json::requireMember(reply, "exams"), "the exams", decodeExamScanRow);
  decoded.pages = json::requireInteger(reply, "pages");
  // Stays empty when the key is absent, so a reply that says nothing about truncation differs from
  // one that says false.
  decoded.truncated = json::optionalBoolean(reply, "truncated");
  decoded.remaining = json::requireInteger(reply, "remaining");
  return decoded;
}

}  // namespace quorvel
