// The widget action queue: replacement by family and target, removal, an undecodable
// queue, and the JSON form of an action.
#include "intents/widget_action.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <future>
#include <set>

#include "model/friends_state.h"
#include "model/shared_storage.h"
#include "platform/container/testing/temporary_container.h"
#include "platform/foundation/json.h"
#include "platform/runtime/blocking_call.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/main_queue.h"
#include "platform/runtime/testing/held_workers.h"
#include "platform/runtime/testing/run_task.h"
#include "platform/runtime/worker_pool.h"

namespace quorvel {
namespace {

using Kind = WidgetAction::Kind;
using Json = nlohmann::ordered_json;

// Fixture for the queue as stored. Actions made in a test take their time from a manual clock,
// which nothing here turns.
class WidgetActionTest : public testing::Test {
protected:
  // Lists kind and target in queue order and leaves out id and time, so expectations can be
  // written as plain pairs. A queue that is absent or cannot be decoded gives an empty list.
  static std::vector<std::pair<Kind, std::optional<std::string>>> queued() {
    std::vector<std::pair<Kind, std::optional<std::string>>> entries;
    const std::optional<std::vector<WidgetAction>> stored = loadStoredArray<WidgetAction>(WidgetAction::storageKey);
    for (const WidgetAction& action : stored.value_or(std::vector<WidgetAction>{}))
      entries.emplace_back(action.kind, action.target);
    return entries;
  }

  // The suite as another process reads it from the file.
  static Defaults fromTheFile() { return Defaults(std::filesystem::path(sharedDefaults().filePath()).stem().string()); }

