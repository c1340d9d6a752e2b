/*
 * Decides which exams may be sent, turns an exam into the JSON of a table row, and turns a decoded
 * row back into an exam. The two directions are not mirror images: writing fills in or cleans some
 * values that reading then takes as they come.
 */
#include "backend/exam_rows.h"

#include "backend/auth_service.h"
#include "backend/row_fields.h"
#include "backend/schedule_rows.h"
#include "model/clock_time.h"
#include "model/day_key.h"
#include "model/exam.h"
#include "platform/foundation/uuid.h"
#include "platform/text/splitting.h"

namespace quorvel {

bool isUploadableExam(const Exam& exam) {
  if (!isUUID(exam.id) || !dayFormatter().parse(exam.date)) return false;
  // Only this test uses the trimmed copy; the payload sends the subject with its spaces.
  if (text::trimmed(exam.subject, text::TrimSet::whitespace).empty()) return false;
  if (!exam.end) return true;
  // An end without a start is refused, and so are equal times: 09:00 to 09:00 fails the strict
  // comparison.
  return exam.start && minutesSinceMidnight(*exam.start) < minutesSinceMidnight(*exam.end);
}

json::Json examPayload(const Exam& exam, const std::string& userID) {
  // The flag reason has no key here, and an absent source goes out as "manual".
  return json::Json{{"id", lowercased(exam.id)},
                    {"user_id", lowercased(userID)},
                    {"code", exam.code},
                    {"subject", exam.subject},
                    {"type", exam.type},
                    {"notes", exam.notes},
                    {"room", exam.room},
                    {"date", exam.date},
                    {"start_time", json::textOrNull(exam.start)},
                    {"end_time", json::textOrNull(exam.end)},
                    {"class_subject", json::textOrNull(exam.classSubject)},
                    {"status", exam.status == Exam::Status::accepted ? "accepted" : "pending"},
                    {"flagged", exam.flagged},
                    {"source", exam.source.value_or("manual")},
                    {"scan_id", json::textOrNull(lowercasedIfPresent(exam.scanID))},
                    {"grade", json::textOrNull(Exam::cleanGrade(exam.grade))},
                    {"reminder_leads", integersOrNull(exam.reminderLeads)}};
}

Exam examFromRow(const ExamServerRow& row) {
  Exam exam;
  exam.id = lowercased(row.id);
  exam.code = row.code;
  exam.subject = row.subject;
  exam.type = row.type;
  exam.notes = row.notes;
  exam.room = row.room;
  exam.date = row.date;
  exam.start = clockPrefix(row.startTime);
  exam.end = clockPrefix(row.endTime);
  exam.classSubject = row.classSubject;
  // Only the exact text "pending" gives a pending exam; every other status text reads as accepted,
  // whereas the payload writes "pending" for everything but accepted.
  exam.status = row.status == "pending" ? Exam::Status::pending : Exam::Status::accepted;
  exam.flagged = row.flagged;
  exam.flagReason.clear();
  exam.source = row.source;
  exam.scanID = lowercasedIfPresent(row.scanID);
  exam.grade = row.grade;
  exam.reminderLeads = row.reminderLeads;
  return exam;
}

}  // namespace quorvel
