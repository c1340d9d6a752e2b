// What a pull shows, checked against the rule "shown = backend + pending, nothing
// pending lost" on random devices: random local timetables and exams (some recorded as
// once held by the backend), random waiting changes and random backend answers. The
// expectation is worked out here from the last waiting change of each id, apart from
// the model's own code.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "app/model/planner_change.h"
#include "app/model/testing/app_model_fixture.h"
#include "app/model/testing/app_model_probe.h"
#include "app/model/write_outbox.h"
#include "backend/exam_rows.h"
#include "backend/schedule_rows.h"
#include "model/exam_store.h"
#include "model/schedule_store.h"
#include "platform/foundation/uuid.h"
#include "platform/runtime/testing/run_task.h"
#include "platform/text/case_mapping.h"

namespace quorvel {
namespace {

std::string lower(const std::string& text) { return text::lowercased(text); }

ClassItem lessonIn(const std::string& id, const std::string& room) {
  ClassItem item;
  item.id = id;
  item.subject = "Subject";
  item.day = 2;
  item.start = "10:00";
  item.end = "11:30";
  item.room = room;
  item.type = "Lecture";
  return item;
}

Exam examIn(const std::string& id, const std::string& room) {
  Exam exam;
  exam.id = id;
  exam.subject = "Exam";
  exam.date = "2025-06-02";
  exam.start = "09:00";
  exam.room = room;
  return exam;
}

// Lower-case id to room: all that tells two versions of one item apart here.
template <class Record>
std::map<std::string, std::string> roomsOf(const std::vector<Record>& records) {
  std::map<std::string, std::string> rooms;
  for (const Record& record : records) rooms[lower(record.id)] = record.room;
  return rooms;
}

class PendingOverlayTest : public AppModelTest {
protected:
  void SetUp() override {
    AppModelTest::SetUp();
    for (const char* table : {"class_overrides", "calendar_events", "day_off_ranges", "schedule_terms"})
      service.reply(std::string("/rest/v1/") + table, "[]");
    model = signedInModel(service);
  }

