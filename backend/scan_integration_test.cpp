// The three picture readings from the app's side: what is sent, every answer mapped to
// its failure case and text (odd statuses from a loopback server standing in for the
// project, the refusals and readings from the real gateway), consent, and cancelling.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <random>

#include "backend/backend_client.h"
#include "backend/scan_failures.h"
#include "backend/scan_replies.h"
#include "backend/testing/backend_test_environment.h"
#include "model/exam.h"
#include "model/shared_storage.h"
#include "platform/foundation/base64.h"
#include "platform/foundation/uuid.h"
#include "platform/http/testing/loopback_server.h"
#include "platform/image/image.h"
#include "platform/image/test_bitmap.h"
#include "platform/runtime/log.h"
#include "platform/runtime/testing/run_task.h"
#include "server/gateway/testing/backend_fixture.h"

namespace quorvel {
namespace {

using server::testing::Backend;

// Handed to the gateway at its start. A page of this many raw bytes is sure to exceed it, because
// base64 turns 200000 bytes into 266668 characters.
constexpr std::size_t gatewayBodyLimit = 200000;

// A blank page: a real JPEG that the readers take in without finding anything.
std::string blankJpeg() {
  // The lambda runs once, on the first call; later calls copy the finished picture instead of
  // encoding it again.
  static const std::string jpeg = [] {
    std::string bitmap = testing::patternBitmap(160, 120);
    // The first 54 bytes stay as they are, and everything after them becomes 0xff, which wipes out
    // the pattern.
    std::fill(bitmap.begin() + 54, bitmap.end(), '\xff');
    return *Image::decode(bitmap)->jpegData(0.85);
  }();
  return jpeg;
}

std::string randomBytes(std::size_t size) {
  // The fixed seed makes each run send the same bytes, so a failure can be repeated.
  std::mt19937 generator(7);
  std::string bytes(size, '\0');
  for (char& byte : bytes) byte = static_cast<char>(generator());
  return bytes;
}

// Replaces the whole stored map, so a kind that is not named loses the consent it had before.
void consentTo(std::string_view kinds) { sharedDefaults().setData("quorvel.scanconsent.v1", std::string(kinds)); }

// One gateway process serves the whole suite, so what it remembers outlives a single test. signIn
// therefore draws a random address for each call, which keeps the daily counts of one test's
// account away from another's.
class ScanIntegrationTest : public BackendTest {
protected:
  static void SetUpTestSuite() {
    // The low limits bring refusals within reach: a third page is too many, and so is a second
    // event picture on one day. The high number of auth requests leaves room for the sign-in that
    // each test performs.
    backend = new Backend({"--auth-requests-per-minute", "100000", "--scan-body-limit",
                           std::to_string(gatewayBodyLimit), "--scan-max-pages", "2", "--scan-event-daily-limit", "1"});
  }
  static void TearDownTestSuite() {
    delete backend;
    backend = nullptr;
  }

  void SetUp() override {
    BackendTest::SetUp();
    // The key's presence is what counts: the timetable's 0 permits a scan just as the larger
    // numbers do for the other two kinds.
    consentTo(R"({"schedule": 0, "event": 1700000000, "exams": 1700000000})");
  }

  std::string gatewayURL() const { return "http://127.0.0.1:" + std::to_string(backend->port()); }

  // Signs in at the gateway; the session stays in the keychain for later services.
  std::unique_ptr<AuthService> signIn() {
    const std::string address = "reader" + std::to_string(std::random_device{}()) + "@uni.example";
    auto auth = std::make_unique<AuthService>(configurationFor(gatewayURL(), Backend::publishableKey()));
    // The order matters: the gateway has a code to look up for this address only after sendCode
    // has finished.
    runTask(auth->sendCode(address));
    runTask(auth->verifyCode(backend->latestCodeFor(address), address));
    return auth;
  }

  // A service that restores the stored session but talks to another project.
  std::unique_ptr<AuthService> restoredAt(const std::string& projectURL) {
    // Needs an earlier signIn in the same test. The restored session is what lets requireUser
    // pass, so that the scan gets as far as the other project.
    return std::make_unique<AuthService>(configurationFor(projectURL, Backend::publishableKey()));
  }