  TemporaryContainer container;
  ScopedManualClock clock{Date::fromUnixSeconds(1741604400)};
};

// Run before the other tests, as death tests are, so the child forked for it starts the
// worker pool's threads of its own.
class WidgetActionDeathTest : public WidgetActionTest {};

// A widget's answer queued in the page's work right before the app quits is in the file
// once the program has ended.
TEST_F(WidgetActionDeathTest, AnActionQueuedRightBeforeTheProgramEndsReachesTheFile) {
  const auto queueAndQuit = [] {
    sharedDefaults().load();  // as the program starts
    // With the workers held, the write cannot finish while the page's work is still running, so it
    // is certainly pending when the scope ends.
    std::promise<void> release = holdTheWorkers();
    {
      // Marks the block as main queue work, in which enqueue changes the suite in memory and
      // leaves the file to the worker pool.
      const MainQueue::WorkScope pageWork;
      WidgetAction::enqueue(WidgetAction::make(Kind::acceptMeetup, "M"));
    }
    release.set_value();
    // Comes after the release, as held workers could not carry out the pending write, and before
    // the exit that ends the process.
    WorkerPool::shared().finish();
    std::exit(0);
  };
  // The lambda runs in a child process whose memory is gone afterwards, so the parent can learn of
  // the action only from the file. std::exit does not destroy the fixture, which leaves the
  // container in place for that read.
  EXPECT_EXIT(queueAndQuit(), ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(queued(), (std::vector<std::pair<Kind, std::optional<std::string>>>{{Kind::acceptMeetup, "M"}}));
}

TEST_F(WidgetActionTest, ANewerAnswerReplacesOnlyTheSameQuestion) {
  struct Case {
    const char* name;
    std::vector<std::pair<Kind, std::optional<std::string>>> before;
    std::pair<Kind, std::optional<std::string>> added;
    std::vector<std::pair<Kind, std::optional<std::string>>> after;
  };
  // Accept and decline of a meetup form one family, as do pause and resume. An entry is replaced
  // only if both family and target agree, and the new one always goes to the end.
  const std::vector<Case> cases = {
      {"accept replaces a decline of the same meetup and moves to the end",
       {{Kind::declineMeetup, "M"}, {Kind::pauseSharing, std::nullopt}},
       {Kind::acceptMeetup, "M"},
       {{Kind::pauseSharing, std::nullopt}, {Kind::acceptMeetup, "M"}}},
      {"another family with the same target stays",
       {{Kind::acceptFriend, "M"}},
       {Kind::acceptMeetup, "M"},
       {{Kind::acceptFriend, "M"}, {Kind::acceptMeetup, "M"}}},
      {"sharing without targets",
       {{Kind::resumeSharing, std::nullopt}},
       {Kind::pauseSharing, std::nullopt},
       {{Kind::pauseSharing, std::nullopt}}},
      {"an absent target replaces only an absent target of its family",
       {{Kind::acceptMeetup, std::nullopt}, {Kind::acceptMeetup, "M"}, {Kind::acceptFriend, std::nullopt}},
       {Kind::declineMeetup, std::nullopt},
       {{Kind::acceptMeetup, "M"}, {Kind::acceptFriend, std::nullopt}, {Kind::declineMeetup, std::nullopt}}},
  };
  for (const Case& test : cases) {
    sharedDefaults().remove(WidgetAction::storageKey);
    // The starting queue is built with enqueue itself, so a case must not list two entries of the
    // same family and target: the first would be dropped before the test begins.
    for (const auto& [kind, target] : test.before) WidgetAction::enqueue(WidgetAction::make(kind, target));
    WidgetAction::enqueue(WidgetAction::make(test.added.first, test.added.second));
    EXPECT_EQ(queued(), test.after) << test.name;
  }
}

TEST_F(WidgetActionTest, RemovingRewritesTheQueueAndAnUndecodableQueueIsReplaced) {
  // Removing an id from a queue that was never stored still writes the queue, which is why an
  // empty list appears.
  WidgetAction::remove("nothing");
  EXPECT_EQ(sharedDefaults().data(WidgetAction::storageKey), "[]");
  const WidgetAction kept = WidgetAction::make(Kind::acceptMeetup, "M");
  const WidgetAction gone = WidgetAction::make(Kind::acceptFriend, "F");
  WidgetAction::enqueue(kept);
  WidgetAction::enqueue(gone);
  WidgetAction::remove(gone.id);
  EXPECT_EQ(loadStoredArray<WidgetAction>(WidgetAction::storageKey), std::vector<WidgetAction>{kept});

  // One unknown kind makes the whole list undecodable; the element is not skipped. The next
  // enqueue then starts from an empty list and overwrites the stored text.
  sharedDefaults().setData(WidgetAction::storageKey, R"([{"id":"A","kind":"waveHello","at":0}])");
  EXPECT_EQ(loadStoredArray<WidgetAction>(WidgetAction::storageKey), std::nullopt);
  WidgetAction::enqueue(kept);
  EXPECT_EQ(loadStoredArray<WidgetAction>(WidgetAction::storageKey), std::vector<WidgetAction>{kept});
}

TEST_F(WidgetActionTest, AnActionIsWrittenWithItsReferenceDateSecondsAndWithoutAnAbsentTarget) {
  const WidgetAction action{.id = "A", .kind = Kind::pauseSharing, .target = std::nullopt, .at = Date{0}};
  // The seconds are a floating-point number, so 0 is written as 0.0. An absent target leaves out
  // its key instead of writing null.
  EXPECT_EQ(nlohmann::ordered_json(action).dump(), R"({"id":"A","kind":"pauseSharing","at":0.0})");
  // Reading is more lenient than writing: a null target counts as absent, and a whole or negative
  // number of seconds is accepted.
  const WidgetAction read =
      nlohmann::ordered_json::parse(R"({"id":"A","kind":"acceptMeetup","target":null,"at":-5})").get<WidgetAction>();
  EXPECT_EQ(read.target, std::nullopt);
  EXPECT_EQ(read.at.secondsSinceReferenceDate, -5);
}

TEST_F(WidgetActionTest, TwoProcessesEnqueueingIntoTheQueueAtOnceLoseNoAction) {
  constexpr int actionsPerProcess = 100;
  std::vector<pid_t> children;
  for (int process = 0; process < 2; ++process) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Each action has a target of its own, from 0-0 to 1-99. With a shared target, the
      // replacement rule would drop entries and hide a lost write.
      for (int index = 0; index < actionsPerProcess; ++index)
        WidgetAction::enqueue(
            WidgetAction::make(Kind::acceptMeetup, std::to_string(process) + "-" + std::to_string(index)));
      // Ends the child without running destructors or exit handlers, so the parent's fixture and
      // test run are not wound up twice. It follows the last enqueue directly, so outside main
      // queue work the file must be written before enqueue returns.
      std::_Exit(0);
    }
    children.push_back(child);
  }
  for (const pid_t child : children) {
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  std::set<std::string> targets;
  for (const auto& [kind, target] : queued()) targets.insert(target.value_or(""));
  // Both counts must be 200. The length alone would miss a lost action made up for by a repeated
  // one.
  EXPECT_EQ(queued().size(), 2u * actionsPerProcess);
  EXPECT_EQ(targets.size(), 2u * actionsPerProcess);
}

// The queue's and the caches' changes as the app's page and its drain make them: none reads
// or writes the file in the main queue's work, each is seen there at once, and each is made
// again on the file as the widget program left it meanwhile, whose own changes stay.
TEST_F(WidgetActionTest, ChangesInTheMainQueuesWorkAreSeenAtOnceAndKeepTheWidgetProgramsChanges) {
  // Queued before the workers are held and outside the page's work, so it is already in the file
  // when the page starts.
  const WidgetAction handled = WidgetAction::make(Kind::declineMeetup, "R");
  WidgetAction::enqueue(handled);
  sharedDefaults().setData("quorvel.friends.v1", Json(FriendsState{.incoming = {"F"}}).dump());
  sharedDefaults().setData("quorvel.meetups.v1", R"([{"id":"M","myStatus":"pending"}])");
  const WidgetAction meetupAnswer = WidgetAction::make(Kind::acceptMeetup, "M");
  const WidgetAction friendAnswer = WidgetAction::make(Kind::acceptFriend, "F");
  const WidgetAction theirs = WidgetAction::make(Kind::pauseSharing, std::nullopt);
  const auto cachedFriends = [](const Defaults& suite) {
    return Json::parse(suite.data("quorvel.friends.v1").value_or("null")).get<FriendsState>();
  };
  const auto cachedStatus = [](const Defaults& suite) {
    return Json::parse(suite.data("quorvel.meetups.v1").value_or("[{}]"))[0].value("myStatus", "");
  };

  // Keeps the page's changes out of the file until the release, which gives the other process time
  // to change the older content.
  std::promise<void> release = holdTheWorkers();
  const std::size_t before = blockingCallsInMainQueueWork();
  {
    const MainQueue::WorkScope pageWork;
    for (const WidgetAction& answer : {meetupAnswer, friendAnswer}) {
      WidgetAction::enqueue(answer);
      WidgetAction::applyToCaches(answer);
    }
    WidgetAction::remove(handled.id);
    // These reads go through the shared suite, which shows the pending changes although the file
    // does not have them yet.
    EXPECT_EQ(queued(), (std::vector<std::pair<Kind, std::optional<std::string>>>{{Kind::acceptMeetup, "M"},
                                                                                  {Kind::acceptFriend, "F"}}));
    EXPECT_EQ(cachedFriends(sharedDefaults()).friends, std::vector<std::string>{"F"});
    EXPECT_EQ(cachedStatus(sharedDefaults()), "accepted");
  }
  EXPECT_EQ(blockingCallsInMainQueueWork(), before) << "the file was read or written in the page's work";
  // The file still holds only the first action: neither the two answers nor the removal has been
  // written.
  EXPECT_EQ(fromTheFile().data(WidgetAction::storageKey), Json(std::vector<WidgetAction>{handled}).dump());

  // The widget program, meanwhile: an action of its own, and sharing paused in the cache.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child opens the suite from the file because the shared one, copied by the fork, already
    // contains the page's pending changes.
    Defaults suite = fromTheFile();
    suite.modifyData(WidgetAction::storageKey, [&](const std::optional<std::string>& stored) {
      std::vector<WidgetAction> queue = Json::parse(stored.value_or("[]")).get<std::vector<WidgetAction>>();
      queue.push_back(theirs);
      return std::optional<std::string>(Json(queue).dump());
    });
    suite.modifyData("quorvel.friends.v1", [](const std::optional<std::string>& stored) {
      FriendsState state = Json::parse(stored.value_or("null")).get<FriendsState>();
      state.paused = true;
      return std::optional<std::string>(Json(state).dump());
    });
    std::_Exit(0);
  }
  ::waitpid(child, nullptr, 0);
  release.set_value();
  runMainQueueUntil([] { return WorkerPool::shared().workInFlight() == 0; });

  const Defaults file = fromTheFile();
  // The child left the first action followed by its own. Replaying the page's changes on that
  // appends the two answers and removes the first action, so the child's action now leads.
  EXPECT_EQ(file.data(WidgetAction::storageKey),
            Json(std::vector<WidgetAction>{theirs, meetupAnswer, friendAnswer}).dump());
  const FriendsState friends = cachedFriends(file);
  EXPECT_EQ(friends.friends, std::vector<std::string>{"F"});
  EXPECT_TRUE(friends.incoming.empty());
  // Accepting F was run again on the state with paused set. Writing back the state computed
  // earlier in memory would have reset it.
  EXPECT_TRUE(friends.paused) << "the widget program's change was lost";
  EXPECT_EQ(cachedStatus(file), "accepted");
  // The suite in memory has taken over the merged result as well, including the action queued by
  // the other process.
  EXPECT_EQ(sharedDefaults().data(WidgetAction::storageKey), file.data(WidgetAction::storageKey));
}

}  // namespace
}  // namespace quorvel
