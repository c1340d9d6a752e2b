/*
 * Runs whole scans against a scripted backend and checks the phases, the waits, the uploaded
 * picture and the texts left by failures. Each test grants consent where it needs it, scripts a
 * reply, starts a scan as a task and then turns the main queue until a phase or the end is
 * reached. The closing waits run on the fixture's clock, so a successful scan stays in its
 * checking step until the test advances it. `start` clears the outcome of the scan before, which
 * lets one test run several in a row.
 */
#include "screens/14-photo-input/scan_controller.h"

#include <gtest/gtest.h>

#include "app/model/testing/app_model_fixture.h"
#include "backend/scan_failures.h"
#include "model/json_fields.h"
#include "platform/foundation/base64.h"
#include "platform/image/test_bitmap.h"
#include "platform/runtime/testing/run_task.h"
#include "stores/scan_consent.h"

namespace quorvel {
namespace {

constexpr std::string_view scanPath = "/functions/v1/scan-schedule";

// Builds a reply with the given number of rows, all on day 0 at the same hour and differing in
// their subject; 0 gives an empty list, the case of a photo without classes.
std::string replyWith(int classCount) {
  std::string rows;
  for (int index = 0; index < classCount; ++index) {
    if (!rows.empty()) rows += ",";
    rows += R"({"subject": "S)" + std::to_string(index) +
            R"(", "room": "", "type": "", "day": 0, "start": "08:00", "end": "09:00", "flagged": false})";
  }
  return R"({"scan_id": "scan-9", "has_colors": false, "remaining": 3, "classes": [)" + rows + "]}";
}

class ScanControllerTest : public AppModelTest {
protected:
  void SetUp() override {
    AppModelTest::SetUp();
    // Replaces the base fixture's model with a signed-in one that talks to the scripted service.
    model = signedInModel(service);
  }
  void consent() { model->scanConsent.grant(ScanConsent::Kind::schedule); }

  // Starts a scan of a 4000 × 3000 photo and turns the queue until it has begun (its reset
  // done); `result` and `done` fill in when it ends.
  void start() {
    result.reset();
    done = false;
    bool begun = false;
    // Decoded here, outside the main queue's work, as the photo input does on the worker pool.
    ImageRef photo = Image::decode(::quorvel::testing::patternBitmap(4000, 3000));
    (void)Task::start(scanOnce(controller, std::move(photo), *model, result, begun),
                      [this](std::exception_ptr) { done = true; });
    // The flag is set before the scan is entered, and the scan does its reset ahead of its first
    // suspension, so the old failure and classes are gone when this returns.
    runMainQueueUntil([&] { return begun; });
  }
  // The controller is taken by value, so the task has its own share; the other references point
  // into the fixture and into `start`, which waits until `begun` has been written.
  static Awaitable<void> scanOnce(std::shared_ptr<ScanController> scanner, ImageRef photo, AppModel& on,
                                  std::optional<std::optional<std::vector<ClassItem>>>& into, bool& begun) {
    begun = true;
    into.emplace(co_await scanner->scan(std::move(photo), on));
  }
  void waitFor(ScanPhase phase) {
    // Also stops when the scan has ended, so one that fails early does not keep the test waiting
    // for a phase it will not reach. Callers check the phase afterwards.
    runMainQueueUntil([&] { return controller->phase.get() == phase || done; });
  }

  ScriptedService service;
  std::shared_ptr<ScanController> controller = ScanController::create();
  // The outer optional tells whether the scan returned at all, the inner one whether it returned
  // classes.
  std::optional<std::optional<std::vector<ClassItem>>> result;
  bool done = false;
};

TEST_F(ScanControllerTest, AReadPhotoWalksTheFourStepsAndArrivesAfterTheClosingWaits) {
  consent();
  // One class gives the short building wait of 0.99 s; 30 would give 3.6 s and so test the 2.4 s
  // cap.
  for (int count : {1, 30}) {
    SCOPED_TRACE(count);
    service.reply(std::string(scanPath), replyWith(count));
    start();
    waitFor(ScanPhase::checking);
    ASSERT_EQ(controller->phase.get(), ScanPhase::checking);
    EXPECT_EQ(controller->found.get().size(), static_cast<std::size_t>(count));
    // Stops 0.01 s short of the 0.65 s checking step; the next 0.01 s must tip it over. The
    // building step is probed in the same way.
    clock->advance(0.64);
    EXPECT_EQ(controller->phase.get(), ScanPhase::checking);
    clock->advance(0.01);
    EXPECT_EQ(controller->phase.get(), ScanPhase::building);
    clock->advance(buildingSeconds(count) - 0.01);
    EXPECT_FALSE(done);
    clock->advance(0.01);
    runMainQueueUntil([&] { return done; });
    ASSERT_TRUE(result && *result);
    EXPECT_EQ((*result)->size(), static_cast<std::size_t>(count));
    EXPECT_EQ((*result)->front().scanID, "scan-9");
  }
  EXPECT_DOUBLE_EQ(buildingSeconds(1), 0.99);
  EXPECT_DOUBLE_EQ(buildingSeconds(16), 2.34);
  EXPECT_DOUBLE_EQ(buildingSeconds(17), 2.4);
}