  static inline Backend* backend = nullptr;
};

// Catches only the named type: an empty result means that the call returned normally, while any
// other exception escapes and fails the test. The failure is copied, so its fields can be checked
// after the handler has ended.
template <class Failure, class Call>
std::optional<Failure> failureOf(Call call) {
  try {
    call();
  } catch (const Failure& failure) {
    return failure;
  }
  return std::nullopt;
}

struct Answer {
  int status;
  std::string body;
};

// Answers every request with `answer` and keeps what it received.
struct ScriptedProject {
  // The handler keeps its own copy of the answer, since the parameter is gone once the constructor
  // returns, while requests arrive later.
  explicit ScriptedProject(Answer answer)
      : server([this, answer](LoopbackConnection& connection) {
          if (auto request = connection.readRequest()) {
            received.push_back(*request);
            connection.respond(answer.status, answer.body, {{"Content-Type", "application/json"}});
          }
        }) {}
  // Declared before the server on purpose: members are built in this order and destroyed in
  // reverse, so the vector exists for as long as the handler can add to it.
  std::vector<ReceivedRequest> received;
  LoopbackServer server;
};

TEST_F(ScanIntegrationTest, RequestsCarryTheSessionTheKeyAndTheBody) {
  auto auth = signIn();
  // Taken from the service that signed in, to be compared with the header sent by a second service
  // that only restored the session.
  const std::string token = auth->client().auth().currentSession()->accessToken;
  ScriptedProject project(
      {200, R"({"scan_id": "9B2E0C4A-8D0B-4C39-9E89-6C1D2B7A1F00", "events": [], "remaining": 4})"});
  auto scanner = restoredAt(project.server.url(""));
  int uploaded = 0;
  const EventScanResponse reply = runTask(scanner->scanEvent("jpeg bytes", "2025-03-10", [&] { ++uploaded; }));
  EXPECT_EQ(reply.remaining, 4);
  EXPECT_TRUE(reply.events.empty());
  EXPECT_EQ(uploaded, 1);
  // Exactly one request shows that the scan needed no other call. The check has to stop the test,
  // because front() on an empty vector is undefined.
  ASSERT_EQ(project.received.size(), 1u);
  const ReceivedRequest& request = project.received.front();
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.target, "/functions/v1/scan-event");
  EXPECT_EQ(request.header("Authorization"), "Bearer " + token);
  EXPECT_EQ(request.header("apikey"), Backend::publishableKey());
  EXPECT_EQ(request.header("Content-Type"), "application/json");
  const json::Json body = json::Json::parse(request.body);
  EXPECT_EQ(body,
            (json::Json{{"image", base64::encode("jpeg bytes")}, {"mime", "image/jpeg"}, {"today", "2025-03-10"}}));
  // JSON escapes a line break inside a string, so a raw one could only come from indented output.
  EXPECT_EQ(request.body.find('\n'), std::string::npos) << "compact JSON";

