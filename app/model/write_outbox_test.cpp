// The outbox on the device's storage: what one process appended the next one reads in
// order, an unreadable file is set aside instead of overwritten, and a storage that
// refuses the write (a full disk, no descriptor left, a folder that cannot be made) is
// told with one log line and a toast while the change still goes up.
#include <gtest/gtest.h>

#include <fstream>
#include <future>
#include <iostream>

#include "app/model/planner_change.h"
#include "app/model/testing/app_model_fixture.h"
#include "app/model/write_outbox.h"
#include "model/schedule_store.h"
#include "model/shared_storage.h"
#include "platform/container/container.h"
#include "platform/runtime/blocking_call.h"
#include "platform/runtime/log.h"
#include "platform/runtime/main_queue.h"
#include "platform/runtime/testing/held_workers.h"
#include "platform/runtime/testing/run_task.h"
#include "platform/runtime/worker_pool.h"
#include "stores/onboarding_store.h"

namespace quorvel {
namespace {

constexpr std::string_view account = "5F0C6F1E-2B1A-4C3D-9E8F-0A1B2C3D4E5F";

// A class the backend takes.
ClassItem maths() {
  return ClassItem{.id = "0C7A5B1E-0000-4000-8000-000000000001",
                   .subject = "Maths",
                   .day = 1,
                   .start = "10:00",
                   .end = "11:30",
                   .room = "A1",
                   .type = "Lecture"};
}

// Without a model. The child runs the test program afresh for this test alone, so it starts
// the worker pool's threads of its own even when the parent's pool runs already (a repeated
// run, or another test first); a plain fork would wait forever for the parent's threads.
class WriteOutboxDeathTest : public ::testing::Test {
protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }

  TemporaryContainer container;
};

// Changes of the page's work: written on the worker pool in the order made, and the one made
// right before the program ends is in the file afterwards; forgetting the account removes it there.
TEST_F(WriteOutboxDeathTest, ChangesOfTheMainQueuesWorkAreWrittenInOrderOnTheWorkerPoolAndLandBeforeTheEnd) {
  const std::filesystem::path folder = container.path() / "Outbox";
  const auto changeAndQuit = [&] {
    WriteOutbox outbox(folder);
    std::promise<void> release = holdTheWorkers();
    const std::size_t before = blockingCallsInMainQueueWork();
    {
      const MainQueue::WorkScope pageWork;
      std::int64_t first = 0;
      for (int index = 1; index <= 20; ++index) {
        const WriteOutbox::Appended appended =
            outbox.append(std::string(account), PlannerChange::DeleteClass{"C" + std::to_string(index)});
        if (appended.durability != WriteOutbox::Durability::writing) std::exit(2);
        if (index == 1) first = appended.sequence;
      }
      outbox.remove(std::string(account), first);
      outbox.append("OTHER", PlannerChange::DeleteClass{"X"});
      outbox.forget("OTHER");
    }
    if (blockingCallsInMainQueueWork() != before || std::filesystem::exists(folder)) std::exit(1);
    release.set_value();
    WorkerPool::shared().finish();
    // What the next start reads: the child's home is its own, so it reads it itself.
    WriteOutbox restarted(folder);
    const std::vector<WriteOutbox::Entry>& entries = restarted.entries(std::string(account));
    const auto id = [](const WriteOutbox::Entry& entry) {
      return std::get<PlannerChange::DeleteClass>(entry.change.value).id;
    };
    if (entries.size() != 19 || id(entries.front()) != "C2" || id(entries.back()) != "C20") {
      std::cerr << "the file holds " << entries.size() << " changes, not C2 to C20\n";
      std::exit(3);
    }
    if (std::filesystem::exists(restarted.fileOf("OTHER"))) {
      std::cerr << "the forgotten account's file is still there\n";
      std::exit(4);
    }
    // Its container goes with it, as the exit skips the fixture's end.
    std::filesystem::remove_all(container.path());
    std::exit(0);
  };
  EXPECT_EXIT(changeAndQuit(), ::testing::ExitedWithCode(0), "");
}

class WriteOutboxTest : public AppModelTest {
protected:
  std::filesystem::path folder() const { return container.path() / "Outbox"; }

