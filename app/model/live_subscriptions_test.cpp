// Starting and stopping the live channels: nothing while signed out, one subscription
// of each kind however often the sync starts, the device token registered at each
// start with its place on the push relay, and fresh subscriptions after a stop.
#include <gtest/gtest.h>

#include "app/model/testing/app_model_fixture.h"
#include "platform/push/push_relay_connection.h"
#include "platform/runtime/testing/run_task.h"

namespace quorvel {
namespace {

using LiveSubscriptionsTest = AppModelTest;

Meetup meetupWithID(std::string id) { return Meetup{.id = std::move(id), .place = "Library"}; }

TEST_F(LiveSubscriptionsTest, SignedOutNothingStartsAndNothingIsRegistered) {
  ScriptedService service;
  model = signedInModel(service);
  model->onboarding.setSession(false);
  runTask(model->registerPushToken("ab12"));
  runTask(model->startLiveSync());
  EXPECT_EQ(model->pushToken.get(), "ab12") << "the token is kept for later";
  EXPECT_FALSE(model->friendsLive.get());
  EXPECT_FALSE(model->chatLive.get());
  EXPECT_FALSE(model->scheduleLive.get());
  EXPECT_EQ(service.countTo("/rest/v1/rpc/register_device"), 0);
  EXPECT_EQ(service.countTo("/rest/v1/rpc/list_friends"), 0);
  EXPECT_EQ(PushRelayConnection::shared().state(), PushRelayConnection::State::left);
}

TEST_F(LiveSubscriptionsTest, EachStartRegistersTheTokenAndRefreshesButOpensEachChannelOnce) {
  ScriptedService service;
  model = signedInModel(service);
  // A meetup, so that there is a chat to follow.
  model->meetups.setItems({meetupWithID("0b4cf6a2-37c1-4f0e-9d55-2a7c1e9b8d10")});
  runTask(model->startLiveSync());
  EXPECT_EQ(service.countTo("/rest/v1/rpc/register_device"), 0) << "no token yet";
  EXPECT_EQ(service.countTo("/rest/v1/rpc/list_friends"), 1);
  EXPECT_EQ(service.countTo("/rest/v1/notifications"), 1);
  const Task friends = model->friendsLive.get();
  const Task chat = model->chatLive.get();
  const Task schedule = model->scheduleLive.get();
  ASSERT_TRUE(friends && chat && schedule);

  runTask(model->registerPushToken("ab12"));
  runTask(model->startLiveSync());
  EXPECT_TRUE(model->friendsLive.get() == friends && model->chatLive.get() == chat &&
              model->scheduleLive.get() == schedule)
      << "no second subscription";
  EXPECT_EQ(service.bodiesTo("/rest/v1/rpc/register_device"),
            (std::vector<std::string>(2, R"({"p_token":"ab12","p_environment":"production"})")))
      << "registered when handed over and again at the start, a failure each time";
  EXPECT_EQ(service.countTo("/rest/v1/rpc/list_friends"), 2);

  EXPECT_NE(PushRelayConnection::shared().state(), PushRelayConnection::State::left)
      << "the registered token takes its place on the push relay";

  model->scheduleFriendsRefresh();
  const Task pending = model->friendsRefresh.get();
  model->stopLiveUpdates();
  EXPECT_EQ(PushRelayConnection::shared().state(), PushRelayConnection::State::left);
  EXPECT_TRUE(friends.isCancelled() && chat.isCancelled() && schedule.isCancelled() && pending.isCancelled());
  clock->advance(0.35);
  runMainQueueUntil([&] { return pending.isFinished(); });
  EXPECT_EQ(service.countTo("/rest/v1/rpc/list_friends"), 2) << "the pending refresh never runs";

  runTask(model->startLiveSync());
  EXPECT_TRUE(model->friendsLive.get() && !(model->friendsLive.get() == friends));
  EXPECT_TRUE(model->chatLive.get() && !(model->chatLive.get() == chat));
  EXPECT_TRUE(model->scheduleLive.get() && !(model->scheduleLive.get() == schedule));
}

TEST_F(LiveSubscriptionsTest, TheChatChannelFollowsTheMeetupsInTheStore) {
  ScriptedService service;
  model = signedInModel(service);
  const Meetup library = meetupWithID("0b4cf6a2-37c1-4f0e-9d55-2a7c1e9b8d10");
  const Meetup gym = meetupWithID("7d1e0c55-9a3b-4c2d-8e6f-1b2a3c4d5e6f");
  model->meetups.setItems({library});
  runTask(model->startLiveSync());
  const Task first = model->chatLive.get();
  ASSERT_TRUE(first);
  EXPECT_EQ(model->chatLiveMeetups, std::vector<std::string>{library.id});

  model->startChatLive();
  EXPECT_TRUE(model->chatLive.get() == first) << "the same meetups keep their channel";
  model->meetups.setItems({gym, library});
  model->startChatLive();
  EXPECT_TRUE(first.isCancelled()) << "a channel for the old list ends";
  EXPECT_TRUE(model->chatLive.get() && !(model->chatLive.get() == first));
  EXPECT_EQ(model->chatLiveMeetups, (std::vector<std::string>{library.id, gym.id}));

  model->stopLiveUpdates();
  EXPECT_EQ(model->chatLiveMeetups, std::nullopt);
}

}  // namespace
}  // namespace quorvel