  ScriptedProject exams({200, R"({"scan_id": "x", "exams": [], "pages": 3, "remaining": 1})"});
  auto examScanner = restoredAt(exams.server.url(""));
  const ExamScanResponse examReply = runTask(examScanner->scanExams({"one", "two", "three"}, [] {}));
  // The scripted reply has no such member, and its absence must stay visible instead of turning
  // into false.
  EXPECT_EQ(examReply.truncated, std::nullopt);
  EXPECT_EQ(examReply.pages, 3);
  EXPECT_EQ(json::Json::parse(exams.received.at(0).body)["images"],
            (json::Json{base64::encode("one"), base64::encode("two"), base64::encode("three")}))
      << "the pages in their order";
}

TEST_F(ScanIntegrationTest, EveryAnswerBecomesItsFailureAndText) {
  signIn();
  // Goes into the last row of the table, where the status is 200 but none of the three decoders
  // accepts the body. Each reading must then fail as unreadable and not return a half-filled
  // response.
  const std::string examRow =
      R"({"code": "C1", "subject": "Maths", "type": "Exam", "date": "2026-01-10", "room": "", "notes": "", "flagged": false})";
  // Each row is one answer with the three texts it must lead to. Numbers sent as strings do not
  // count: the limit "20" yields the fallbacks 5, 15 and 5, and the max_pages "8" leaves the exam
  // reading at unreadable. The timetable column shows the same photo text for every status except
  // 429.
  const struct {
    Answer answer;
    std::string timetable, event, exams;
  } cases[] = {
      {{429, R"({"limit": 3})"},
       "You have reached today's limit of 3 scans. Try again tomorrow.",
       "You have reached today's limit of 3 pictures. Try again tomorrow.",
       "You have reached today's limit of 3 exam scans. Try again tomorrow."},
      {{429, ""},
       "You have reached today's limit of 5 scans. Try again tomorrow.",
       "You have reached today's limit of 15 pictures. Try again tomorrow.",
       "You have reached today's limit of 5 exam scans. Try again tomorrow."},
      {{429, R"({"limit": "20"})"},
       "You have reached today's limit of 5 scans. Try again tomorrow.",
       "You have reached today's limit of 15 pictures. Try again tomorrow.",
       "You have reached today's limit of 5 exam scans. Try again tomorrow."},
      {{413, ""},
       "The photo could not be read. Try a clearer photo of your timetable.",
       "The picture could not be read. Try a clearer one.",
       "These pages are too large. Try fewer pages or clearer, smaller photos."},
      {{400, R"({"max_pages": 6})"},
       "The photo could not be read. Try a clearer photo of your timetable.",
       "The picture could not be read. Try a clearer one.",
       "Up to 6 pages can be read at once. Remove a few pages and try again."},
      {{400, R"({"max_pages": "8"})"},
       "The photo could not be read. Try a clearer photo of your timetable.",
       "The picture could not be read. Try a clearer one.",
       "The pages could not be read. Try clearer, straight-on photos or the original PDF."},
      {{401, ""},
       "The photo could not be read. Try a clearer photo of your timetable.",
       "Your session has ended. Sign in again to use this.",
       "Your session has ended. Sign in again to scan your exams."},
      {{502, R"({"error": "unreadable_reply"})"},
       "The photo could not be read. Try a clearer photo of your timetable.",
       "The picture could not be read. Try a clearer one.",
       "The pages could not be read. Try clearer, straight-on photos or the original PDF."},
      {{502, R"({"error": 7})"},
       "The photo could not be read. Try a clearer photo of your timetable.",
       "The reading service is busy. Try again in a moment.",
       "The reading service is busy. Try again in a moment."},
      {{503, ""},
       "The photo could not be read. Try a clearer photo of your timetable.",
       "Reading pictures is not available right now. Try again later.",
       "Exam scanning is not available right now. Try again later."},
      {{200, R"({"scan_id": "x", "has_colors": true, "classes": [], "events": [], "exams": [)" + examRow + "]}"},
       "The photo could not be read. Try a clearer photo of your timetable.",
       "The picture could not be read. Try a clearer one.",
       "The pages could not be read. Try clearer, straight-on photos or the original PDF."},
  };
  for (const auto& expected : cases) {
    // A project knows one answer only, so each row starts its own; the stored session serves them
    // all without another sign-in.
    ScriptedProject project(expected.answer);
    auto scanner = restoredAt(project.server.url(""));
    const std::string what = std::to_string(expected.answer.status) + " " + expected.answer.body;
    const auto timetable = failureOf<ScanFailure>([&] { runTask(scanner->scanSchedule("jpeg", [] {})); });
    const auto event = failureOf<EventScanFailure>([&] { runTask(scanner->scanEvent("jpeg", "2025-03-10", [] {})); });
    const auto exams = failureOf<ExamScanFailure>([&] { runTask(scanner->scanExams({"jpeg"}, [] {})); });
    // Stops here if a reading returned normally, since the lines below dereference the three
    // results. The label names the row, which the line number alone would not tell inside a loop.
    ASSERT_TRUE(timetable && event && exams) << what;
    EXPECT_EQ(timetable->message(), expected.timetable) << what;
    EXPECT_EQ(event->message(), expected.event) << what;
    EXPECT_EQ(exams->message(), expected.exams) << what;
  }
}

TEST_F(ScanIntegrationTest, TheTimetableScanWritesItsDiagnostics) {
  signIn();
  std::vector<std::string> lines;
  // Set after signIn, so that nothing logged while signing in gets into the list. The sink holds a
  // reference to the local vector and must be removed before the test ends.
  Log::setSink([&](LogLevel, std::string_view, std::string_view line) { lines.emplace_back(line); });
  // 413 bytes long, so the expected log line below ends inside the run of x and shows the cut at
  // 300.
  const std::string longBody = R"({"error": ")" + std::string(400, 'x') + R"("})";
  // The 300th byte opens a two-byte letter: the cut start is no UTF-8 text.
  const std::string cutLetter = std::string(299, 'x') + "\xc3\xa9";
  // The three answers cover the ways to a logged body: an error status, a 200 that does not
  // decode, and a start that cannot be shown as text.
  for (const Answer& answer : {Answer{500, longBody}, Answer{200, R"({"scan_id": "x"})"}, Answer{502, cutLetter}}) {
    ScriptedProject project(answer);
    auto scanner = restoredAt(project.server.url(""));
    // The picture is the four bytes of "four", which explains the "4 bytes sent" below; its base64
    // form would have 8 characters.
    EXPECT_TRUE(failureOf<ScanFailure>([&] { runTask(scanner->scanSchedule("four", [] {})); }));
  }
  Log::setSink({});
  // Compares the complete list, so a missing, additional or reordered line fails as well.
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "[Scan] scan-schedule answered 500 (4 bytes sent)",
                       "[Scan] server error body: " + longBody.substr(0, 300),
                       "[Scan] scan-schedule answered 200 (4 bytes sent)",
                       R"([Scan] could not decode the answer: {"scan_id": "x"})",
                       "[Scan] scan-schedule answered 502 (4 bytes sent)",
                       "[Scan] server error body: ",
                   }));
}