  // The error lines logged while `work` runs.
  std::vector<std::string> errorsDuring(const std::function<void()>& work) {
    std::vector<std::string> lines;
    Log::setSink([&](LogLevel level, std::string_view, std::string_view message) {
      if (level == LogLevel::error) lines.emplace_back(message);
    });
    work();
    Log::setSink({});
    return lines;
  }
};

TEST_F(WriteOutboxTest, WhatOneProcessAppendedTheNextReadsInOrderAndARemovalLasts) {
  {
    WriteOutbox outbox(folder());
    EXPECT_EQ(outbox.append(std::string(account), PlannerChange::DeleteClass{"C1"}).durability,
              WriteOutbox::Durability::stored);
    outbox.append(std::string(account), PlannerChange::UpsertExams{{Exam{.id = "E1", .subject = "Physics"}}});
    const std::int64_t third = outbox.append(std::string(account), PlannerChange::DeleteEvent{"V1"}).sequence;
    outbox.remove(std::string(account), third);
  }
  WriteOutbox restarted(folder());
  const std::vector<WriteOutbox::Entry>& entries = restarted.entries(std::string(account));
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(std::get<PlannerChange::DeleteClass>(entries[0].change.value).id, "C1");
  EXPECT_EQ(std::get<PlannerChange::UpsertExams>(entries[1].change.value).exams.front().subject, "Physics");
  EXPECT_EQ(restarted.first(std::string(account), WriteQueueKind::exams)->sequence, entries[1].sequence);
  const auto lastSequence = entries[1].sequence;
  // The entries move when the outbox grows: the sequence is read before.
  EXPECT_GT(restarted.append(std::string(account), PlannerChange::DeleteRange{"R1"}).sequence, lastSequence)
      << "a sequence is never given twice";
  EXPECT_TRUE(restarted.entries("ANOTHER").empty()) << "each account has its own";
}

TEST_F(WriteOutboxTest, AnUnreadableFileIsSetAsideAndTheOutboxStartsEmpty) {
  std::filesystem::create_directories(folder());
  ASSERT_TRUE(container::writeFileAtomically(folder() / (std::string(account) + ".json"), "{not json"));
  std::optional<WriteOutbox> outbox;
  const std::vector<std::string> errors = errorsDuring([&] { outbox.emplace(folder()); });
  EXPECT_TRUE(outbox->entries(std::string(account)).empty());
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_EQ(container::readFile(folder() / (std::string(account) + ".json.unreadable")), "{not json");
}

TEST_F(WriteOutboxTest, AStorageThatRefusesTheWriteIsToldOnceAndTheChangeStillGoesUp) {
  // A file where the folder should be: no file can be made in it, even for root.
  ASSERT_TRUE(container::writeFileAtomically(folder(), "in the way"));
  ScriptedService service;
  service.reply("/rest/v1/classes", "[]", 201);
  model = signedInModel(service);
  std::vector<std::string> errors = errorsDuring([&] { model->schedule.upsert(maths()); });
  EXPECT_EQ(errors.size(), 1u);
  ASSERT_TRUE(model->toast.get());
  EXPECT_EQ(model->toast.get()->text, "Your change could not be saved on this device. Free some space and try again.");
  runMainQueueUntil([&] { return model->outbox.entries(*model->signedInAccount()).empty(); });
  EXPECT_EQ(service.countTo("/rest/v1/classes"), 1) << "the change went up while the app ran";
}

TEST_F(WriteOutboxTest, AStorageThatRefusesAWriteOfThePagesWorkIsToldFromTheWorkerPool) {
  ASSERT_TRUE(container::writeFileAtomically(folder(), "in the way"));
  ScriptedService service;
  service.reply("/rest/v1/classes", "[]", 201);
  model = signedInModel(service);
  // Held, so the worker pool's write comes first: a change already taken by the backend has nothing left to lose.
  service.hold("POST", "/rest/v1/classes");
  {
    const MainQueue::WorkScope pageWork;
    model->schedule.upsert(maths());
  }
  runMainQueueUntil([&] { return model->toast.get().has_value(); });
  EXPECT_EQ(model->toast.get()->text, "Your change could not be saved on this device. Free some space and try again.");
  runMainQueueUntil([&] { return service.held("POST", "/rest/v1/classes") == 1; });  // sent, and still waiting
  service.release("POST", "/rest/v1/classes");
  runMainQueueUntil([&] { return model->outbox.entries(*model->signedInAccount()).empty(); });
  EXPECT_EQ(service.countTo("/rest/v1/classes"), 1) << "the change went up while the app ran";
}

// A change of the page's work whose write a newer one replaced before it ran is told by the
// newer write's failure while the change still waits; one the backend took meanwhile is not.
TEST_F(WriteOutboxTest, ANewerWriteThatFailsTellsTheChangesWhoseWritesItReplaced) {
  ASSERT_TRUE(container::writeFileAtomically(folder(), "in the way"));
  struct Case {
    const char* name;
    bool secondTells;
    bool removeFirst;
    std::vector<int> told;  // how often each change's failure was told
  };
  const std::vector<Case> cases = {
      {"an earlier change removed", false, false, {1, 0}},
      {"the change itself removed", false, true, {0, 0}},
      {"a second change told too", true, false, {1, 1}},
  };
  for (const Case& test : cases) {
    WriteOutbox outbox(folder());
    const std::string owner = std::string(account) + "-" + std::to_string(&test - cases.data());
    const std::int64_t earlier = outbox.append(owner, PlannerChange::DeleteClass{"C0"}).sequence;
    std::vector<int> told(2, 0);
    std::promise<void> release = holdTheWorkers();
    {
      const MainQueue::WorkScope pageWork;
      const std::int64_t first = outbox.append(owner, PlannerChange::DeleteClass{"C1"}, [&] { ++told[0]; }).sequence;
      if (test.secondTells) outbox.append(owner, PlannerChange::DeleteClass{"C2"}, [&] { ++told[1]; });
      outbox.remove(owner, test.removeFirst ? first : earlier);
    }
    release.set_value();
    bool marked = false;
    runMainQueueUntil([] { return WorkerPool::shared().workInFlight() == 0; });
    // Whatever the workers told is on the main queue before this.
    MainQueue::shared().post([&] { marked = true; });
    runMainQueueUntil([&] { return marked; });
    EXPECT_EQ(told, test.told) << test.name;
  }
}

TEST_F(WriteOutboxTest, AnEditTheSuiteLostIsShownAgainFromTheOutboxAfterARestart) {
  ScriptedService service;
  service.reply("/rest/v1/classes", "{}", 503);
  model = signedInModel(service);
  model->onboarding.setOwner(*model->signedInAccount());
  model->schedule.upsert(maths());
  runMainQueueUntil([&] { return model->toast.get().has_value(); });
  // The suite's save of the timetable never reached the disk.
  sharedDefaults().setData("quorvel.schedule.v1", "[]");
  const std::weak_ptr<AppModel> old = model;
  model.reset();
  runMainQueueUntil([&] { return old.expired(); });

  model = signedInModel(service);
  ASSERT_EQ(model->schedule.classes().size(), 1u);
  EXPECT_EQ(model->schedule.classes().front().room, "A1");
}

}  // namespace
}  // namespace quorvel
