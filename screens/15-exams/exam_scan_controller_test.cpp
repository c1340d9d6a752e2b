/*
 * Runs whole scans against a scripted service and checks what the controller returns and
 * publishes. The fixture's scan() starts the coroutine, turns the main queue until it has finished
 * and hands back its result. One controller serves all scans of a test, which lets the second test
 * see whether values of an earlier scan survive.
 */
#include "screens/15-exams/exam_scan_controller.h"

#include <gtest/gtest.h>

#include "app/model/testing/app_model_fixture.h"
#include "platform/runtime/task.h"
#include "platform/runtime/testing/run_task.h"
#include "stores/scan_consent.h"

namespace quorvel {
namespace {

constexpr const char* scanPath = "/functions/v1/scan-exams";

// Gives the rows joined by commas, without the brackets of the list. Only row 0 is flagged, though
// each row carries a reason. The day is 10 plus the index modulo 10, so twelve rows run from June
// 10 to 19 and then repeat the 10th and 11th.
std::string examRows(int count) {
  std::string rows;
  for (int index = 0; index < count; ++index) {
    if (index) rows += ",";
    rows += R"({"code": "C)" + std::to_string(index) + R"(", "subject": "Subject )" + std::to_string(index) +
            R"(", "type": "Exam", "date": "2025-06-1)" + std::to_string(index % 10) +
            R"(", "start": "09:00", "room": "A1", "notes": "", "flagged": )" + (index == 0 ? "true" : "false") +
            R"(, "flag_reason": "blurry"})";
  }
  return rows;
}

class ExamScanControllerTest : public AppModelTest {
protected:
  ScriptedService service;
  std::shared_ptr<ExamScanController> controller = std::make_shared<ExamScanController>();

  // Consent is granted last because it belongs to the signed-in model, which replaces the one the
  // base class set up.
  void SetUp() override {
    AppModelTest::SetUp();
    model = signedInModel(service);
    model->scanConsent.grant(ScanConsent::Kind::exams);
  }

  std::optional<std::vector<Exam>> scan() {
    // The outer optional tells whether the task stored anything, the inner one is the scan's own
    // answer. A task that ended without storing reads as a failed scan.
    std::optional<std::optional<std::vector<Exam>>> result;
    bool done = false;
    std::vector<ExamPage> pages{ExamPage{.id = "one", .jpeg = "jpeg one"}, ExamPage{.id = "two", .jpeg = "jpeg two"}};
    (void)Task::start(storeResult(controller->scan(std::move(pages), *model), result),
                      [&](std::exception_ptr) { done = true; });
    // The clock is moved on in each round so that the pause before the exams are returned can run
    // out.
    runMainQueueUntil([&] {
      advanceClockAlongRealTime(0.1);
      return done;
    });
    return result ? *result : std::nullopt;
  }
};

TEST_F(ExamScanControllerTest, ARepliedListBecomesPendingScannedExamsInItsOrder) {
  service.reply(scanPath, R"({"scan_id": "SCAN-UPPER", "exams": [)" + examRows(12) +
                              R"(], "pages": 2, "truncated": true, "remaining": 3})");
  const std::optional<std::vector<Exam>> exams = scan();
  ASSERT_TRUE(exams);
  ASSERT_EQ(exams->size(), 12u);
  EXPECT_EQ(controller->found.get(), 12);
  EXPECT_TRUE(controller->truncated.get());
  EXPECT_EQ(controller->phase.get(), ExamScanPhase::checking);
  EXPECT_EQ(controller->failure.get(), std::nullopt);
  // The subjects carry their index, so a changed order would fail here.
  for (std::size_t index = 0; index < exams->size(); ++index) {
    const Exam& exam = (*exams)[index];
    EXPECT_EQ(exam.subject, "Subject " + std::to_string(index));
    EXPECT_EQ(exam.status, Exam::Status::pending);
    EXPECT_EQ(exam.source, "scan");
    EXPECT_EQ(exam.scanID, "scan-upper");
    EXPECT_EQ(exam.classSubject, std::nullopt);
    EXPECT_EQ(exam.grade, std::nullopt);
    EXPECT_EQ(exam.reminderLeads, std::nullopt);
    EXPECT_EQ(exam.start, "09:00");
  }
  EXPECT_TRUE((*exams)[0].flagged);
  EXPECT_EQ((*exams)[0].flagReason, "blurry");
  EXPECT_NE((*exams)[0].id, (*exams)[1].id);
  // Both pages travel in one request.
  EXPECT_EQ(service.countTo(scanPath), 1);
}

// Four scans run in a row: a success, an empty list, a refusal and a success again. The failures
// must clear the number found by the first, and the last must clear the failure text.
TEST_F(ExamScanControllerTest, NoExamsOrAFailureLeaveTheMessageAndAScanStartsAfresh) {
  service.reply(scanPath, R"({"scan_id": "x", "exams": [)" + examRows(1) + R"(], "pages": 1, "remaining": 3})");
  ASSERT_TRUE(scan());
  EXPECT_FALSE(controller->truncated.get()) << "an absent flag counts as false";

  service.reply(scanPath, R"({"scan_id": "x", "exams": [], "pages": 1, "remaining": 3})");
  EXPECT_FALSE(scan());
  EXPECT_EQ(controller->failure.get(),
            "We could not find any exams in these pages. Check that the dates are visible and try again.");
  EXPECT_EQ(controller->found.get(), 0);

  // The limit in the message comes from the body of the 429 reply.
  service.reply(scanPath, R"({"limit": 4})", 429);
  EXPECT_FALSE(scan());
  EXPECT_EQ(controller->failure.get(), "You have reached today's limit of 4 exam scans. Try again tomorrow.");

  service.reply(scanPath, R"({"scan_id": "x", "exams": [)" + examRows(2) +
                              R"(], "pages": 1, "truncated": true, "remaining": 3})");
  ASSERT_TRUE(scan());
  EXPECT_EQ(controller->failure.get(), std::nullopt);
  EXPECT_EQ(controller->found.get(), 2);
}

}  // namespace
}  // namespace quorvel
