/*
 * Tests the shared storage end to end against a temporary container and a clock moved by hand:
 * values saved and loaded as JSON, widget reloads merged, files written and removed, and
 * everything wiped at sign-out. Tests that open a main-queue work scope check that the slow part
 * is left to the worker pool; they then run the main queue until the pool is idle before looking
 * at the results.
 */
#include "model/shared_storage.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <future>

#include "model/class_item.h"
#include "model/shared_file_writes.h"
#include "model/term.h"
#include "platform/container/container.h"
#include "platform/container/testing/temporary_container.h"
#include "platform/runtime/blocking_call.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/main_queue.h"
#include "platform/runtime/testing/run_task.h"
#include "platform/runtime/worker_pool.h"
#include "platform/widgetkit/widget_center.h"

namespace quorvel {
namespace {

class SharedStorage : public testing::Test {
protected:
  // The counter belongs to a shared object, so tests compare it with a value taken earlier instead
  // of expecting an absolute number.
  std::uint64_t reloads() const { return WidgetCenter::shared().reloadRequestCount(); }

  TemporaryContainer container;
  ScopedManualClock clock{Date::fromUnixSeconds(1741600000)};
};

// Sets only some fields; the rest keep their defaults, which is why the expected JSON below holds
// day 0, empty texts and "coral".
ClassItem sampleClass(std::string subject) {
  ClassItem item;
  item.id = "C1";
  item.subject = std::move(subject);
  item.start = "09:00";
  item.end = "10:00";
  return item;
}

TEST_F(SharedStorage, SavesJsonDataAndLoadsItBack) {
  saveStoredArray(std::vector<ClassItem>{sampleClass("Algebra")}, "quorvel.schedule.v1");
  // Compared as text, so this fixes the order of the keys and the presence of default values as
  // well as the content.
  EXPECT_EQ(sharedDefaults().data("quorvel.schedule.v1"),
            R"([{"id":"C1","subject":"Algebra","day":0,"start":"09:00","end":"10:00","room":"","type":"",)"
            R"("color":"coral","flagged":false,"notes":"","teacher":"","skipByDefault":false}])");
  EXPECT_EQ(loadStoredArray<ClassItem>("quorvel.schedule.v1"), std::vector<ClassItem>{sampleClass("Algebra")});

  saveStored(Term{"2025-03-03", std::nullopt}, "quorvel.term.v1");
  EXPECT_EQ(loadStored<Term>("quorvel.term.v1"), (Term{"2025-03-03", std::nullopt}));
}

TEST_F(SharedStorage, LoadsNothingForMissingOrUndecodableData) {
  EXPECT_EQ(loadStoredArray<ClassItem>("quorvel.schedule.v1"), std::nullopt);

  // This is well-formed JSON whose record lacks fields such as "color", so it is the decoding that
  // fails; "{not json" below fails earlier, in the parser.
  const std::string missingColor = R"([{"id":"C1","subject":"S","day":0,"start":"","end":"","room":"","type":""}])";
  sharedDefaults().setData("quorvel.schedule.v1", missingColor);
  EXPECT_EQ(loadStoredArray<ClassItem>("quorvel.schedule.v1"), std::nullopt);
  EXPECT_EQ(sharedDefaults().data("quorvel.schedule.v1"), missingColor);  // left for the next save

  sharedDefaults().setData("quorvel.term.v1", "{not json");
  EXPECT_EQ(loadStored<Term>("quorvel.term.v1"), std::nullopt);
  sharedDefaults().setString("quorvel.term.v1", "{}");  // a text, not a data value
  EXPECT_EQ(loadStored<Term>("quorvel.term.v1"), std::nullopt);

  // Data that could not be decoded doesn't block a later save under the same key.
  saveStoredArray(std::vector<ClassItem>{sampleClass("Algebra")}, "quorvel.schedule.v1");
  EXPECT_EQ(loadStoredArray<ClassItem>("quorvel.schedule.v1"), std::vector<ClassItem>{sampleClass("Algebra")});
}

TEST_F(SharedStorage, AValueThatCannotBeEncodedLeavesTheStoredOneAndSchedulesNothing) {
  saveStoredArray(std::vector<ClassItem>{sampleClass("Algebra")}, "quorvel.schedule.v1");
  // Lets the reload of the first save run, so that it is counted in the starting value and can't
  // be mistaken for one asked for by the failed save.
  clock->advance(1);
  const std::uint64_t before = reloads();
  const std::optional<std::string> stored = sharedDefaults().data("quorvel.schedule.v1");

  // The literal is split because "e" and "b" are hexadecimal digits and would otherwise be read as
  // part of the escape. The byte FF never occurs in UTF-8, so the encoder throws and nothing is
  // saved.
  saveStoredArray(std::vector<ClassItem>{sampleClass("Alg\xFF"
                                                     "ebra")},
                  "quorvel.schedule.v1");  // not UTF-8
  EXPECT_EQ(sharedDefaults().data("quorvel.schedule.v1"), stored);
  EXPECT_EQ(clock->pendingCount(), 0u);
  clock->advance(1);
  EXPECT_EQ(reloads(), before);
}

TEST_F(SharedStorage, ABurstOfSavesEndsInOneReloadAfterTheLast) {
  const std::uint64_t before = reloads();
  // The saves fall at 0, 0.1 and 0.2 s, so the last one puts the reload at 0.6 s.
  for (int save = 0; save < 3; ++save) {
    saveStored(Term{}, "quorvel.term.v1");
    if (save < 2) clock->advance(0.1);
  }
  // Now at 0.59 s, past the 0.4 and 0.5 s at which the first two reloads would have run had they
  // not been replaced; the next step, to 0.61 s, passes the remaining one.
  clock->advance(0.39);
  EXPECT_EQ(reloads(), before);
  clock->advance(0.02);
  EXPECT_EQ(reloads(), before + 1);
  clock->advance(5);
  EXPECT_EQ(reloads(), before + 1);

  saveStored(Term{}, "quorvel.term.v1");  // a later save schedules again
  clock->advance(0.41);
  EXPECT_EQ(reloads(), before + 2);
}

// Hands its scheduling to another clock, counting what is asked of it off the main queue.
class ThreadCountingClock final : public Clock {
public:
  explicit ThreadCountingClock(Clock& inner) : inner(inner) {}
  Date now() const override { return inner.now(); }
  ScheduledWork schedule(double delaySeconds, std::function<void()> work) override {
    if (!MainQueue::shared().isCurrentThread()) ++offTheMainQueue;
    return inner.schedule(delaySeconds, std::move(work));
  }

