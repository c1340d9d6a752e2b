// What the exam, timetable and plan calls send to a scripted project, and how a refused
// request ends them: exams go in batches of 150 and stop at the first refused batch; a
// replacement is one call whatever is left to keep; the plan download takes the first
// term row, and one refused table fails all of it.
#include <gtest/gtest.h>

#include <mutex>

#include "backend/backend_errors.h"
#include "backend/row_fields.h"
#include "backend/schedule_rows.h"
#include "backend/testing/backend_test_environment.h"
#include "model/class_item.h"
#include "model/exam.h"
#include "model/term.h"
#include "platform/foundation/uuid.h"
#include "platform/http/testing/loopback_server.h"
#include "platform/runtime/testing/run_task.h"

namespace quorvel {
namespace {

// What a scripted project sends back for one request. The content type is not part of it: the
// server loop labels each reply as JSON, even one with an empty body.
struct Answer {
  int status;
  std::string body;
};

// Answers every request through `answer` and keeps the requests in the order they came.
class ScriptedProject {
public:
  // The handler captures this and uses the mutex, the list and the callback, so the object must
  // stay at one address for as long as the server runs.
  explicit ScriptedProject(std::function<Answer(const ReceivedRequest&)> answer)
      : answer(std::move(answer)), server([this](LoopbackConnection& connection) {
          // One connection may carry several requests, so the loop reads until readRequest returns
          // nothing.
          while (std::optional<ReceivedRequest> request = connection.readRequest()) {
            Answer reply;
            {
              // The lock covers the callback as well as the list, so a callback that keeps a count
              // across requests needs no lock of its own. It is released before the reply is
              // written, and by then the request is already recorded: a client that has its answer
              // can rely on finding its request in the list.
              std::scoped_lock lock(mutex);
              received.push_back(*request);
              // Without this-> the name would mean the constructor's parameter, which the lambda
              // does not capture and which has been moved from.
              reply = this->answer(*request);
            }
            connection.respond(reply.status, reply.body, {{"Content-Type", "application/json"}});
          }
        }) {}

  // Hands out a copy made under the lock, so a test can go through it while the server still runs.
  std::vector<ReceivedRequest> requests() {
    std::scoped_lock lock(mutex);
    return received;
  }
  std::string url() const { return server.url(""); }

private:
  std::mutex mutex;
  std::vector<ReceivedRequest> received;
  std::function<Answer(const ReceivedRequest&)> answer;
  // Declared last on purpose: members are built in order and destroyed in reverse, so the server
  // starts after everything its handler touches exists and goes away before any of it does.
  LoopbackServer server;
};

// The tests expect this reply to surface as a RestError, as opposed to the DecodingError of a row
// that arrives but cannot be read.
const Answer refused{500, R"({"code": "XX000", "message": "the table is gone"})"};

class ScheduleRequestsTest : public BackendTest {
protected:
  // A stored session far from expiry, so no refresh is attempted.
  std::unique_ptr<AuthService> signedIn(const std::string& url) {
    // The session is stored before the service is made, so it is there whenever the service looks
    // for it. Its user id is in upper case, which lets the payload checks below prove that the id
    // is lowered on the way out.
    keychain::save(
        sessionItem,
        encodeAuthSession({"access", "refresh", 4e9, {"5F0C6F1E-2B1A-4C3D-9E8F-0A1B2C3D4E5F", "ana@uni.example"}}));
    return std::make_unique<AuthService>(configurationFor(url, "key"));
  }
};

// Sets an id, a subject and a date and leaves the other fields at their defaults, so the payload
// check can expect nulls for the end time, the scan id and the reminder leads.
std::vector<Exam> uploadableExams(int count) {
  std::vector<Exam> exams(count);
  for (Exam& exam : exams) {
    exam.id = makeUUID();
    exam.subject = "Physics";
    exam.date = "2026-01-10";
  }
  return exams;
}

TEST_F(ScheduleRequestsTest, ExamsGoInBatchesOf150UntilOneIsRefused) {
  ScriptedProject project([](const ReceivedRequest&) { return Answer{201, ""}; });
  auto auth = signedIn(project.url());
  // 301 gives two full batches and a remainder of one, so both the limit and the short last batch
  // are checked.
  std::vector<Exam> exams = uploadableExams(301);
  // With no source on the exam, the "manual" expected below has to come from the payload's
  // fallback.
  exams[0].source = std::nullopt;
  runTask(auth->upsertExams(exams));
  const std::vector<ReceivedRequest> sent = project.requests();
  ASSERT_EQ(sent.size(), 3u);
  std::vector<std::size_t> sizes;
  for (const ReceivedRequest& request : sent) {
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, "/rest/v1/exams");
    sizes.push_back(json::Json::parse(request.body).size());
  }
  EXPECT_EQ(sizes, (std::vector<std::size_t>{150, 150, 1}));
  const json::Json first = json::Json::parse(sent[0].body).at(0);
  std::vector<std::string> keys;
  for (const auto& [key, value] : first.items()) keys.push_back(key);
  std::sort(keys.begin(), keys.end());
  // The whole key set is compared, so a column added or dropped fails the test, and optional
  // values without content must still appear as keys.
  EXPECT_EQ(keys, (std::vector<std::string>{"class_subject", "code", "date", "end_time", "flagged", "grade", "id",
                                            "notes", "reminder_leads", "room", "scan_id", "source", "start_time",
                                            "status", "subject", "type", "user_id"}));
  EXPECT_EQ(first["id"], lowercased(exams[0].id));
  EXPECT_EQ(first["user_id"], "5f0c6f1e-2b1a-4c3d-9e8f-0a1b2c3d4e5f");
  EXPECT_EQ(first["source"], "manual");
  EXPECT_TRUE(first["end_time"].is_null() && first["scan_id"].is_null() && first["reminder_leads"].is_null());

