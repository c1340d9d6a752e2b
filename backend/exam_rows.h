#pragma once
// The `exams` table's rows as the app writes them, and the exams made of the rows read
// back: exactly seventeen keys written, ids and scan ids in lower case both ways,
// absent values as nulls.
//
//   json::Json body = examPayload(exam, userID);
//   Exam exam = examFromRow(decodeExamRow(row));

#include <string>

#include "backend/planner_rows.h"
#include "model/exam.h"
#include "model/json_value.h"

namespace quorvel {

// An exam fit to upload: a UUID id, a day key date, a subject that is not blank, and
// either no end or a start strictly before it.
bool isUploadableExam(const Exam& exam);

json::Json examPayload(const Exam& exam, const std::string& userID);

Exam examFromRow(const ExamServerRow& row);

}  // namespace quorvel