TEST_F(ScanIntegrationTest, BrokenConnectionsAreOfflineOrUnreadable) {
  signIn();
  // The first server drops the connection once the header is in, before any answer, which counts
  // as offline. The second does answer, but with bytes that form no HTTP status line, which counts
  // as unreadable.
  const struct {
    const char* what;
    std::function<void(LoopbackConnection&)> serve;
    ScanFailureCase timetable;
    ExamScanFailureCase exams;
  } cases[] = {
      {"a reset", [](LoopbackConnection& connection) { connection.readRequestHeader(), connection.reset(); },
       ScanFailureCase::offline, ExamScanFailureCase::offline},
      {"no HTTP",
       [](LoopbackConnection& connection) { connection.readRequest(), connection.writeRaw("hello\r\n\r\n"); },
       ScanFailureCase::unreadable, ExamScanFailureCase::unreadable},
  };
  for (const auto& broken : cases) {
    LoopbackServer server(broken.serve);
    auto scanner = restoredAt(server.url(""));
    const auto timetable = failureOf<ScanFailure>([&] { runTask(scanner->scanSchedule("jpeg", [] {})); });
    const auto exams = failureOf<ExamScanFailure>([&] { runTask(scanner->scanExams({"jpeg"}, [] {})); });
    ASSERT_TRUE(timetable && exams) << broken.what;
    EXPECT_EQ(timetable->which, broken.timetable) << broken.what;
    EXPECT_EQ(exams->which, broken.exams) << broken.what;
  }
  // Relies on nothing listening on port 1 of this machine, so that the connection itself fails.
  auto scanner = restoredAt("http://127.0.0.1:1");
  const auto unreachable =
      failureOf<EventScanFailure>([&] { runTask(scanner->scanEvent("jpeg", "2025-03-10", [] {})); });
  ASSERT_TRUE(unreachable);
  EXPECT_EQ(unreachable->message(), "Could not reach Quorvel. Check your connection and try again.");
}

