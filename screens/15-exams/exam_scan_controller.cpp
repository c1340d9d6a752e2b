/*
 * Runs one scan from upload to pending exams. It sends the JPEG data of all pages in a single
 * request, moves the observed phase along as the upload ends and the reply arrives, and maps each
 * row of the reply to an exam. Failures of the request and an empty reply end in the failure text
 * and no value. The result fields are filled only after a usable reply.
 */
#include "screens/15-exams/exam_scan_controller.h"

#include "app/model/app_model.h"
#include "backend/auth_service.h"
#include "backend/scan_failures.h"
#include "backend/scan_replies.h"
#include "platform/foundation/uuid.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/pause.h"
#include "platform/runtime/task.h"
#include "platform/text/case_mapping.h"
#include "platform/ui/view/views.h"

namespace quorvel {

namespace {

constexpr double checkingPause = 0.7;

// Each row gets a new id, so two equal rows still become two exams. The scan id is stored in lower
// case: "SCAN-UPPER" becomes "scan-upper".
Exam pendingExam(const ExamScanRow& row, const std::string& scanID) {
  return Exam{.id = makeUUID(),
              .code = row.code,
              .subject = row.subject,
              .type = row.type,
              .notes = row.notes,
              .room = row.room,
              .date = row.date,
              .start = row.start,
              .end = row.end,
              .status = Exam::Status::pending,
              .flagged = row.flagged,
              .flagReason = row.flagReason,
              .source = "scan",
              .scanID = text::lowercased(scanID)};
}

}  // namespace

// The pages are held by value, but the controller and the model are used again after each wait, so
// the caller keeps both alive until the scan ends.
Awaitable<std::optional<std::vector<Exam>>> ExamScanController::scan(std::vector<ExamPage> pages, AppModel& model) {
  // One controller can scan again, so the values of the last scan are cleared before anything is
  // sent.
  phase.set(ExamScanPhase::uploading);
  found.set(0);
  failure.set(std::nullopt);
  truncated.set(false);
  std::vector<std::string> jpegs;
  jpegs.reserve(pages.size());
  for (const ExamPage& page : pages) jpegs.push_back(page.jpeg);
  // The network layer reports the last byte on the main queue; a controller gone by then hears nothing.
  std::function<void()> onUploaded = [weak = weak_from_this()] {
    if (std::shared_ptr<ExamScanController> controller = weak.lock()) controller->phase.set(ExamScanPhase::reading);
  };
  ExamScanResponse reply;
  try {
    reply = co_await model.auth.scanExams(std::move(jpegs), std::move(onUploaded));
    // Thrown here so that an empty list takes the same way out as a refusal by the service, with
    // its own message.
    if (reply.exams.empty()) throw ExamScanFailure(ExamScanFailureCase::noExams);
  } catch (const ExamScanFailure& scanFailure) {
    failure.set(scanFailure.message());
    co_return std::nullopt;
  } catch (...) {
    // A cancelled upload included: the sheet tells a cancelled reading apart itself.
    failure.set(std::string(examScanDefaultFailure));
    co_return std::nullopt;
  }
  truncated.set(reply.truncated.value_or(false));
  // Set before the phase changes, so the number is there when the checking step is first shown.
  found.set(static_cast<int>(reply.exams.size()));
  views::withAnimation(Animation::spring(0.5, 0.85), [this] { phase.set(ExamScanPhase::checking); });
  // A cancelled pause only ends early; the exams are still returned.
  co_await pause(checkingPause);
  std::vector<Exam> exams;
  exams.reserve(reply.exams.size());
  for (const ExamScanRow& row : reply.exams) exams.push_back(pendingExam(row, reply.scanID));
  co_return exams;
}

}  // namespace quorvel
