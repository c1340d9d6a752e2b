/*
 * Creates exams, cleans typed grades and converts exam records to and from JSON. The reader
 * accepts records that lack some of the keys the writer puts in and fills those members with
 * defaults. The status has its own pair of converters, which the exam converters reach through the
 * JSON library.
 */
#include "model/exam.h"

#include "model/day_key.h"
#include "model/json_fields.h"
#include "platform/foundation/uuid.h"
#include "platform/text/graphemes.h"
#include "platform/text/splitting.h"

namespace quorvel {

namespace {

// Counted in graphemes, so a letter with a combining accent counts once and is not cut apart.
constexpr std::size_t gradeLength = 10;

}  // namespace

// Members not set here keep their declared defaults: subject, code and room stay empty and there
// is no end time.
Exam Exam::newManual(Date date) {
  Exam exam;
  exam.id = makeUUID();
  exam.type = "Exam";
  exam.date = dayFormatter().format(date);
  exam.start = "09:00";
  exam.source = "manual";
  return exam;
}

// Trimming comes before the cut, so leading spaces do not use up the ten characters: "  17  "
// gives "17".
std::optional<std::string> Exam::cleanGrade(const std::optional<std::string>& grade) {
  if (!grade) return std::nullopt;
  const std::string trimmed = text::trimmed(*grade, text::TrimSet::whitespaceAndNewlines);
  if (trimmed.empty()) return std::nullopt;
  return text::graphemePrefix(trimmed, gradeLength);
}

void to_json(nlohmann::ordered_json& value, Exam::Status status) {
  value = status == Exam::Status::pending ? "pending" : "accepted";
}

// A value of another type equals neither word, so a number ends in the same exception as an
// unknown word.
void from_json(const nlohmann::ordered_json& value, Exam::Status& status) {
  if (value == "pending") {
    status = Exam::Status::pending;
  } else if (value == "accepted") {
    status = Exam::Status::accepted;
  } else {
    throw json::DecodingError("\"status\" is neither \"pending\" nor \"accepted\"");
  }
}

void to_json(nlohmann::ordered_json& value, const Exam& exam) {
  value = nlohmann::ordered_json::object();
  value["id"] = exam.id;
  value["code"] = exam.code;
  value["subject"] = exam.subject;
  value["type"] = exam.type;
  value["notes"] = exam.notes;
  value["room"] = exam.room;
  value["date"] = exam.date;
  json::putIfPresent(value, "start", exam.start);
  json::putIfPresent(value, "end", exam.end);
  json::putIfPresent(value, "classSubject", exam.classSubject);
  value["status"] = exam.status;
  value["flagged"] = exam.flagged;
  value["flagReason"] = exam.flagReason;
  json::putIfPresent(value, "source", exam.source);
  json::putIfPresent(value, "scanID", exam.scanID);
  json::putIfPresent(value, "grade", exam.grade);
  json::putIfPresent(value, "reminderLeads", exam.reminderLeads);
}

void from_json(const nlohmann::ordered_json& value, Exam& exam) {
  json::requireObject(value, "an exam");
  // Filled apart and moved in at the end, so a field that throws leaves `exam` as it was.
  Exam read;
  read.id = json::requireText(value, "id");
  read.code = json::optionalText(value, "code").value_or("");
  read.subject = json::requireText(value, "subject");
  read.type = json::optionalText(value, "type").value_or("");
  read.notes = json::optionalText(value, "notes").value_or("");
  read.room = json::optionalText(value, "room").value_or("");
  read.date = json::requireText(value, "date");
  read.start = json::optionalText(value, "start");
  read.end = json::optionalText(value, "end");
  read.classSubject = json::optionalText(value, "classSubject");
  // Absent or null keeps the default, accepted; any other value must be one of the two words, or
  // the whole read fails.
  if (const auto status = value.find("status"); status != value.end() && !status->is_null())
    read.status = status->get<Exam::Status>();
  read.flagged = json::optionalBoolean(value, "flagged").value_or(false);
  read.flagReason = json::optionalText(value, "flagReason").value_or("");
  read.source = json::optionalText(value, "source");
  read.scanID = json::optionalText(value, "scanID");
  read.grade = json::optionalText(value, "grade");
  read.reminderLeads = json::optionalIntegers(value, "reminderLeads");
  exam = std::move(read);
}

}  // namespace quorvel
