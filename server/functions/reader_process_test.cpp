// The end of a gateway's reader process fails only the readings in it: the scan
// answers 502 "unreadable_reply" and is given back, the gateway serves on, and
// the next scan reads its picture in a new reader process. A picture that once
// ended it is read. A reader process that hangs (stopped, as far as the gateway
// can tell) fails its readings at their due time as readings that ran out of time,
// takes no new ones, and is ended once the others in it have answered.

#include "platform/foundation/base64.h"
#include "platform/image/image.h"
#include "server/gateway/testing/backend_fixture.h"
#include "server/reader/testing/fixture_pictures.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <fstream>
#include <future>
#include <random>
#include <set>
#include <sstream>
#include <thread>

namespace quorvel::server {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::Backend;
using Clock = std::chrono::steady_clock;

// When the gateway gives a reading up from when it was handed in: the reader's budget
// (100 s for one picture, 170 s for exam pages) and a grace of 15 s.
constexpr auto timetableDue = std::chrono::seconds(115);
constexpr auto examsDue = std::chrono::seconds(185);
// Between sending a scan and its hand-in, and between the due time and the reply.
constexpr auto slack = std::chrono::seconds(10);

Backend& backend() {
  static Backend backend({"--auth-requests-per-minute", "100000"});
  return backend;
}

std::string fileText(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// The processes whose parent is `parent` and whose command line has `option`.
std::vector<pid_t> childrenWith(pid_t parent, const std::string& option) {
  std::vector<pid_t> found;
  for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    // The fields after the command name, which is in parentheses: state, parent.
    const std::string stat = fileText(entry.path() / "stat");
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream fields(stat.substr(close + 1));
    std::string state;
    pid_t ppid = 0;
    fields >> state >> ppid;
    std::string commandLine = fileText(entry.path() / "cmdline");
    std::replace(commandLine.begin(), commandLine.end(), '\0', ' ');
    if (ppid == parent && state != "Z" && commandLine.find(" " + option + " ") != std::string::npos)
      found.push_back(std::stoi(name));
  }
  return found;
}

// Waits, up to a minute, until `done` holds.
template <typename Condition>
bool waitFor(Condition done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::yield();
  }
  return true;
}

pid_t readerProcess() {
  std::vector<pid_t> readers;
  EXPECT_TRUE(waitFor([&] { return (readers = childrenWith(backend().processId(), "--reader-process")).size() == 1; }))
      << "the gateway has no reader process";
  return readers.empty() ? -1 : readers.front();
}

// The processor time the process has used, in clock ticks.
long cpuTicks(pid_t process) {
  const std::string stat = fileText("/proc/" + std::to_string(process) + "/stat");
  // After the command name in parentheses: state and ten more fields, then user and system time.
  std::istringstream fields(stat.substr(stat.rfind(')') + 1));
  std::string skipped;
  for (int field = 0; field < 11; ++field) fields >> skipped;
  long user = 0, system = 0;
  fields >> user >> system;
  return user + system;
}

json timetableBody(const std::string& picture) { return {{"image", base64::encode(picture)}, {"mime", "image/jpeg"}}; }

bool isReaderOfTheGateway(pid_t process) {
  const std::vector<pid_t> readers = childrenWith(backend().processId(), "--reader-process");
  return std::find(readers.begin(), readers.end(), process) != readers.end();
}

const reader::testing::TimetableFixture& goodTimetable() {
  static const reader::testing::TimetableFixture fixture = [] {
    for (reader::testing::TimetableFixture& photo : reader::testing::timetableFixtures(reader::testing::Wear::Photo))
      if (photo.name == "list-en") return photo;
    throw std::logic_error("no list-en timetable");
  }();
  return fixture;
}

testing::HttpReply scanTimetable(const testing::Session& student, const std::string& picture) {
  return backend().client().send("POST", "/functions/v1/scan-schedule", Backend::as(student),
                                 timetableBody(picture).dump());
}

const reader::testing::ExamFixture& examPage() {
  static const reader::testing::ExamFixture fixture =
      reader::testing::examFixtures(reader::testing::Wear::Photo).front();
  return fixture;
}

testing::HttpReply scanExamPage(const testing::Session& student) {
  const json body{{"images", {base64::encode(examPage().image)}}, {"mime", "image/jpeg"}};
  return backend().client().send("POST", "/functions/v1/scan-exams", Backend::as(student), body.dump());
}

// The reply, once it came by `deadline`. Else the reader process is killed, so that the
// scan ends after all (as one whose reader process ended) and fails its checks.
testing::HttpReply replyBy(std::future<testing::HttpReply>& scanning, Clock::time_point deadline, pid_t reader) {
  if (scanning.wait_until(deadline) != std::future_status::ready) {
    ADD_FAILURE() << "no reply by the reading's due time";
    kill(reader, SIGKILL);
  }
  return scanning.get();
}

testing::Session newStudent() {
  return backend().signIn("reader" + std::to_string(std::random_device{}()) + "@uni.example");
}

void expectFailedAlone(const testing::HttpReply& failed, const testing::Session& student, const std::string& error) {
  EXPECT_EQ(failed.status, 502u) << failed.body;
  if (failed.status == 502u) {
    EXPECT_EQ(failed.json().value("error", ""), error);
  }
  testing::Rows used = backend().sql(
      "select used from public.scan_usage where user_id = $1::uuid and kind = 'schedule'", {student.userId});
  ASSERT_EQ(used.size(), 1u);
  EXPECT_EQ(used[0][0], "0") << "the failed reading was given back";
  EXPECT_EQ(kill(backend().processId(), 0), 0) << "the gateway is still running";
}