TEST_F(ScanControllerTest, ThePhotoIsSentAtMostSixteenHundredWideAsJpeg) {
  consent();
  service.reply(std::string(scanPath), replyWith(1));
  start();
  waitFor(ScanPhase::checking);
  // The sent request is unpacked again: the JSON body, then its Base64 text, then the JPEG, whose
  // size shows 4000 × 3000 reduced to 1600 × 1200.
  const std::vector<std::string> bodies = service.bodiesTo(std::string(scanPath));
  ASSERT_EQ(bodies.size(), 1u);
  const json::Json body = json::Json::parse(bodies[0]);
  EXPECT_EQ(body["mime"], "image/jpeg");
  const std::optional<std::string> jpeg = base64::decode(body["image"].get<std::string>());
  ASSERT_TRUE(jpeg);
  const ImageRef sent = Image::decode(*jpeg);
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(sent->width(), 1600);
  EXPECT_EQ(sent->height(), 1200);
}

TEST_F(ScanControllerTest, FailuresLeaveTheirTextThePhaseWhereItWasAndNothingFound) {
  consent();
  struct Case {
    const char* name;
    int status;
    std::string body;
    std::string failure;
  };
  // The first two cases carry a message of their own, the limit even with its number from the
  // body; the server error falls back to the general text.
  for (const Case& c :
       {Case{"no rows", 200, replyWith(0), ScanFailure(ScanFailureCase::noClasses).message()},
        Case{"the day's limit", 429, R"({"limit": 5})", ScanFailure(ScanFailureCase::limit, 5).message()},
        Case{"a server error", 500, "{}", std::string(unreadableTimetableText)}}) {
    SCOPED_TRACE(c.name);
    service.reply(std::string(scanPath), c.body, c.status);
    start();
    runMainQueueUntil([&] { return done; });
    // The scan has to return none rather than throw: an exception would leave the outer optional
    // empty.
    ASSERT_TRUE(result);
    EXPECT_FALSE(*result);
    EXPECT_EQ(controller->failure.get(), c.failure);
    EXPECT_TRUE(controller->found.get().empty());
    EXPECT_NE(controller->phase.get(), ScanPhase::checking);
  }
}

TEST_F(ScanControllerTest, WithoutConsentNothingIsSent) {
  start();
  runMainQueueUntil([&] { return done; });
  EXPECT_EQ(controller->failure.get(), ScanFailure(ScanFailureCase::consentRequired).message());
  // The refusal comes before any upload notice, so the phase never moves on to reading.
  EXPECT_EQ(controller->phase.get(), ScanPhase::uploading);
  EXPECT_EQ(service.countTo(std::string(scanPath)), 0);
}

TEST_F(ScanControllerTest, ASecondScanStartsFromAResetAndAReleasedControllerDropsItsProgress) {
  consent();
  service.reply(std::string(scanPath), "{}", 500);
  start();
  runMainQueueUntil([&] { return done; });
  ASSERT_TRUE(controller->failure.get());
  ASSERT_EQ(controller->phase.get(), ScanPhase::reading) << "where the failed scan left it";
  service.reply(std::string(scanPath), replyWith(2));
  {
    std::vector<ScanPhase> seen;
    // Declared after `seen`, so the observation ends before the list it writes to. The block also
    // closes it before the controller is released below.
    const Subscription watch = controller->phase.observe([&] { seen.push_back(controller->phase.get()); });
    start();
    EXPECT_FALSE(controller->failure.get());
    EXPECT_TRUE(controller->found.get().empty());
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), ScanPhase::uploading);
    waitFor(ScanPhase::checking);
    // Enough for any number of classes: the two waits add up to at most 0.65 + 2.4 = 3.05 s, and
    // to 1.73 s for these two.
    clock->advance(3.1);
    runMainQueueUntil([&] { return done; });
  }

  std::weak_ptr<ScanController> released = controller;
  start();
  controller.reset();
  EXPECT_FALSE(released.expired()) << "the running scan keeps it";
  // `waitFor` reads the fixture's controller, which is now empty, so the phase is watched through
  // the weak pointer. The shares locked here last no longer than the check.
  runMainQueueUntil([&] { return released.lock() == nullptr || released.lock()->phase.get() == ScanPhase::checking; });
  clock->advance(3.1);
  runMainQueueUntil([&] { return done; });
  EXPECT_TRUE(released.expired());
}

TEST(ScanPhaseTest, RawValuesNumberTheSteps) {
  EXPECT_EQ(scanPhaseFromRawValue(0), ScanPhase::uploading);
  EXPECT_EQ(scanPhaseFromRawValue(3), ScanPhase::building);
  EXPECT_FALSE(scanPhaseFromRawValue(4));
  EXPECT_FALSE(scanPhaseFromRawValue(-1));
}

}  // namespace
}  // namespace quorvel