TEST_F(ScanIntegrationTest, WithoutConsentNothingIsSent) {
  signIn();
  ScriptedProject project({200, "{}"});
  auto scanner = restoredAt(project.server.url(""));
  // Consent for one kind must not open another: with only exams allowed, the event and timetable
  // readings are refused. The next map turns this round for the exams.
  consentTo(R"({"exams": 1700000000})");
  const auto event = failureOf<EventScanFailure>([&] { runTask(scanner->scanEvent("jpeg", "2025-03-10", [] {})); });
  const auto timetable = failureOf<ScanFailure>([&] { runTask(scanner->scanSchedule("jpeg", [] {})); });
  consentTo(R"({"event": 1700000000})");
  const auto exams = failureOf<ExamScanFailure>([&] { runTask(scanner->scanExams({"jpeg"}, [] {})); });
  // A stored value that cannot be parsed has to count as no consent, not as an error of another
  // type.
  sharedDefaults().setData("quorvel.scanconsent.v1", "not json");
  const auto unreadableMap = failureOf<ScanFailure>([&] { runTask(scanner->scanSchedule("jpeg", [] {})); });
  ASSERT_TRUE(event && timetable && exams && unreadableMap);
  EXPECT_EQ(event->message(), "Allow Quorvel to send your picture to read it, then try again. Nothing was sent.");
  EXPECT_EQ(timetable->which, ScanFailureCase::consentRequired);
  EXPECT_EQ(exams->message(), "Allow Quorvel to send these pages to read them, then try again. Nothing was sent.");
  EXPECT_EQ(unreadableMap->which, ScanFailureCase::consentRequired);
  // Zero connections prove that consent is checked before any network use. The count is taken
  // ahead of the sign-out below, so nothing sent by that can enter it.
  EXPECT_EQ(project.server.acceptedConnections(), 0) << "not even a session refresh";

  auto signedOut = std::make_unique<AuthService>(configurationFor(project.server.url(""), Backend::publishableKey()));
  runTask(signedOut->signOut());
  // The stored consent is still the unparsable text at this point. If consent were looked at
  // first, a ScanFailure would come out here in place of the BackendError.
  EXPECT_THROW(runTask(signedOut->scanSchedule("jpeg", [] {})), BackendError) << "signed out comes before consent";
}

TEST_F(ScanIntegrationTest, CancellingTheTaskStopsTheUpload) {
  signIn();
  // Atomic because the server's handler and the test run at the same time: the handler spins on
  // released while the test drives the main queue.
  std::atomic<bool> headerSeen = false;
  std::atomic<bool> released = false;
  std::atomic<bool> clientClosed = false;
  std::atomic<std::size_t> announcedLength = 0;
  // Reads only the header and then holds still, so the body backs up on the sending side and the
  // upload cannot finish on its own.
  LoopbackServer server([&](LoopbackConnection& connection) {
    const ReceivedRequest header = connection.readRequestHeader();
    announcedLength = std::stoul(header.header("Content-Length").value_or("0"));
    headerSeen = true;
    while (!released) std::this_thread::yield();
    connection.waitForClientClose();
    clientClosed = true;
  });
  auto scanner = restoredAt(server.url(""));
  bool uploaded = false;
  std::exception_ptr outcome;
  bool finished = false;
  // Far more than the socket buffers hold while nobody reads.
  const std::vector<std::string> pages(4, randomBytes(6'000'000));
  // The lambda captures nothing, and that is essential: the lambda object dies at the end of this
  // statement, while the coroutine runs on. Its parameters live in the coroutine frame instead;
  // the two references point to locals that outlast the task, since the test waits for its end.
  Task upload = Task::start(
      [](AuthService& auth, std::vector<std::string> pages, bool& uploaded) -> Awaitable<void> {
        co_await auth.scanExams(std::move(pages), [&uploaded] { uploaded = true; });
      }(*scanner, pages, uploaded),
      [&](std::exception_ptr error) {
        outcome = error;
        finished = true;
      });
  // Waits until the header has arrived, so that the cancel meets an upload in progress and not one
  // that has yet to start.
  runMainQueueUntil([&] { return headerSeen.load(); });
  upload.cancel();
  runMainQueueUntil([&] { return finished; });
  // Released only after the task has finished, which shows that cancelling does not depend on the
  // server reading on. The wait that follows then proves that the client closed its connection.
  released = true;
  runMainQueueUntil([&] { return clientClosed.load(); });
  // The cancellation must arrive as itself, not recast as one of the exam failures.
  EXPECT_TRUE(isCancellation(outcome));
  EXPECT_FALSE(uploaded) << "the body was never sent completely";
  // Four pages of 6,000,000 bytes make 32,000,000 base64 characters, so the announced length
  // covers the full body although it was never delivered.
  EXPECT_GT(announcedLength.load(), 30'000'000u);
}