  int seen = 0;
  // Only the second request is refused; a third would be accepted. A count of two therefore shows
  // that the upload stopped by itself, and also that the refused batch was not tried again.
  ScriptedProject failing([&seen](const ReceivedRequest&) { return ++seen == 2 ? refused : Answer{201, ""}; });
  auto failingAuth = signedIn(failing.url());
  EXPECT_THROW(runTask(failingAuth->upsertExams(exams)), RestError);
  EXPECT_EQ(failing.requests().size(), 2u) << "the batch after the refused one is not sent";
}

TEST_F(ScheduleRequestsTest, ExamDeletesSendOnlyUUIDsInLowerCase) {
  ScriptedProject project([](const ReceivedRequest&) { return Answer{204, ""}; });
  auto auth = signedIn(project.url());
  // Neither call leaves an id to delete, so neither may reach the server. This is checked before
  // the mixed call, whose single request would otherwise blur the count.
  runTask(auth->deleteExams({"not-a-uuid"}));
  runTask(auth->deleteExams({}));
  EXPECT_TRUE(project.requests().empty());
  const std::string id = makeUUID();
  runTask(auth->deleteExams({id, "not-a-uuid"}));
  const std::vector<ReceivedRequest> sent = project.requests();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].method, "DELETE");
  // The ids travel in the request target, so that is where the kept id and the dropped one are
  // looked for.
  EXPECT_NE(sent[0].target.find(lowercased(id)), std::string::npos) << sent[0].target;
  EXPECT_EQ(sent[0].target.find("not-a-uuid"), std::string::npos) << sent[0].target;
}

ClassItem lesson(std::string id, std::string start, std::string end) {
  ClassItem item;
  item.id = std::move(id);
  item.subject = "Maths";
  item.start = std::move(start);
  item.end = std::move(end);
  return item;
}

TEST_F(ScheduleRequestsTest, AReplacementSendsTheUploadableClassesInOneCall) {
  ScriptedProject project([](const ReceivedRequest&) { return Answer{204, ""}; });
  auto auth = signedIn(project.url());
  const std::string first = makeUUID(), second = makeUUID();
  runTask(auth->replaceSchedule(
      {lesson(first, "08:00", "09:00"), lesson("not-a-uuid", "08:00", "09:00"), lesson(second, "10:00", "11:00")}));
  // The id is valid but the class starts and ends at 10:00, so it is dropped for its times alone
  // and the call goes out with an empty list.
  runTask(auth->replaceSchedule({lesson(makeUUID(), "10:00", "10:00")}));
  runTask(auth->replaceSchedule({}));
  const std::vector<ReceivedRequest> sent = project.requests();
  ASSERT_EQ(sent.size(), 3u) << "one call each, even with nothing to keep";
  for (const ReceivedRequest& request : sent) EXPECT_EQ(request.target, "/rest/v1/rpc/replace_schedule");
  // The class with the bad id sat between the two good ones, so this also shows that the rest keep
  // their order.
  const json::Json items = json::Json::parse(sent[0].body).at("items");
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0]["id"], lowercased(first));
  EXPECT_EQ(items[1]["id"], lowercased(second));
  for (const json::Json& item : items) EXPECT_EQ(item["user_id"], "5f0c6f1e-2b1a-4c3d-9e8f-0a1b2c3d4e5f");
  EXPECT_EQ(json::Json::parse(sent[1].body), json::Json::parse(R"({"items": []})"));
  EXPECT_EQ(json::Json::parse(sent[2].body), json::Json::parse(R"({"items": []})"));
}

