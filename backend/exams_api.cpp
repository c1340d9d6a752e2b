/*
 * Uploads, deletes and fetches the signed-in user's exams through the backend client. Uploads and
 * deletions first drop entries that do not qualify, without an error, and then send what is left.
 */
#include "backend/auth_service.h"
#include "backend/backend_client.h"
#include "backend/row_fields.h"
#include "platform/foundation/uuid.h"

#include "backend/exam_rows.h"
#include "model/exam.h"

namespace quorvel {

namespace {

constexpr std::size_t examBatchSize = 150;

}  // namespace

Awaitable<void> AuthService::upsertExams(std::vector<Exam> exams) {
  const std::string user = requireUser();
  std::vector<json::Json> payloads;
  for (const Exam& exam : exams)
    if (isUploadableExam(exam)) payloads.push_back(examPayload(exam, user));
  // Batches go one after another, so a call that throws stops the later ones after the earlier
  // ones were sent. With 320 payloads the ranges are 0 to 149, 150 to 299 and 300 to 319; with
  // none, no request is made.
  for (std::size_t first = 0; first < payloads.size(); first += examBatchSize) {
    const std::size_t last = std::min(payloads.size(), first + examBatchSize);
    json::Json batch = json::Json::array();
    for (std::size_t index = first; index < last; ++index) batch.push_back(payloads[index]);
    co_await backend.from("exams").upsert(std::move(batch)).execute();
  }
}

Awaitable<void> AuthService::deleteExams(std::vector<std::string> ids) {
  std::vector<std::string> kept;
  for (const std::string& id : ids)
    if (isUUID(id)) kept.push_back(lowercased(id));
  if (kept.empty()) co_return;
  co_await backend.from("exams").remove().in("id", kept).execute();
}

Awaitable<std::vector<Exam>> AuthService::fetchExams() {
  // Called only for its check, since the query itself does not use the user's id.
  requireUser();
  // Within one date, exams without a start time come after the timed ones.
  const json::Json reply = co_await backend.from("exams")
                               .select("*")
                               .order("date", SortOrder::ascending, NullsPlacement::last)
                               .order("start_time", SortOrder::ascending, NullsPlacement::last)
                               .fetch();
  std::vector<Exam> exams;
  for (const ExamServerRow& row : json::decodeRows<ExamServerRow>(reply, "the exams", decodeExamRow))
    exams.push_back(examFromRow(row));
  co_return exams;
}

}  // namespace quorvel
