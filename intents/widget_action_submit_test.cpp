// The interactive intents' body: queueing, the cache patches the widgets show at once,
// the in-app handler and the wait for it, and the reloads of widgets and controls.
#include <gtest/gtest.h>

#include "intents/interactive_intents.h"
#include "intents/widget_action.h"
#include "intents/widget_action_handler.h"
#include "model/friends_state.h"
#include "model/shared_storage.h"
#include "platform/bundle/system_version.h"
#include "platform/container/testing/temporary_container.h"
#include "platform/foundation/json.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/testing/run_task.h"
#include "platform/runtime/worker_pool.h"
#include "platform/widgetkit/control_center.h"
#include "platform/widgetkit/widget_center.h"

namespace quorvel {
namespace {

using Kind = WidgetAction::Kind;

// Fixture for running submit from start to end. The waits inside submit follow the manual clock,
// so a test decides when each 0.1 s sleep ends and no real time has to pass.
class WidgetActionSubmitTest : public testing::Test {
protected:
  // The handler slot and the system version outlive a test. A handler left in the slot would hold
  // references to locals of the finished test, and the first test lowers the version to 18.
  void TearDown() override {
    widgetActionHandler = nullptr;
    setSystemMajorVersion(26);
  }

  // A missing list and one that cannot be decoded both come back empty here, so an empty result
  // does not tell the two apart.
  static std::vector<WidgetAction> queue() {
    return loadStoredArray<WidgetAction>(WidgetAction::storageKey).value_or(std::vector<WidgetAction>{});
  }
  static void storeFriends(const FriendsState& state) {
    sharedDefaults().setData("quorvel.friends.v1", nlohmann::ordered_json(state).dump());
  }
  static std::optional<FriendsState> friends() { return loadStored<FriendsState>("quorvel.friends.v1"); }

  // Starts the intent and turns the clock in steps of 0.1 s until it returns; answers the steps taken.
  int performCountingSteps(Awaitable<void> work) {
    bool finished = false;
    (void)Task::start(std::move(work), [&](std::exception_ptr) { finished = true; });
    // Runs the intent up to its first sleep without moving time. An intent that finds a handler at
    // its first look is finished here, with 0 steps counted.
    clock->advance(0);
    int steps = 0;
    // The bound of 100 lies well above the 30 looks of submit, so an intent that never returns
    // shows up as a wrong count instead of an endless loop.
    while (!finished && steps < 100) {
      clock->advance(0.1);
      ++steps;
    }
    return steps;
  }

