// Starting and stopping the live channels: nothing while signed out, one subscription
// of each kind however often the sync starts, the device token registered at each
// start with its place on the push relay, and fresh subscriptions after a stop.
#include <gtest/gtest.h>

#include <cstdio>

#include "app/model/testing/app_model_fixture.h"
#include "app/model/testing/app_model_probe.h"
#include "platform/push/push_relay_connection.h"
#include "platform/runtime/testing/run_task.h"
#include "stores/meetup.h"
#include "stores/meetup_store.h"
#include "stores/onboarding_store.h"

namespace quorvel {
namespace {

using LiveSubscriptionsTest = AppModelTest;

Meetup meetupWithID(std::string id) { return Meetup{.id = std::move(id), .place = "Library"}; }

// Signed out, `registerPushToken` still stores the token because it sets it before checking the
// session, and `startLiveSync` returns at its first line, so neither of them reaches the service
// or the push relay.
TEST_F(LiveSubscriptionsTest, SignedOutNothingStartsAndNothingIsRegistered) {
  ScriptedService service;
  model = signedInModel(service);
  model->onboarding.setSession(false);
  runTask(model->registerPushToken("ab12"));
  runTask(model->startLiveSync());
  EXPECT_EQ(model->pushToken.get(), "ab12") << "the token is kept for later";
  EXPECT_FALSE(AppModelProbe::friendsLive(*model));
  EXPECT_FALSE(AppModelProbe::chatLive(*model));
  EXPECT_FALSE(AppModelProbe::scheduleLive(*model));
  EXPECT_EQ(service.countTo("/rest/v1/rpc/register_device"), 0);
  EXPECT_EQ(service.countTo("/rest/v1/rpc/list_friends"), 0);
  EXPECT_EQ(PushRelayConnection::shared().state(), PushRelayConnection::State::left);
}

// Runs three starts on one model: the first without a token, the second with one, the third after
// a stop. The task handles kept from the first start show whether a later start reused the stored
// task or made another.
TEST_F(LiveSubscriptionsTest, EachStartRegistersTheTokenAndRefreshesButOpensEachChannelOnce) {
  ScriptedService service;
  // Both friend reads answer: when one of the two fails, the other is cancelled, and on a
  // loaded machine that can be before it was sent.
  service.reply("/rest/v1/rpc/list_friends", "[]");
  service.reply("/rest/v1/rpc/friends_schedules", "[]");
  model = signedInModel(service);
  // A meetup, so that there is a chat to follow.
  model->meetups.setItems({meetupWithID("0b4cf6a2-37c1-4f0e-9d55-2a7c1e9b8d10")});
  runTask(model->startLiveSync());
  EXPECT_EQ(service.countTo("/rest/v1/rpc/register_device"), 0) << "no token yet";
  EXPECT_EQ(service.countTo("/rest/v1/rpc/list_friends"), 1);
  EXPECT_EQ(service.countTo("/rest/v1/notifications"), 1);
  const Task friends = AppModelProbe::friendsLive(*model);
  const Task chat = AppModelProbe::chatLive(*model);
  const Task schedule = AppModelProbe::scheduleLive(*model);
  // Asserted rather than expected, because the comparisons and the cancellation checks further
  // down mean nothing for empty tasks.
  ASSERT_TRUE(friends && chat && schedule);

  runTask(model->registerPushToken("ab12"));
  runTask(model->startLiveSync());
  EXPECT_TRUE(AppModelProbe::friendsLive(*model) == friends && AppModelProbe::chatLive(*model) == chat &&
              AppModelProbe::scheduleLive(*model) == schedule)
      << "no second subscription";
  EXPECT_EQ(service.bodiesTo("/rest/v1/rpc/register_device"),
            (std::vector<std::string>(2, R"({"p_token":"ab12","p_environment":"production"})")))
      << "registered when handed over and again at the start, a failure each time";
  // One friends read for each of the two starts; handing over the token on its own refreshes
  // nothing.
  EXPECT_EQ(service.countTo("/rest/v1/rpc/list_friends"), 2);

  // `registerPushToken` connects the relay once the registration has been awaited, and the failed
  // registrations above do not prevent it.
  EXPECT_NE(PushRelayConnection::shared().state(), PushRelayConnection::State::left)
      << "the registered token takes its place on the push relay";

  model->scheduleFriendsRefresh();
  // Kept before the stop, so that the cancellation can be read from the task itself whatever the
  // model does with its own handle.
  const Task pending = AppModelProbe::friendsRefresh(*model);
  model->stopLiveUpdates();
  EXPECT_EQ(PushRelayConnection::shared().state(), PushRelayConnection::State::left);
  EXPECT_TRUE(friends.isCancelled() && chat.isCancelled() && schedule.isCancelled() && pending.isCancelled());
  clock->advance(0.35);
  // The queue runs until the cancelled task has finished, so the count below is taken only after
  // the task had its chance to send; it stays at the two reads made by the two starts.
  runMainQueueUntil([&] { return pending.isFinished(); });
  EXPECT_EQ(service.countTo("/rest/v1/rpc/list_friends"), 2) << "the pending refresh never runs";

  // The start methods return early while a task is stored. The stop cleared those tasks, so this
  // start has to create others, and the checks compare with the old handles because a task merely
  // being present could still be the old one.
  runTask(model->startLiveSync());
  EXPECT_TRUE(AppModelProbe::friendsLive(*model) && !(AppModelProbe::friendsLive(*model) == friends));
  EXPECT_TRUE(AppModelProbe::chatLive(*model) && !(AppModelProbe::chatLive(*model) == chat));
  EXPECT_TRUE(AppModelProbe::scheduleLive(*model) && !(AppModelProbe::scheduleLive(*model) == schedule));
}

TEST_F(LiveSubscriptionsTest, OneChatChannelServesEveryMeetupWhateverTheStoreHolds) {
  ScriptedService service;
  model = signedInModel(service);
  runTask(model->startLiveSync());
  const Task first = AppModelProbe::chatLive(*model);
  ASSERT_TRUE(first) << "the channel runs without any meetup";

  std::vector<Meetup> many;
  for (int index = 0; index < 2000; ++index) {
    char id[40];
    // Zero padding keeps each id distinct and in UUID form: index 7 ends in 000000000007. The 36
    // characters and the terminator fit the buffer of 40.
    std::snprintf(id, sizeof id, "00000000-0000-4000-8000-%012d", index);
    many.push_back(meetupWithID(id));
  }
  model->meetups.setItems(many);
  model->startChatLive();
  service.reply("/rest/v1/rpc/list_meetups", "[]");
  // The empty list replaces the 2000 meetups, so the same channel is checked after the store has
  // grown and after it has been emptied.
  runTask(model->refreshMeetups());
  EXPECT_TRUE(AppModelProbe::chatLive(*model) == first && !first.isCancelled()) << "new meetups keep the one channel";

  model->stopLiveUpdates();
  EXPECT_TRUE(first.isCancelled());
  EXPECT_FALSE(AppModelProbe::chatLive(*model));
}

}  // namespace
}  // namespace quorvel