  // Atomic because the calls it is meant to catch would come from a worker thread.
  std::atomic<int> offTheMainQueue = 0;

private:
  Clock& inner;
};

// A test removes its clock on the main queue as it ends, while a save of its page work may
// still be landing: the reload that save asks for must not read the clock on the worker.
TEST_F(SharedStorage, TheReloadAWriteOnTheWorkerPoolAsksForIsScheduledOnTheMainQueue) {
  ThreadCountingClock counting(*clock);
  Clock::install(&counting);
  const std::uint64_t before = reloads();
  {
    const MainQueue::WorkScope pageWork;
    saveStored(Term{}, "quorvel.term.v1");
  }
  // The reload is asked for only after the write has landed, so the clock must not move before
  // then; running the main queue also lets the request posted there be handled.
  runMainQueueUntil([] { return WorkerPool::shared().workInFlight() == 0; });
  clock->advance(0.41);
  // Puts the fixture's clock back before the counting one goes out of scope, so the installed
  // pointer never outlives its object.
  Clock::install(&*clock);
  EXPECT_EQ(counting.offTheMainQueue, 0);
  EXPECT_EQ(reloads(), before + 1);
}

TEST_F(SharedStorage, WritesAndRemovesFilesOfTheFolder) {
  // Called outside a main-queue work scope, so this also creates the folder.
  const std::filesystem::path folder = appGroupFolderURL();
  EXPECT_EQ(folder, container.path() / "Quorvel");
  EXPECT_TRUE(std::filesystem::is_directory(folder));

  writeSharedFile(std::string("jpeg bytes"), "card-front.jpg");
  EXPECT_EQ(container::readFile(folder / "card-front.jpg"), "jpeg bytes");
  writeSharedFile(std::string("newer"), "card-front.jpg");
  EXPECT_EQ(container::readFile(folder / "card-front.jpg"), "newer");
  writeSharedFile(std::nullopt, "card-front.jpg");
  EXPECT_FALSE(std::filesystem::exists(folder / "card-front.jpg"));
  writeSharedFile(std::nullopt, "card-back.jpg");  // missing: nothing happens
  // Being empty also shows that the atomic writes left no temporary file behind.
  EXPECT_TRUE(std::filesystem::is_empty(folder));
}

// The page's work only names the folder; the write it hands to the worker pool makes it.
TEST_F(SharedStorage, ThePagesWorkOnlyNamesTheFolderAndItsWriteMakesItOnTheWorkerPool) {
  // The path is put together by hand because asking for the folder here would create it.
  const std::filesystem::path folder = container.path() / "Quorvel";
  std::filesystem::remove_all(folder);
  SharedFileWrites files;
  std::promise<void> release;
  // A shared future can be copied into both jobs, and one release wakes them both.
  const std::shared_future<void> released = release.get_future().share();
  // These jobs occupy the pool ahead of the write, so the folder is still missing when checked
  // below. That holds only while the pool runs at most two jobs at once.
  for (int worker = 0; worker < 2; ++worker) WorkerPool::shared().post([released] { released.wait(); });
  const std::size_t before = blockingCallsInMainQueueWork();
  {
    const MainQueue::WorkScope pageWork;
    EXPECT_EQ(appGroupFolderURL(), folder);
    files.post({{"card-front.jpg", std::string("jpeg bytes")}}, files.decide());
  }
  EXPECT_EQ(blockingCallsInMainQueueWork(), before);
  EXPECT_FALSE(std::filesystem::exists(folder)) << "the folder was made in the page's work";
  release.set_value();
  runMainQueueUntil([] { return WorkerPool::shared().workInFlight() == 0; });
  EXPECT_EQ(container::readFile(folder / "card-front.jpg"), "jpeg bytes");
}

TEST_F(SharedStorage, RefusesFileNamesThatLeaveTheFolder) {
  // The first name would land beside the folder, in the container itself, which is where the next
  // check looks.
  for (const char* name : {"../escaped.jpg", "sub/card.jpg", "", ".", ".."}) writeSharedFile(std::string("x"), name);
  EXPECT_FALSE(std::filesystem::exists(container.path() / "escaped.jpg"));
  EXPECT_TRUE(std::filesystem::is_empty(appGroupFolderURL()));
  writeSharedFile(std::nullopt, "..");
  EXPECT_TRUE(std::filesystem::is_directory(appGroupFolderURL()));
}

TEST_F(SharedStorage, WipeRemovesEveryQuorvelKeyAndTheFolder) {
  // The wipe goes by the key's prefix alone, so the kind of value stored under each key, here a
  // term, a text and a boolean, makes no difference.
  saveStored(Term{}, "quorvel.schedule.v1");
  sharedDefaults().setString("quorvel.theme.v1", "dark");
  sharedDefaults().setBoolean("quorvel.session.v1", true);
  sharedDefaults().setString("calendarViewKind", "month");
  sharedDefaults().setString("Quorvel.upper", "kept: the prefix is case-sensitive");
  writeSharedFile(std::string("jpeg"), "card-front.jpg");

  // As the sign-out makes it: the keys go at once, the files and the suite's file on the worker pool.
  const std::size_t before = blockingCallsInMainQueueWork();
  {
    const MainQueue::WorkScope signOut;
    wipeLocalData();
  }
  EXPECT_EQ(blockingCallsInMainQueueWork(), before) << "the files removed in the main queue's own work";
  std::vector<std::string> keys = sharedDefaults().keys();
  // Sorted so the check doesn't depend on the suite's order; capital "Q" sorts before small "c".
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(keys, (std::vector<std::string>{"Quorvel.upper", "calendarViewKind"}));
  runMainQueueUntil([] { return WorkerPool::shared().workInFlight() == 0; });
  EXPECT_FALSE(std::filesystem::exists(container.path() / "Quorvel"));
  // A second object opened on the same suite name shows what reached the file, not just what the
  // first one holds in memory.
  EXPECT_EQ(Defaults(std::filesystem::path(sharedDefaults().filePath()).stem().string()).keys().size(), 2u)
      << "the keys are still in the suite's file";

  // Wiping again with no matching key left must be harmless and keep the two unrelated keys.
  wipeLocalData();
  EXPECT_EQ(sharedDefaults().keys().size(), 2u);
}

}  // namespace
}  // namespace quorvel