TEST_F(ScanIntegrationTest, TheGatewaysRefusalsAndReadingsReachTheApp) {
  auto auth = signIn();
  const auto tooLarge =
      failureOf<ExamScanFailure>([&] { runTask(auth->scanExams({randomBytes(gatewayBodyLimit)}, [] {})); });
  ASSERT_TRUE(tooLarge);
  EXPECT_EQ(tooLarge->which, ExamScanFailureCase::tooLarge);
  // The 2 in the expected text travels the whole way: from the gateway's start option through
  // max_pages in its 400 answer to the failure's value.
  const auto tooManyPages =
      failureOf<ExamScanFailure>([&] { runTask(auth->scanExams({blankJpeg(), blankJpeg(), blankJpeg()}, [] {})); });
  ASSERT_TRUE(tooManyPages);
  EXPECT_EQ(tooManyPages->message(), "Up to 2 pages can be read at once. Remove a few pages and try again.");
  const auto notAPicture = failureOf<ScanFailure>([&] { runTask(auth->scanSchedule("no picture at all", [] {})); });
  ASSERT_TRUE(notAPicture);
  EXPECT_EQ(notAPicture->which, ScanFailureCase::unreadable);

  // Counts only the three readings that succeed; the refused ones before and after pass callbacks
  // that do nothing.
  int uploads = 0;
  const ScanResponse timetable = runTask(auth->scanSchedule(blankJpeg(), [&] { ++uploads; }));
  EXPECT_TRUE(isUUID(timetable.scanID));
  EXPECT_EQ(timetable.remaining, 4);
  const ExamScanResponse exams = runTask(auth->scanExams({blankJpeg(), blankJpeg()}, [&] { ++uploads; }));
  EXPECT_TRUE(isUUID(exams.scanID));
  // The real gateway does send this member, unlike the scripted reply in the first test; its value
  // is left open here.
  EXPECT_TRUE(exams.truncated.has_value());
  const EventScanResponse event = runTask(auth->scanEvent(blankJpeg(), "2025-03-10", [&] { ++uploads; }));
  EXPECT_TRUE(isUUID(event.scanID));
  // The daily limit was set to 1, so a single picture uses it up and the next call must be
  // refused.
  EXPECT_EQ(event.remaining, 0);
  EXPECT_EQ(uploads, 3);
  const auto limit = failureOf<EventScanFailure>([&] { runTask(auth->scanEvent(blankJpeg(), "2025-03-10", [] {})); });
  ASSERT_TRUE(limit);
  // The 1 can only come from the gateway's answer, as the fallback for events is 15.
  EXPECT_EQ(limit->message(), "You have reached today's limit of 1 pictures. Try again tomorrow.");

  // Another project does not know this session's token: its gateway answers 401.
  Backend elsewhere;
  // Carries the session stored by signIn at the top of this test to a gateway that never issued
  // it, so requireUser passes and the refusal comes from the server.
  auto stranger = restoredAt("http://127.0.0.1:" + std::to_string(elsewhere.port()));
  const auto signedOut =
      failureOf<EventScanFailure>([&] { runTask(stranger->scanEvent(blankJpeg(), "2025-03-10", [] {})); });
  ASSERT_TRUE(signedOut);
  EXPECT_EQ(signedOut->which, EventScanFailureCase::signedOut);
  const auto timetableRefused = failureOf<ScanFailure>([&] { runTask(stranger->scanSchedule(blankJpeg(), [] {})); });
  ASSERT_TRUE(timetableRefused);
  EXPECT_EQ(timetableRefused->which, ScanFailureCase::unreadable) << "the timetable reads 401 as unreadable";
}

}  // namespace
}  // namespace quorvel