void expectTheNextScanReads(const testing::Session& student) {
  testing::HttpReply next = scanTimetable(student, goodTimetable().image);
  ASSERT_EQ(next.status, 200u) << next.body;
  const std::vector<reader::ReadClass> read = reader::testing::classesOfReply(next.json());
  EXPECT_GE(reader::testing::scoreTimetable(read, goodTimetable().truth).share(), 0.85) << next.body;
}

TEST(ReaderProcess, AReadingWhoseReaderProcessIsKilledFailsAlone) {
  const pid_t reader = readerProcess();
  ASSERT_GT(reader, 0);
  // Once it has read a picture, the reader process sits idle until the next request.
  expectTheNextScanReads(newStudent());
  const testing::Session student = newStudent();
  const long idle = cpuTicks(reader);
  std::future<testing::HttpReply> scanning =
      std::async(std::launch::async, [&] { return scanTimetable(student, goodTimetable().image); });
  // In flight once the reader process works on it.
  ASSERT_TRUE(waitFor([&] { return cpuTicks(reader) >= idle + 2; }));
  ASSERT_EQ(kill(reader, SIGKILL), 0);
  expectFailedAlone(scanning.get(), student, "unreadable_reply");
  expectTheNextScanReads(student);
  EXPECT_NE(readerProcess(), reader) << "a new reader process reads";
}

TEST(ReaderProcess, APictureThatOnceAbortedTheEngineIsRead) {
  const testing::Session student = newStudent();
  // As the app sends it: at most 1600 pixels wide, JPEG of quality 0.85. Read so, a strip
  // of its bare paper made the engine fail its own check and end the process.
  const ImageRef page =
      Image::decode(fileText(QUORVEL_FUNCTIONS_TESTDATA "timetable-that-once-aborted-the-engine.png"));
  ASSERT_TRUE(page);
  const std::optional<std::string> sent = page->downscaledToWidth(1600)->jpegData(0.85);
  ASSERT_TRUE(sent);
  const pid_t reader = readerProcess();
  testing::HttpReply read = scanTimetable(student, *sent);
  ASSERT_EQ(read.status, 200u) << read.body;
  EXPECT_GE(read.json()["classes"].size(), 5u) << read.body;
  EXPECT_EQ(readerProcess(), reader) << "the reader process read it and lives on";
}

// Stopped, the reader process is what a hang looks like from the gateway: nothing
// answers. The reading is due its budget and the grace after it was handed in.
TEST(StoppedReaderProcess, ItsReadingAnswersBusyByItsDueTimeAndIsGivenBack) {
  const pid_t reader = readerProcess();
  ASSERT_GT(reader, 0);
  expectTheNextScanReads(newStudent());
  const testing::Session student = newStudent();
  const long idle = cpuTicks(reader);
  const Clock::time_point sent = Clock::now();
  std::future<testing::HttpReply> scanning =
      std::async(std::launch::async, [&] { return scanTimetable(student, goodTimetable().image); });
  ASSERT_TRUE(waitFor([&] { return cpuTicks(reader) >= idle + 2; }));
  ASSERT_EQ(kill(reader, SIGSTOP), 0);
  expectFailedAlone(replyBy(scanning, sent + timetableDue + slack, reader), student, "busy");
  expectTheNextScanReads(student);
  EXPECT_TRUE(waitFor([&] { return !isReaderOfTheGateway(reader); }))
      << "the stopped reader process is ended, as no other reading is in it";
}

// An exam scan's budget runs longer than a timetable's: handed in together, the exam
// reading can still answer once the timetable's has been given up.
TEST(RetiredReaderProcess, AReadingThatCanStillAnswerInItDoes) {
  const pid_t reader = readerProcess();
  ASSERT_GT(reader, 0);
  expectTheNextScanReads(newStudent());
  const testing::Session student = newStudent();
  const long idle = cpuTicks(reader);
  const Clock::time_point sent = Clock::now();
  std::future<testing::HttpReply> exams = std::async(std::launch::async, [&] { return scanExamPage(student); });
  std::future<testing::HttpReply> timetable =
      std::async(std::launch::async, [&] { return scanTimetable(student, goodTimetable().image); });
  ASSERT_TRUE(waitFor([&] { return cpuTicks(reader) >= idle + 2; }));
  ASSERT_EQ(kill(reader, SIGSTOP), 0);
  expectFailedAlone(replyBy(timetable, sent + timetableDue + slack, reader), student, "busy");
  // New readings go to a fresh reader process at once; the retired one waits for its exam reading.
  expectTheNextScanReads(newStudent());
  EXPECT_TRUE(isReaderOfTheGateway(reader)) << "the retired reader process still holds a reading that can answer";
  ASSERT_EQ(kill(reader, SIGCONT), 0);
  const testing::HttpReply read = replyBy(exams, sent + examsDue + slack, reader);
  ASSERT_EQ(read.status, 200u) << read.body;
  const json reply = read.json();
  std::set<std::string> codes;
  for (const json& exam : reply["exams"]) codes.insert(exam.value("code", ""));
  for (const reader::ReadExam& exam : examPage().truth) EXPECT_TRUE(codes.contains(exam.code)) << read.body;
  EXPECT_TRUE(waitFor([&] { return !isReaderOfTheGateway(reader); }))
      << "the retired reader process is ended once its last reading answered";
}

}  // namespace
}  // namespace quorvel::server