  ScriptedService service;
};

TEST_F(PendingOverlayTest, APullShowsTheBackendWithEveryWaitingChangeOnTopAndLosesNothingPending) {
  std::mt19937 random(7);
  const auto chance = [&](int percent) { return std::uniform_int_distribution<int>(1, 100)(random) <= percent; };
  const std::string account = *model->signedInAccount();
  std::vector<std::string> ids;
  for (int index = 0; index < 8; ++index) ids.push_back(makeUUID());

  for (int round = 0; round < 100; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    model->outbox.forget(account);
    std::vector<ClassItem> local, remote;
    std::vector<Exam> localExams, remoteExams;
    std::set<std::string> uploaded;
    for (const std::string& id : ids) {
      const std::string room = std::to_string(std::uniform_int_distribution<int>(0, 99)(random));
      if (chance(50)) local.push_back(lessonIn(id, "local " + room));
      if (chance(50)) remote.push_back(lessonIn(id, "backend " + room));
      if (chance(50)) localExams.push_back(examIn(id, "local " + room));
      if (chance(50)) remoteExams.push_back(examIn(lower(id), "backend " + room));
      if (chance(40)) uploaded.insert(lower(id));
    }
    model->schedule.setClasses(local);
    model->exams.setItems(localExams);
    model->exams.setUploadedIDs(uploaded);

    // The last waiting change of an id decides it: a room, or none for a deletion.
    std::map<std::string, std::optional<std::string>> lastClass, lastExam;
    for (int change = std::uniform_int_distribution<int>(0, 10)(random); change > 0; --change) {
      const std::string& id = ids[std::uniform_int_distribution<std::size_t>(0, ids.size() - 1)(random)];
      const std::string room = "pending " + std::to_string(change);
      const bool removal = chance(30);
      if (chance(50)) {
        model->outbox.append(account, removal ? PlannerChange(PlannerChange::DeleteClass{id})
                                              : PlannerChange(PlannerChange::UpsertClasses{{lessonIn(id, room)}}));
        lastClass[lower(id)] = removal ? std::nullopt : std::optional(room);
      } else {
        model->outbox.append(account, removal ? PlannerChange(PlannerChange::DeleteExams{{id}})
                                              : PlannerChange(PlannerChange::UpsertExams{{examIn(id, room)}}));
        lastExam[lower(id)] = removal ? std::nullopt : std::optional(room);
      }
    }
    json::Json classRows = json::Json::array(), examRows = json::Json::array();
    for (const ClassItem& item : remote) classRows.push_back(classPayload(item, account));
    for (const Exam& exam : remoteExams) examRows.push_back(examPayload(exam, account));
    service.reply("/rest/v1/classes", classRows.dump());
    service.reply("/rest/v1/exams", examRows.dump());

    // The timetable: the backend's (or, when it has none, the device's), changes on top.
    std::map<std::string, std::string> expectedClasses = roomsOf(remote.empty() ? local : remote);
    // The exams: the backend's, and the device's that it never held, changes on top.
    std::map<std::string, std::string> expectedExams = roomsOf(remoteExams);
    for (const Exam& exam : localExams)
      if (!expectedExams.contains(lower(exam.id)) && !uploaded.contains(lower(exam.id)) &&
          !lastExam.contains(lower(exam.id)))
        expectedExams[lower(exam.id)] = exam.room;
    for (const auto& [expected, last] : {std::pair{&expectedClasses, &lastClass}, std::pair{&expectedExams, &lastExam}})
      for (const auto& [id, room] : *last) {
        if (room) (*expected)[id] = *room;
        else expected->erase(id);
      }

    runTask(model->pullSchedule());
    runTask(model->pullExams());
    EXPECT_EQ(roomsOf(model->schedule.classes()), expectedClasses);
    EXPECT_EQ(roomsOf(model->exams.items()), expectedExams);
    if (HasFailure()) break;
    // The upload of the exams only the device holds ends before the next round's answer.
    runMainQueueUntil(
        [&] { return !AppModelProbe::examQueue(*model) || AppModelProbe::examQueue(*model).isFinished(); });
  }
}

}  // namespace
}  // namespace quorvel

namespace quorvel {
namespace {

class PullRaceTest : public PendingOverlayTest {
protected:
  // Starts a pull whose read of the classes waits at the service until released.
  Task heldPull() {
    service.hold("GET", "/rest/v1/classes");
    const Task pull = Task::start(model->pullSchedule());
    runMainQueueUntil([&] { return service.held("GET", "/rest/v1/classes") == 1; });
    return pull;
  }
  void finish(const Task& pull) {
    service.release("GET", "/rest/v1/classes");
    runMainQueueUntil([&] { return pull.isFinished(); });
  }
};

TEST_F(PullRaceTest, AnEditMadeWhileAPullWaitsKeepsItsValue) {
  const std::string id = makeUUID();
  model->schedule.setClasses({lessonIn(id, "before")});
  // The backend is out of reach for writes, so the edit waits on the device.
  service.reply("/rest/v1/classes", "[]", 503);
  const Task pull = heldPull();
  model->schedule.upsert(lessonIn(id, "edited"));
  json::Json rows = json::Json::array();
  rows.push_back(classPayload(lessonIn(id, "backend"), *model->signedInAccount()));
  service.reply("/rest/v1/classes", rows.dump());
  finish(pull);
  EXPECT_EQ(roomsOf(model->schedule.classes()), (std::map<std::string, std::string>{{lower(id), "edited"}}));

  // A further edit on what is shown keeps the first one's value for the other fields too.
  ClassItem again = model->schedule.classes().front();
  again.subject = "Renamed";
  model->schedule.upsert(again);
  EXPECT_EQ(model->schedule.classes().front().room, "edited");
}

TEST_F(PullRaceTest, AnAnswerGivenBeforeAWriteLandedIsNotApplied) {
  const std::string id = makeUUID();
  model->schedule.setClasses({lessonIn(id, "before")});
  const Task pull = heldPull();
  // The write lands while the read waits; the read's answer was made before it.
  service.reply("/rest/v1/classes", "[]", 201);
  model->schedule.upsert(lessonIn(id, "edited"));
  runMainQueueUntil([&] { return model->outbox.entries(*model->signedInAccount()).empty(); });
  json::Json rows = json::Json::array();
  rows.push_back(classPayload(lessonIn(id, "stale"), *model->signedInAccount()));
  service.reply("/rest/v1/classes", rows.dump());
  finish(pull);
  EXPECT_EQ(roomsOf(model->schedule.classes()), (std::map<std::string, std::string>{{lower(id), "edited"}}));

  // The next pull, after the write, shows the backend.
  rows = json::Json::array();
  rows.push_back(classPayload(lessonIn(id, "from elsewhere"), *model->signedInAccount()));
  service.reply("/rest/v1/classes", rows.dump());
  runTask(model->pullSchedule());
  EXPECT_EQ(roomsOf(model->schedule.classes()), (std::map<std::string, std::string>{{lower(id), "from elsewhere"}}));
}

TEST_F(PullRaceTest, ASignOutWhileAPullWaitsLeavesTheDeviceAlone) {
  const std::string id = makeUUID();
  model->schedule.setClasses({lessonIn(id, "mine")});
  const Task pull = heldPull();
  model->signOut();
  json::Json rows = json::Json::array();
  rows.push_back(classPayload(lessonIn(id, "backend"), *model->signedInAccount()));
  service.reply("/rest/v1/classes", rows.dump());
  finish(pull);
  EXPECT_EQ(roomsOf(model->schedule.classes()), (std::map<std::string, std::string>{{lower(id), "mine"}}));
}

}  // namespace
}  // namespace quorvel

