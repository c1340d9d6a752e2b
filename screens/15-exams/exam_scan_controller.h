#pragma once
// Sends the pages of an exam calendar to the backend's exam reading function and turns
// the exams of its answer into pending exams for the student's review, publishing the
// phase, the number found and whether the service read only part of the pages. One per
// exam scan sheet, which shows the phase and the failure. Main queue only; held in a
// shared pointer so that the upload's progress report can hold it weakly.
//
//   std::shared_ptr<ExamScanController> controller = std::make_shared<ExamScanController>();
//   std::optional<std::vector<Exam>> exams = co_await controller->scan(pages, model);
//   if (!exams) show(*controller->failure.get());

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/exam.h"
#include "platform/observation/observed.h"
#include "platform/runtime/awaitable.h"
#include "screens/15-exams/exam_page.h"

namespace quorvel {

class AppModel;

enum class ExamScanPhase { uploading, reading, checking };

inline constexpr std::string_view examScanDefaultFailure =
    "The pages could not be read. Try clearer, straight-on photos or the original PDF.";

class ExamScanController final : public std::enable_shared_from_this<ExamScanController> {
public:
  Observed<ExamScanPhase> phase{ExamScanPhase::uploading};
  Observed<int> found{0};
  Observed<std::optional<std::string>> failure;
  Observed<bool> truncated{false};

  // The exams read (never an empty list), or none with `failure` set. Never throws.
  Awaitable<std::optional<std::vector<Exam>>> scan(std::vector<ExamPage> pages, AppModel& model);
};

}  // namespace quorvel