  TemporaryContainer container;
  ScopedManualClock clock{Date::fromUnixSeconds(1741604400)};
};

TEST_F(WidgetActionSubmitTest, WithoutAHandlerTheActionStaysQueuedAfterThirtyWaitsAndEverythingIsReloaded) {
  const std::uint64_t timelinesBefore = WidgetCenter::shared().reloadRequestCount();
  const Date taken = clock->now();
  // submit looks for a handler, sleeps 0.1 s and counts the sleep. It gives up when the count
  // reaches 30, so the intent returns on the 30th step, about 3 s in.
  EXPECT_EQ(performCountingSteps(AnswerMeetupIntent("M1", Answer::accept).perform()), 30);
  ASSERT_EQ(queue().size(), 1u);
  EXPECT_EQ(queue()[0].kind, Kind::acceptMeetup);
  EXPECT_EQ(queue()[0].target, "M1");
  // The action is stamped when the intent starts, not when the wait ends, so it carries the time
  // read before the clock was turned.
  EXPECT_EQ(queue()[0].at, taken);
  // Before and after the wait, and the debounced one of the queue's save in between, once
  // the worker pool has asked for them (the debounced one 0.4 s after the queue was written).
  runMainQueueUntil([] { return WorkerPool::shared().workInFlight() == 0; });
  clock->advance(0.4);
  EXPECT_EQ(WidgetCenter::shared().reloadRequestCount(), timelinesBefore + 3);
  // Controls are asked for only by the reload that ends submit. The one before the wait covers
  // widget timelines alone, hence a single request here against three above.
  EXPECT_EQ(ControlCenter::shared().reloadRequestCount(), 1u);

  // Has to be set before the intent runs, since submit reads the version as it schedules its last
  // reload and keeps the answer in the callback.
  setSystemMajorVersion(18);
  performCountingSteps(PauseSharingIntent().perform());
  runMainQueueUntil([] { return WorkerPool::shared().workInFlight() == 0; });
  EXPECT_EQ(ControlCenter::shared().reloadRequestCount(), 1u) << "no controls before version 26";
}

TEST_F(WidgetActionSubmitTest, TheHandlersAnswerDecidesWhetherTheActionLeavesTheQueue) {
  for (const bool answer : {true, false}) {
    // Each pass begins with an empty queue, so the size checked at its end depends on this pass's
    // answer alone.
    sharedDefaults().remove(WidgetAction::storageKey);
    std::vector<WidgetAction> handled;
    // submit copies the function out of the slot and keeps the copy while it awaits, so the
    // captured answer stays valid until this coroutine has finished.
    widgetActionHandler = [&handled, answer](WidgetAction action) -> Awaitable<bool> {
      handled.push_back(action);
      co_return answer;
    };
    EXPECT_EQ(performCountingSteps(AnswerFriendIntent("F1", Answer::decline).perform()), 0) << answer;
    ASSERT_EQ(handled.size(), 1u);
    EXPECT_EQ(handled[0].kind, Kind::declineFriend);
    // The action is queued before the handler is called. An answer of true removes it by its id,
    // while false leaves it waiting in the queue.
    EXPECT_EQ(queue().size(), answer ? 0u : 1u);
  }
}

TEST_F(WidgetActionSubmitTest, AHandlerFilledDuringTheWaitIsUsedAtTheNextStep) {
  bool finished = false;
  (void)Task::start(PauseSharingIntent().perform(), [&](std::exception_ptr) { finished = true; });
  // Reaches the first sleep. The two steps after it end two of the thirty sleeps, so the intent is
  // still waiting when the handler is filled.
  clock->advance(0);
  clock->advance(0.1);
  clock->advance(0.1);
  EXPECT_FALSE(finished);
  int calls = 0;
  widgetActionHandler = [&calls](WidgetAction) -> Awaitable<bool> {
    ++calls;
    co_return true;
  };
  // Filling the slot wakes nothing: submit looks at it again only when the sleep under way ends,
  // which this third step brings about.
  clock->advance(0.1);
  EXPECT_TRUE(finished);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(queue().empty());
}

TEST_F(WidgetActionSubmitTest, ACancelledIntentRunsOutItsWaitAtOnceAndKeepsTheAction) {
  bool finished = false;
  std::exception_ptr error;
  Task task = Task::start(PauseSharingIntent().perform(), [&](std::exception_ptr failure) {
    error = failure;
    finished = true;
  });
  clock->advance(0.1);
  task.cancel();
  // After the cancellation the remaining sleeps return at once and without an error, so the loop
  // counts on to 30 and submit ends normally with no more time passing. No handler answered, so
  // the action is kept.
  clock->advance(0);
  EXPECT_TRUE(finished);
  EXPECT_FALSE(error);
  EXPECT_EQ(queue().size(), 1u);
}

TEST_F(WidgetActionSubmitTest, FriendAnswersMoveTheIdAndSharingSetsPaused) {
  struct Case {
    const char* name;
    FriendsState before;
    WidgetAction action;
    FriendsState after;
  };
  // X stands twice in incoming to show that every copy is erased. The fields that no action
  // changes are filled as well, because the whole state is parsed and written again.
  const FriendsState base{.friends = {"A"},
                          .pending = {"P"},
                          .incoming = {"X", "Y", "X"},
                          .shareMode = FriendsState::ShareMode::full,
                          .paused = false,
                          .sameClass = true};
  FriendsState accepted = base;
  accepted.friends = {"X", "A"};
  accepted.incoming = {"Y"};
  // X is a friend already, in second place. Accepting it again neither adds a second X nor moves
  // it to the front.
  FriendsState known = base;
  known.friends = {"A", "X"};
  FriendsState knownAfter = known;
  knownAfter.incoming = {"Y"};
  FriendsState declined = base;
  declined.incoming = {"Y"};
  FriendsState paused = base;
  paused.paused = true;
  const std::vector<Case> cases = {
      {"accept moves the id to the front", base, WidgetAction::make(Kind::acceptFriend, "X"), accepted},
      {"accept of a friend only leaves incoming", known, WidgetAction::make(Kind::acceptFriend, "X"), knownAfter},
      {"decline removes every copy", base, WidgetAction::make(Kind::declineFriend, "X"), declined},
      {"pause", base, WidgetAction::make(Kind::pauseSharing, std::nullopt), paused},
      {"resume of an unpaused state rewrites it", base, WidgetAction::make(Kind::resumeSharing, std::nullopt), base},
  };
  for (const Case& test : cases) {
    storeFriends(test.before);
    WidgetAction::applyToCaches(test.action);
    EXPECT_EQ(friends(), test.after) << test.name;
  }
  // With nothing stored, the change hands back the absent value before any state is built, so
  // pausing does not create a friends entry.
  sharedDefaults().remove("quorvel.friends.v1");
  WidgetAction::applyToCaches(WidgetAction::make(Kind::pauseSharing, std::nullopt));
  EXPECT_FALSE(sharedDefaults().data("quorvel.friends.v1")) << "no cache is made";
}

TEST_F(WidgetActionSubmitTest, AMeetupAnswerRewritesMyStatusOfEveryMatchKeepingAllElse) {
  // Covers a match without myStatus, a second match that already has one, an id that is a number
  // and an object without an id.
  const std::string stored =
      R"([{"id":"M","place":"Bar","startsAt":7.5e8,"isMine":false,"createdAt":1,"organizerBlocked":false},)"
      R"({"id":"N","myStatus":"pending","invitees":[{"userID":"U","name":"Ana","status":"pending","blocked":false}]},)"
      R"({"id":"M","myStatus":"declined"},{"id":7},{"title":"no id"}])";
  sharedDefaults().setData("quorvel.meetups.v1", stored);
  WidgetAction::applyToCaches(WidgetAction::make(Kind::acceptMeetup, "M"));
  const nlohmann::ordered_json expected = nlohmann::ordered_json::parse(
      R"([{"id":"M","place":"Bar","startsAt":7.5e8,"isMine":false,"createdAt":1,"organizerBlocked":false,"myStatus":"accepted"},)"
      R"({"id":"N","myStatus":"pending","invitees":[{"userID":"U","name":"Ana","status":"pending","blocked":false}]},)"
      R"({"id":"M","myStatus":"accepted"},{"id":7},{"title":"no id"}])");
  // The patched list is written by dump, so it is compared with a dump and not with the literal:
  // 7.5e8, for one, is written as 750000000.0. Key order counts too; a new myStatus goes last, an
  // existing one keeps its place.
  EXPECT_EQ(sharedDefaults().data("quorvel.meetups.v1"), expected.dump());

  WidgetAction::applyToCaches(WidgetAction::make(Kind::declineMeetup, "nobody"));
  EXPECT_EQ(sharedDefaults().data("quorvel.meetups.v1"), expected.dump()) << "no match: the same content";

  // Text that does not parse, an object in place of the list, and a list with one element that is
  // no object. Each is left as it was; in the last, even the matching M gets no status.
  for (const char* unreadable : {"not json", R"({"id":"M"})", R"([{"id":"M"}, 3])"}) {
    sharedDefaults().setData("quorvel.meetups.v1", unreadable);
    WidgetAction::applyToCaches(WidgetAction::make(Kind::acceptMeetup, "M"));
    EXPECT_EQ(sharedDefaults().data("quorvel.meetups.v1"), unreadable);
  }
}

}  // namespace
}  // namespace quorvel