namespace quorvel {
namespace {

using ExamMergeTest = PendingOverlayTest;

TEST_F(ExamMergeTest, AnExamTheBackendRefusesOrCannotTakeIsNotSentAtEveryPullAndStaysOnTheDevice) {
  Exam refused = examIn("0E1A5B1E-0000-4000-8000-000000000001", "Hall 1");
  Exam blank = examIn("0E1A5B1E-0000-4000-8000-000000000002", "Hall 2");
  blank.subject = "  ";
  model->exams.setItems({refused, blank});
  service.reply("GET", "/rest/v1/exams", "[]", 200);
  service.reply("POST", "/rest/v1/exams", R"({"code":"23514","message":"check violated"})", 400);
  for (int pull = 0; pull < 3; ++pull) {
    runTask(model->pullExams());
    runMainQueueUntil(
        [&] { return !AppModelProbe::examQueue(*model) || AppModelProbe::examQueue(*model).isFinished(); });
  }
  EXPECT_EQ(service.countTo("POST", "/rest/v1/exams"), 1) << "offered once, refused once";
  EXPECT_EQ(roomsOf(model->exams.items()), roomsOf(std::vector<Exam>{refused, blank}));
  ASSERT_TRUE(model->toast.get());
  EXPECT_EQ(model->toast.get()->text, "Your exams are saved on this device but could not be synced.");
}

TEST_F(ExamMergeTest, TheStartUpMergeKeepsAnExamWhoseChangeWaitsThoughTheBackendNoLongerHoldsIt) {
  // Uploaded once, deleted on another device since, and edited here while offline.
  const Exam edited = examIn("0E1A5B1E-0000-4000-8000-000000000003", "Hall 3");
  model->exams.setItems({edited});
  model->exams.setUploadedIDs({lower(edited.id)});
  model->outbox.append(*model->signedInAccount(), PlannerChange::UpsertExams{{edited}});
  // And one uploaded, deleted elsewhere, with nothing waiting: it goes.
  const Exam gone = examIn("0E1A5B1E-0000-4000-8000-000000000004", "Hall 4");
  model->exams.setItems({edited, gone});
  model->exams.setUploadedIDs({lower(edited.id), lower(gone.id)});
  service.reply("/rest/v1/exams", "[]");
  runTask(model->mergeExamsFromServer());
  EXPECT_EQ(roomsOf(model->exams.items()), roomsOf(std::vector<Exam>{edited}));
}

}  // namespace
}  // namespace quorvel
