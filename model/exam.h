#pragma once
// One exam of the student: what, when and where, the timetable subject it belongs to,
// whether the student has confirmed it, and the grade. Stored as a JSON list under
// "quorvel.exams.v1", which the widget extension reads and decodes with this same
// record, so the keys and their reading rules are a contract.
//
//   Exam exam = Exam::newManual(Clock::shared().now());
//   exam.grade = Exam::cleanGrade(typed);

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/foundation/date.h"

namespace quorvel {

struct Exam {
  // Exams read from a scan stay pending until the student reviews them.
  enum class Status { pending, accepted };

  std::string id;
  std::string code;
  std::string subject;
  std::string type;
  std::string notes;
  std::string room;
  std::string date;                  // day key "yyyy-MM-dd"
  std::optional<std::string> start;  // "HH:mm"
  std::optional<std::string> end;
  std::optional<std::string> classSubject;
  Status status = Status::accepted;
  bool flagged = false;
  std::string flagReason;
  std::optional<std::string> source;  // "manual" or "scan"
  std::optional<std::string> scanID;
  std::optional<std::string> grade;
  std::optional<std::vector<std::int64_t>> reminderLeads;  // absent: the defaults apply; empty: no reminders

  // A new accepted exam made by hand on the day of `date`, starting at 09:00.
  static Exam newManual(Date date);
  // Trimmed of white space and line breaks, then at most its first 10 characters; none when empty.
  // The exam screens call it `dayPrefix`.
  static std::optional<std::string> cleanGrade(const std::optional<std::string>& grade);

  friend bool operator==(const Exam&, const Exam&) = default;
};

void to_json(nlohmann::ordered_json& value, Exam::Status status);
void from_json(const nlohmann::ordered_json& value, Exam::Status& status);
void to_json(nlohmann::ordered_json& value, const Exam& exam);
// "id", "subject" and "date" are required; every other key may be absent or null.
void from_json(const nlohmann::ordered_json& value, Exam& exam);

}  // namespace quorvel
