#pragma once
// The rows of the `exams` table as the app writes and reads them: exactly seventeen
// keys written, ids and scan ids in lower case both ways, absent values as nulls.
//
//   json::Json body = examPayload(exam, userID);
//   Exam exam = examFromRow(decodeExamRow(row));

#include <optional>
#include <string>
#include <vector>

#include "model/exam.h"
#include "model/json_fields.h"

namespace quorvel {

// An exam fit to upload: a UUID id, a day key date, a subject that is not blank, and
// either no end or a start strictly before it.
bool isUploadableExam(const Exam& exam);

json::Json examPayload(const Exam& exam, const std::string& userID);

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
  std::optional<std::vector<int>> reminderLeads;
  friend bool operator==(const ExamServerRow&, const ExamServerRow&) = default;
};

// Fails with `json::DecodingError` when a required key is missing or null, or an id is no UUID.
ExamServerRow decodeExamRow(const json::Json& row);
Exam examFromRow(const ExamServerRow& row);

}  // namespace quorvel