// Whether the overrides table answers no rows or a row that does not decode.
enum class Overrides { none, undecodable };

// The plan tables of one user as a project would answer them, one of them refused.
std::function<Answer(const ReceivedRequest&)> planTables(const std::string& refusedTable,
                                                         Overrides overrides = Overrides::none) {
  return [refusedTable, overrides](const ReceivedRequest& request) {
    // "/rest/v1/" is 9 characters long. For "/rest/v1/schedule_terms?select=%2A" the question mark
    // is at 23, so 14 characters are taken: "schedule_terms". Without a query the length is huge
    // and substr stops at the end of the text.
    const std::string table = request.target.substr(9, request.target.find('?') - 9);
    // Tested before the canned rows, so a refused table never answers with them.
    if (table == refusedTable) return refused;
    if (table == "class_overrides" && overrides == Overrides::undecodable)
      return Answer{200, R"([{"id": "9b2e0c4a-8d0b-4c39-9e89-6c1d2b7a1f00", "class_id": "c1", "date": "2025-05-05",
                              "kind": "skipped"}])"};
    if (table == "schedule_terms")
      return Answer{200, R"([{"start_date": "2025-09-15", "end_date": null},
                            {"start_date": "2026-02-01", "end_date": "2026-06-30"}])"};
    if (table == "calendar_events")
      return Answer{200, R"([{"id": "9b2e0c4a-8d0b-4c39-9e89-6c1d2b7a1f00", "date": "2025-02-27", "title": "Trip",
                              "start_time": "08:00:00", "end_time": "20:00:00", "room": "", "color": "sage",
                              "notes": "", "status": "planned", "span_days": 3}])"};
    return Answer{200, "[]"};
  };
}

TEST_F(ScheduleRequestsTest, ThePlanTakesTheFirstTermAndFailsWholeWithOneTable) {
  ScriptedProject project(planTables(""));
  auto auth = signedIn(project.url());
  const CalendarDownload plan = runTask(auth->fetchPlan());
  EXPECT_EQ(plan.term, (Term{"2025-09-15", std::nullopt})) << "only the first term row counts";
  ASSERT_EQ(plan.events.size(), 1u);
  // The event starts on 2025-02-27 with span_days 3: 28 February, 1 March, 2 March. The span
  // crosses a month end, so adding to the day number alone would not pass.
  EXPECT_EQ(plan.events[0].endDate, "2025-03-02");
  EXPECT_TRUE(plan.overrides.empty() && plan.ranges.empty());
  std::vector<std::string> targets;
  for (const ReceivedRequest& request : project.requests()) targets.push_back(request.target);
  // Sorted so that the check does not depend on the order in which the requests arrive.
  std::sort(targets.begin(), targets.end());
  EXPECT_EQ(targets,
            (std::vector<std::string>{"/rest/v1/calendar_events?select=%2A", "/rest/v1/class_overrides?select=%2A",
                                      "/rest/v1/day_off_ranges?select=%2A", "/rest/v1/schedule_terms?select=%2A"}))
      << "every row, no filter, order or limit";

  // Each table is refused in turn while the others answer normally, so one failure must be enough
  // to lose the whole plan.
  for (const char* table : {"calendar_events", "schedule_terms", "day_off_ranges"}) {
    ScriptedProject failing(planTables(table));
    auto failingAuth = signedIn(failing.url());
    EXPECT_THROW(runTask(failingAuth->fetchPlan()), RestError) << table;
  }
  // A refused term ends the download at once: the tables still under way are cancelled, not waited out.
  LoopbackServer stalling([](LoopbackConnection& connection) {
    const std::optional<ReceivedRequest> request = connection.readRequest();
    if (request && request->target.starts_with("/rest/v1/schedule_terms"))
      connection.respond(refused.status, refused.body, {{"Content-Type", "application/json"}});
    else if (request) connection.waitForClientClose();
  });
  auto stalledAuth = signedIn(stalling.url(""));
  EXPECT_THROW(runTask(stalledAuth->fetchPlan()), RestError);

  // Two tables fail at once: the overrides arrive with status 200 but do not decode, and the
  // events are refused. Expecting DecodingError rather than RestError fixes which of the two
  // failures is reported.
  ScriptedProject broken(planTables("calendar_events", Overrides::undecodable));
  auto brokenAuth = signedIn(broken.url());
  EXPECT_THROW(runTask(brokenAuth->fetchPlan()), json::DecodingError)
      << "the overrides come before the events, and a row that does not decode fails its request";
}

}  // namespace
}  // namespace quorvel
