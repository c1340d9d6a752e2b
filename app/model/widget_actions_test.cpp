// The app's side of widget actions: performing one once signed in, the drain of the
// queue with its 7-day limit, and the in-app handler the intents call.
#include <gtest/gtest.h>

#include "app/model/testing/app_model_fixture.h"
#include "intents/widget_action_handler.h"
#include "model/account.h"
#include "model/friends_store.h"
#include "model/shared_storage.h"
#include "platform/foundation/json.h"
#include "platform/runtime/testing/run_task.h"
#include "platform/runtime/worker_pool.h"
#include "platform/widgetkit/control_center.h"
#include "stores/meetup_store.h"
#include "stores/onboarding_store.h"

namespace quorvel {
namespace {

using Kind = WidgetAction::Kind;

constexpr std::string_view widgetMeetupID = "9a9a9a9a-0000-4000-8000-000000000001";
// Same length as the drain's limit, so the tests can stand exactly on it.
constexpr double week = 604800;

class WidgetActionsTest : public AppModelTest {
protected:
  // The handler is a global that the intents call, so it is cleared before the next test can find
  // it.
  void TearDown() override {
    widgetActionHandler = nullptr;
    AppModelTest::TearDown();
  }

  // Negative seconds give an action stamped in the future.
  static WidgetAction takenAgo(double seconds, Kind kind, std::optional<std::string> target) {
    WidgetAction action = WidgetAction::make(kind, std::move(target));
    action.at = action.at - seconds;
    return action;
  }
  // A missing queue and an empty one both read as no ids.
  static std::vector<std::string> queuedIDs() {
    std::vector<std::string> ids;
    for (const WidgetAction& action :
         loadStoredArray<WidgetAction>(WidgetAction::storageKey).value_or(std::vector<WidgetAction>{}))
      ids.push_back(action.id);
    return ids;
  }
  // Gives the directory the refID that a friend answer looks up for the person.
  void knowFriendship(const std::string& person, const std::string& friendship) {
    Account account;
    account.id = person;
    account.name = "Bea";
    account.refID = friendship;
    directory.update({account});
  }
  void holdMeetup(MeetStatus status) {
    Meetup meetup;
    meetup.id = std::string(widgetMeetupID);
    meetup.organizerName = "Ana";
    meetup.myStatus = status;
    model->meetups.setItems({meetup});
  }
};

// One drain over three fates: eight days old, refused by the backend, and accepted by it.
TEST_F(WidgetActionsTest, TheDrainDropsOldActionsKeepsFailedOnesAndRemovesPerformedOnes) {
  ScriptedService service;
  model = signedInModel(service);
  knowFriendship("P", "F-1");
  service.reply("/rest/v1/rpc/respond_friend_request", "{}", 500);
  service.reply("/rest/v1/profiles", "[]");
  const WidgetAction old = takenAgo(8 * 86400, Kind::acceptMeetup, std::string(widgetMeetupID));
  const WidgetAction failing = takenAgo(60, Kind::declineFriend, "P");
  const WidgetAction succeeding = takenAgo(30, Kind::pauseSharing, std::nullopt);
  for (const WidgetAction& action : {old, failing, succeeding}) WidgetAction::enqueue(action);

  runTask(model->processWidgetActions());
  // The old action left by its age and the pause by its success, so the refused decline is alone.
  EXPECT_EQ(queuedIDs(), std::vector<std::string>{failing.id});
  EXPECT_EQ(service.countTo("/rest/v1/rpc/respond_meetup"), 0) << "an expired action is not performed";
  EXPECT_EQ(service.bodiesTo("/rest/v1/rpc/respond_friend_request"),
            std::vector<std::string>{R"({"p_friendship":"F-1","p_accept":false})"});
  const std::vector<std::string> profileBodies = service.bodiesTo("/rest/v1/profiles");
  // Other requests may go to the same path, so only bodies that carry the pause are counted.
  EXPECT_EQ(std::count_if(profileBodies.begin(), profileBodies.end(),
                          [](const std::string& body) { return body.find("\"paused\":true") != std::string::npos; }),
            1)
      << "the pause is sent";

  sharedDefaults().setData(WidgetAction::storageKey, "not a queue");
  // The array does not load, so the drain returns before it removes or rewrites anything.
  runTask(model->processWidgetActions());
  EXPECT_EQ(sharedDefaults().data(WidgetAction::storageKey), "not a queue") << "an unreadable queue is left alone";
}

// The age must come out at exactly 604800, which is not above the limit; this relies on the time
// standing still between the stamp and the drain.
TEST_F(WidgetActionsTest, AnActionExactlySevenDaysOldIsStillPerformed) {
  ScriptedService service;
  model = signedInModel(service);
  service.reply("/rest/v1/rpc/respond_meetup", R"({"status":"ok","notification_id":null})");
  const WidgetAction exactly = takenAgo(week, Kind::acceptMeetup, "A");
  const WidgetAction past = takenAgo(week + 1, Kind::acceptMeetup, "B");
  const WidgetAction future = takenAgo(-3600, Kind::acceptMeetup, "C");
  for (const WidgetAction& action : {exactly, past, future}) WidgetAction::enqueue(action);
  runTask(model->processWidgetActions());
  // "B" went by its age, one second over the limit; "A" and "C" went because they were performed.
  EXPECT_TRUE(queuedIDs().empty());
  EXPECT_EQ(service.bodiesTo("/rest/v1/rpc/respond_meetup"),
            (std::vector<std::string>{R"({"p_meetup":"A","p_accept":true})", R"({"p_meetup":"C","p_accept":true})"}));
}

// The refused accept is followed through the store, the stored list and the requests; then come a
// meetup the store does not hold and an action with no meetup.
TEST_F(WidgetActionsTest, AnAcceptShowsOnTheDeviceBeforeTheBackendIsAskedAndARefusalKeepsItQueued) {
  ScriptedService service;
  model = signedInModel(service);
  holdMeetup(MeetStatus::pending);
  std::optional<std::string> storedWhenAsked;
  // The meetup list has no scripted reply either, so the refresh brings no status that could
  // replace the accepted one.
  service.reply("/rest/v1/rpc/respond_meetup", "{}", 500);
  EXPECT_FALSE(
      runTask(model->performWidgetAction(WidgetAction::make(Kind::acceptMeetup, std::string(widgetMeetupID)))));
  EXPECT_EQ(model->meetups.meetup(widgetMeetupID)->myStatus, MeetStatus::accepted)
      << "the failed refresh keeps the device's answer";
  // The same answer must be in shared storage, where the widgets read it.
  const nlohmann::ordered_json stored =
      nlohmann::ordered_json::parse(sharedDefaults().data("quorvel.meetups.v1").value_or("[]"));
  EXPECT_EQ(stored.at(0).at("myStatus"), "accepted");
  EXPECT_EQ(service.countTo("/rest/v1/rpc/list_meetups"), 1) << "the meetups are read again after a refusal";
  EXPECT_EQ(service.countTo("/rest/v1/notifications"), 0) << "but not the feed";

  service.reply("/rest/v1/rpc/respond_meetup", R"({"status":"ok","notification_id":null})");
  // With the key removed, any later save of the list would show by bringing it back.
  sharedDefaults().remove("quorvel.meetups.v1");
  // The backend is still asked about a meetup the device does not know, and its yes makes the
  // action handled.
  EXPECT_TRUE(runTask(model->performWidgetAction(WidgetAction::make(Kind::declineMeetup, "not-held"))));
  EXPECT_FALSE(sharedDefaults().data("quorvel.meetups.v1")) << "a meetup the store does not hold writes nothing";
  EXPECT_EQ(service.bodiesTo("/rest/v1/rpc/respond_meetup").back(), R"({"p_meetup":"not-held","p_accept":false})");
  EXPECT_EQ(service.countTo("/rest/v1/notifications"), 1);
  EXPECT_TRUE(runTask(model->performWidgetAction(WidgetAction::make(Kind::acceptMeetup, std::nullopt))));
  // The two requests are the refused accept and the decline of "not-held"; the action without a
  // target added none.
  EXPECT_EQ(service.countTo("/rest/v1/rpc/respond_meetup"), 2) << "nothing to answer without a meetup";
}

TEST_F(WidgetActionsTest, AFriendAnswerNeedsAFriendshipAndAFailureRefreshesOnlyTheFriends) {
  ScriptedService service;
  // The refresh reads the friends and their classes at once, and a failed read cancels the
  // other: an unscripted class read, answered before the friends read reached the service,
  // would leave no friends read to count.
  service.reply("/rest/v1/rpc/friends_schedules", "[]");
  model = signedInModel(service);
  // Without a refID there is no friendship to answer, so the friends are read once and the action
  // counts as handled.
  EXPECT_TRUE(runTask(model->performWidgetAction(WidgetAction::make(Kind::acceptFriend, "stranger"))));
  EXPECT_EQ(service.countTo("/rest/v1/rpc/respond_friend_request"), 0);
  EXPECT_EQ(service.countTo("/rest/v1/rpc/list_friends"), 1);

  knowFriendship("P", "F-1");
  service.reply("/rest/v1/rpc/respond_friend_request", "{}", 500);
  // The friendship must still be known after this failure's refresh, as the next accept looks it
  // up again.
  EXPECT_FALSE(runTask(model->performWidgetAction(WidgetAction::make(Kind::acceptFriend, "P"))));
  // One read came from the stranger and one from the refused answer.
  EXPECT_EQ(service.countTo("/rest/v1/rpc/list_friends"), 2);
  EXPECT_EQ(service.countTo("/rest/v1/notifications"), 0);

  service.reply("/rest/v1/rpc/respond_friend_request", "null");
  EXPECT_TRUE(runTask(model->performWidgetAction(WidgetAction::make(Kind::acceptFriend, "P"))));
  EXPECT_EQ(service.bodiesTo("/rest/v1/rpc/respond_friend_request").back(),
            R"({"p_friendship":"F-1","p_accept":true})");
  // Only the accepted answer reads the feed; neither the stranger nor the refusal did.
  EXPECT_EQ(service.countTo("/rest/v1/notifications"), 1);
}

TEST_F(WidgetActionsTest, APauseIsSentOnceAndKeptOnTheDeviceWithoutASecondUpdate) {
  ScriptedService service;
  model = signedInModel(service);
  // As the backend already has it: nothing to send.
  model->friends.syncSuppressed = true;
  // Share mode and same-class alert differ from the pause on purpose of the check below: the
  // request must carry both over unchanged.
  model->friends.setState(
      FriendsState{.friends = {"A"}, .shareMode = FriendsState::ShareMode::full, .paused = false, .sameClass = true});
  model->friends.syncSuppressed = false;
  // Signing in may already have sent updates, so the test compares against a count taken here.
  const int updatesBefore = service.countTo("/rest/v1/profiles");
  // The control centre is shared by the whole program, so its count can include reloads from
  // earlier tests.
  const std::uint64_t controlsBefore = ControlCenter::shared().reloadRequestCount();
  service.reply("/rest/v1/profiles", "[]");
  EXPECT_TRUE(runTask(model->performWidgetAction(WidgetAction::make(Kind::pauseSharing, std::nullopt))));
  // A second update would be handed on at once, and sent within the next turns of the queue.
  clock->advance(2);
  EXPECT_TRUE(model->friends.state().paused);
  EXPECT_TRUE(loadStored<FriendsState>("quorvel.friends.v1")->paused);
  EXPECT_EQ(service.countTo("/rest/v1/profiles"), updatesBefore + 1) << "no second sharing update";
  // Parsed before comparing, so the order of the keys does not matter.
  EXPECT_EQ(nlohmann::json::parse(service.bodiesTo("/rest/v1/profiles").back()),
            nlohmann::json::parse(R"({"share_mode":"full","paused":true,"same_class_alert":true})"));
  runMainQueueUntil([] { return WorkerPool::shared().workInFlight() == 0; });  // the reload is asked there
  // The reload is asked only on a system of major version 26 or later, which this expectation
  // therefore needs.
  EXPECT_EQ(ControlCenter::shared().reloadRequestCount(), controlsBefore + 1);

  service.reply("/rest/v1/profiles", "{}", 500);
  EXPECT_FALSE(runTask(model->performWidgetAction(WidgetAction::make(Kind::resumeSharing, std::nullopt))));
  // The failed request returned before the store was set, so the earlier pause stands.
  EXPECT_TRUE(model->friends.state().paused) << "a failed update leaves the store";
}

TEST_F(WidgetActionsTest, SignedOutItWaitsFortySleepsAndGoesOnOnceASessionStarts) {
  ScriptedService service;
  model = signedInModel(service);
  // The onboarding session alone is enough to make the model count as signed out.
  model->onboarding.setSession(false);
  std::optional<bool> answer;
  (void)Task::start([&]() -> Awaitable<void> {
    // With no target the action needs no request, so the answer depends on the wait alone.
    answer = co_await model->performWidgetAction(WidgetAction::make(Kind::acceptMeetup, std::nullopt));
  });
  // Each step ends one sleep; after 39 the fortieth is still running and there is no answer yet.
  for (int step = 0; step < 39; ++step) clock->advance(0.1);
  EXPECT_FALSE(answer);
  clock->advance(0.1);
  // An empty optional does not equal false, so this also shows that the wait has ended.
  EXPECT_EQ(answer, false);

  answer.reset();
  (void)Task::start([&]() -> Awaitable<void> {
    answer = co_await model->performWidgetAction(WidgetAction::make(Kind::acceptMeetup, std::nullopt));
  });
  clock->advance(0.1);
  clock->advance(0.1);
  // The session starts during the third sleep and is noticed only when that sleep ends, so the
  // answer is still empty on the next line.
  model->onboarding.setSession(true);
  EXPECT_FALSE(answer);
  clock->advance(0.1);
  EXPECT_EQ(answer, true);
}

TEST_F(WidgetActionsTest, TheInAppHandlerPerformsWhileTheModelLivesAndAnswersFalseAfter) {
  ScriptedService service;
  model = signedInModel(service);
  // Nothing in this test installs the handler, so building the signed-in model must have done it.
  ASSERT_TRUE(widgetActionHandler);
  // A copy stands for a caller that still holds the handler after the model has gone.
  const WidgetActionHandler handler = widgetActionHandler;
  EXPECT_TRUE(runTask(handler(WidgetAction::make(Kind::acceptFriend, std::nullopt))));
  // The handler's weak pointer does not keep the model alive, so the next call finds none and
  // answers false.
  model.reset();
  EXPECT_FALSE(runTask(handler(WidgetAction::make(Kind::acceptFriend, std::nullopt))));
}

}  // namespace
}  // namespace quorvel
