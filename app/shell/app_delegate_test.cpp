/*
 * Feeds pushes and tokens to the delegate by hand and checks the static slots it passes them
 * through: a route or token that arrives before its slot is filled waits, one item deep, and a
 * later route goes straight through. The first two tests fill slots themselves, the last lets a
 * real QuorvelWindow fill them from a model. The slots belong to the class and outlive each
 * delegate, so the fixture empties them after every test.
 */
#include "app/shell/app_delegate.h"

#include <gtest/gtest.h>

#include "app/model/app_model_key.h"
#include "app/shell/quorvel_window.h"
#include "app/shell/testing/shell_test_fixture.h"
#include "platform/runtime/main_queue.h"
#include "stores/meetup_chat_store.h"

namespace quorvel {
namespace {

DeliveredNotification notificationWith(nlohmann::json userInfo) {
  DeliveredNotification notification;
  notification.request.content.userInfo = std::move(userInfo);
  return notification;
}

const nlohmann::json chatPush{{"kind", "chat"}, {"meetup_id", "m-1"}};

class AppDelegateTest : public ShellTest {
protected:
  // Handlers such as the route test's capture locals of the test body, which are gone by now, so
  // no slot may keep one.
  void TearDown() override {
    AppDelegate::isChatOpen = {};
    AppDelegate::onOpenSettings = {};
    AppDelegate::setOnDeviceToken({});
    AppDelegate::setOnRoute({});
    ShellTest::TearDown();
  }
  AppDelegate delegate;
};

TEST_F(AppDelegateTest, OnlyTheLatestEarlyRouteWaitsAndItIsDeliveredOnce) {
  delegate.didReceive({.notification = notificationWith({{"kind", "exam"}, {"exam_id", "e-1"}})});
  delegate.didReceive({.notification = notificationWith(chatPush)});
  // An unrecognised kind yields no route and so must not displace the waiting chat, which itself
  // displaced the exam.
  delegate.didReceive({.notification = notificationWith({{"kind", "unknown"}})});
  std::vector<NotificationRoute> opened;
  AppDelegate::setOnRoute([&](const NotificationRoute& route) { opened.push_back(route); });
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], (NotificationRoute{NotificationRoute::Chat{.meetupID = "m-1"}}));
  EXPECT_EQ(AppDelegate::pendingRoute(), std::nullopt);
  AppDelegate::setOnRoute([&](const NotificationRoute& route) { opened.push_back(route); });
  EXPECT_EQ(opened.size(), 1u);
  delegate.didReceive({.notification = notificationWith(chatPush)});
  // 2 also shows that only the newer handler ran, as both append to the same list.
  EXPECT_EQ(opened.size(), 2u);
}

TEST_F(AppDelegateTest, TheChatOnScreenIsNotPresentedAndEverythingElseIs) {
  const PresentationOptions shown{PresentationOptions::banner | PresentationOptions::list | PresentationOptions::sound};
  EXPECT_EQ(shown.raw, 26u);
  EXPECT_EQ(delegate.willPresent(notificationWith(chatPush)), shown);
  AppDelegate::isChatOpen = [](const std::string& meetupID) { return meetupID == "m-1"; };
  EXPECT_EQ(delegate.willPresent(notificationWith(chatPush)), PresentationOptions{});
  EXPECT_EQ(delegate.willPresent(notificationWith({{"kind", "chat"}, {"meetup_id", "m-2"}})), shown);
  // Same id under another kind: the match needs a chat push, not just an equal meetup_id.
  EXPECT_EQ(delegate.willPresent(notificationWith({{"kind", "meetup"}, {"meetup_id", "m-1"}})), shown);
  EXPECT_EQ(delegate.willPresent(notificationWith(nlohmann::json::object())), shown);
}

TEST_F(AppDelegateTest, TheWindowFillsTheSlotsForItsModel) {
  delegate.didRegisterForRemoteNotifications("00ff");
  delegate.didRegisterForRemoteNotifications("abcd");
  EXPECT_EQ(AppDelegate::pendingToken(), "abcd");
  ViewTester window([this](ViewContext&) { return QuorvelWindow().environment<AppModelKey>(model.get()); },
                    compactWindow());
  // The token that waited reaches the model; without a session nothing is registered.
  EXPECT_EQ(model->pushToken.get(), "abcd");
  EXPECT_EQ(AppDelegate::pendingToken(), std::nullopt);

  ASSERT_TRUE(AppDelegate::isChatOpen);
  EXPECT_FALSE(AppDelegate::isChatOpen("m-1"));
  model->chat.setOpenMeetup("m-1");
  EXPECT_TRUE(AppDelegate::isChatOpen("m-1"));
  // Shares a prefix with the open id, so only a whole-id comparison passes.
  EXPECT_FALSE(AppDelegate::isChatOpen("m-10"));

  delegate.openSettings(std::nullopt);
  window.settle();
  EXPECT_EQ(model->tab.get(), AppTab::profile);
}

}  // namespace
}  // namespace quorvel
