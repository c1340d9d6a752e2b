/*
 * Runs the service against a local HTTP server and collects what it hands over. Most tests send
 * one push and compare the content that comes out; others call `fetchAvatar` directly. The main
 * queue is turned by the tests themselves, so the chat task advances only while a test runs it.
 * Two tests replace the clock to reach the eight-second limit without waiting for it.
 */
#include "notification-extension/notification_service.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

#include "platform/http/testing/loopback_server.h"
#include "platform/notifications/message_intents.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/testing/run_task.h"

namespace quorvel {
namespace {

// A complete chat push without "avatar_url", so no picture is requested unless a test adds an
// address. Tests remove or replace single keys to make their cases.
nlohmann::json chatPush() {
  return {
      {"kind", "chat"},
      {"sender_id", "b0b"},
      {"sender_name", "Bea"},
      {"text", "On my way"},
      {"meetup_id", "m-1"},
      {"place", "Library"},
      {"aps", {{"alert", {{"title", "Bea"}, {"subtitle", "Library"}, {"body", "On my way"}}}, {"mutable-content", 1}}}};
}

// The title, subtitle and body differ from the texts in the push, so a content handed back as it
// came can be told from a rebuilt one.
NotificationRequest requestWith(nlohmann::json userInfo) {
  return {
      .identifier = "push.1",
      .content = {
          .title = "as it came", .subtitle = "sub", .body = "body", .sound = true, .userInfo = std::move(userInfo)}};
}

// Every content the service hands over, from whichever thread.
struct Handed {
  std::mutex lock;
  std::vector<NotificationContent> contents;

  // The handler keeps a pointer to this object, which must therefore outlive every delivery.
  ContentHandler handler() {
    return [this](const NotificationContent& content) {
      std::lock_guard guard(lock);
      contents.push_back(content);
    };
  }
  std::size_t count() {
    std::lock_guard guard(lock);
    return contents.size();
  }
  NotificationContent only() {
    std::lock_guard guard(lock);
    EXPECT_EQ(contents.size(), 1u);
    // The expectation above records a failure but does not stop, so an empty list must not reach
    // `front`.
    return contents.empty() ? NotificationContent{} : contents.front();
  }
};

// Serves `body` with `status` to every request for the picture.
LoopbackServer pictureServer(int status, std::string body) {
  // `status` and `body` are captured by copy, since the server goes on using them after this
  // function has returned.
  return LoopbackServer([status, body](LoopbackConnection& connection) {
    if (connection.readRequest()) connection.respond(status, body, {{"Content-Type", "image/png"}});
  });
}

// Sends one request through a fresh service and waits for its content. Returning only after the
// hand-over matters: the handler points at the local `handed`, and the service calls it no more
// once it has delivered.
NotificationContent received(const NotificationRequest& request) {
  NotificationService service;
  Handed handed;
  service.didReceiveNotificationRequest(request, handed.handler());
  runMainQueueUntil([&] { return handed.count() > 0; });
  return handed.only();
}

// Each case breaks one condition of a chat push. "place" and "avatar_url" are not among them,
// because a push without them is still a chat.
TEST(NotificationServiceTest, AnythingButACompleteChatPushIsHandedBackAsItCameAtOnce) {
  const auto without = [](const char* key) {
    nlohmann::json push = chatPush();
    push.erase(key);
    return push;
  };
  const auto with = [](const char* key, nlohmann::json value) {
    nlohmann::json push = chatPush();
    push[key] = std::move(value);
    return push;
  };
  const std::vector<std::pair<std::string, nlohmann::json>> cases = {
      {"a kind that differs in case", with("kind", "Chat")},
      {"no kind", without("kind")},
      {"a kind that is a number", with("kind", 1)},
      {"another kind", with("kind", "meetup")},
      {"no meetup_id", without("meetup_id")},
      {"no sender_id", without("sender_id")},
      {"a sender_name that is not a text", with("sender_name", nlohmann::json::array())},
      {"no text", without("text")},
      {"user info that is not an object", nlohmann::json::array({"chat"})},
  };
  for (const auto& [name, userInfo] : cases) {
    NotificationService service;
    Handed handed;
    const NotificationRequest request = requestWith(userInfo);
    service.didReceiveNotificationRequest(request, handed.handler());
    // The main queue has not been turned here, so a count of one shows that the content came from
    // the entry itself and not from a posted task.
    EXPECT_EQ(handed.count(), 1u) << name << ": handed over before the entry returns";
    EXPECT_EQ(handed.only(), request.content) << name;
    service.serviceExtensionTimeWillExpire();
    EXPECT_EQ(handed.count(), 1u) << name << ": the expiry hands nothing over a second time";
  }
}

TEST(NotificationServiceTest, AChatPushBecomesAMessageFromItsSenderInTheMeetupsConversation) {
  const LoopbackServer pictures = pictureServer(200, "PNG-bytes");
  nlohmann::json push = chatPush();
  // The server listens on an address of its own, so the picture's address can be added only once
  // it is running.
  push["avatar_url"] = pictures.url("/storage/v1/object/sign/avatars/b0b.png?token=t");
  const NotificationContent shown = received(requestWith(push));
  EXPECT_EQ(shown.title, "Bea");
  EXPECT_EQ(shown.subtitle, "Library");
  EXPECT_EQ(shown.body, "On my way");
  EXPECT_TRUE(shown.sound) << "the rest of the content stays as it came";
  // The whole payload must survive, the added address included.
  EXPECT_EQ(shown.userInfo, push);
  ASSERT_TRUE(shown.communication);
  // Ties the parts of the push to their places in the message: the sender's id serves as handle
  // and custom identifier, "m-1" becomes "meetup-m-1", and the served bytes become the picture.
  EXPECT_EQ(*shown.communication,
            (CommunicationContext{
                .sender = {.handle = "b0b", .displayName = "Bea", .customIdentifier = "b0b", .imageBytes = "PNG-bytes"},
                .conversationIdentifier = "meetup-m-1",
                .groupName = "Library"}));
}

TEST(NotificationServiceTest, WithoutAPlaceThereIsNoGroupNameAndAnEmptySubtitle) {
  nlohmann::json push = chatPush();
  push.erase("place");
  const NotificationContent shown = received(requestWith(push));
  EXPECT_EQ(shown.subtitle, "");
  ASSERT_TRUE(shown.communication);
  // Absent, not empty: the subtitle takes the empty text, but a group without a name gets none at
  // all.
  EXPECT_EQ(shown.communication->groupName, std::nullopt);
  EXPECT_EQ(shown.communication->conversationIdentifier, "meetup-m-1");
}

TEST(NotificationServiceTest, AnAvatarAddressThatIsNoTextOrNoURLGivesAMessageWithoutPicture) {
  // The number fails the check for a text, and the two texts fail to parse as URLs. In each case
  // the push still becomes a message.
  for (const nlohmann::json& address :
       {nlohmann::json(42), nlohmann::json("http://exa mple/ a b"), nlohmann::json("%zz")}) {
    nlohmann::json push = chatPush();
    push["avatar_url"] = address;
    const NotificationContent shown = received(requestWith(push));
    ASSERT_TRUE(shown.communication) << address;
    EXPECT_EQ(shown.communication->sender.imageBytes, std::nullopt) << address;
    EXPECT_EQ(shown.title, "Bea") << address;
  }
}

TEST(NotificationServiceTest, OnlyAWholeReplyOf200AndFewerThanTwoMillionBytesIsAPicture) {
  struct Case {
    int status;
    std::size_t bytes;
    bool picture;
  };
  // The first two cases sit on either side of the limit. The third shows that an empty body counts
  // as a picture when the status is 200, and the last that 204 with the same body does not.
  for (const Case& reply : {Case{200, 1'999'999, true}, Case{200, 2'000'000, false}, Case{200, 0, true},
                            Case{404, 10, false}, Case{500, 10, false}, Case{204, 0, false}}) {
    const LoopbackServer pictures = pictureServer(reply.status, std::string(reply.bytes, 'x'));
    const std::optional<std::string> avatar = runTask(NotificationService::fetchAvatar(pictures.url("/a.png")));
    EXPECT_EQ(avatar.has_value(), reply.picture) << reply.status << " with " << reply.bytes << " bytes";
    if (avatar) {
      EXPECT_EQ(avatar->size(), reply.bytes);
    }
  }
  EXPECT_EQ(runTask(NotificationService::fetchAvatar(std::nullopt)), std::nullopt);
  // Nobody listens there any more.
  std::string closed;
  {
    const LoopbackServer gone = pictureServer(200, "x");
    closed = gone.url("/a.png");
  }
  EXPECT_EQ(runTask(NotificationService::fetchAvatar(closed)), std::nullopt);
}

TEST(NotificationServiceTest, AnAvatarThatTakesEightSecondsIsNone) {
  // With the manual clock the time limit passes when the test advances it.
  ScopedManualClock clock;
  std::atomic<bool> asked = false;
  const LoopbackServer stalling([&](LoopbackConnection& connection) {
    connection.readRequest();
    asked = true;
    connection.waitForClientClose();
  });
  // The outer optional tells whether the task has finished, the inner one whether there is a
  // picture. A single optional could not tell "still waiting" from "none".
  std::optional<std::optional<std::string>> avatar;
  (void)Task::start([](std::string url, std::optional<std::optional<std::string>>& avatar) -> Awaitable<void> {
    // The address and the result come in as parameters and not as captures: the lambda is a
    // temporary that is gone after this statement, while the coroutine keeps its parameters in its
    // own frame.
    avatar = co_await NotificationService::fetchAvatar(url);
  }(stalling.url("/slow.png"), avatar));
  // Waits until the server has the request, so the time that is advanced next counts against a
  // request already under way.
  runMainQueueUntil([&] { return asked.load(); });
  clock->advance(7.9);
  // Gives a timeout that fired too early the chance to show before the check.
  MainQueue::shared().runReady();
  EXPECT_FALSE(avatar) << "still waiting before 8 s";
  // 7.9 and 0.1 make the full eight seconds, at which the waiting request ends without a picture.
  clock->advance(0.1);
  runMainQueueUntil([&] { return avatar.has_value(); });
  EXPECT_EQ(*avatar, std::nullopt);
}

TEST(NotificationServiceTest, WhenTimeRunsOutWhileThePictureLoadsTheContentAsItCameIsHandedOverOnce) {
  ScopedManualClock clock;
  std::atomic<bool> asked = false;
  std::atomic<bool> gaveUp = false;
  const LoopbackServer stalling([&](LoopbackConnection& connection) {
    connection.readRequest();
    asked = true;
    connection.waitForClientClose();
    gaveUp = true;
  });
  nlohmann::json push = chatPush();
  push["avatar_url"] = stalling.url("/slow.png");
  const NotificationRequest request = requestWith(push);
  // Held by pointer so that the test can destroy the service while its task is still waiting.
  auto service = std::make_unique<NotificationService>();
  Handed handed;
  service->didReceiveNotificationRequest(request, handed.handler());
  runMainQueueUntil([&] { return asked.load(); });
  // The request has reached the server and nothing is handed over yet, so the expiry below really
  // comes first.
  EXPECT_EQ(handed.count(), 0u);

  service->serviceExtensionTimeWillExpire();
  EXPECT_EQ(handed.only(), request.content);
  // The push layer lets the instance go once it has the content; the task runs on.
  service.reset();
  // Lets the picture's time limit pass after the service is gone. The client then closes the
  // connection, which the server reports through `gaveUp`.
  clock->advance(8);
  runMainQueueUntil([&] { return gaveUp.load(); });
  // The task's own end comes on a later turn of the queue.
  for (int turn = 0; turn < 20; ++turn) MainQueue::shared().runReady();
  // The task still reaches `deliver` through the fields it shares, finds them finished and does
  // not call the handler.
  EXPECT_EQ(handed.count(), 1u) << "the task's late delivery hands nothing over";
}

TEST(NotificationServiceTest, AnExpiryBeforeAnyRequestDoesNothingAndAfterTheTaskNothingMore) {
  NotificationService early;
  // Without a request there is neither handler nor fallback, so the call must simply return.
  early.serviceExtensionTimeWillExpire();

  NotificationService service;
  Handed handed;
  service.didReceiveNotificationRequest(requestWith(chatPush()), handed.handler());
  runMainQueueUntil([&] { return handed.count() > 0; });
  service.serviceExtensionTimeWillExpire();
  // The title from the push shows that the task delivered first; the expiry would have brought "as
  // it came".
  EXPECT_EQ(handed.only().title, "Bea");
}

TEST(NotificationServiceTest, ARefusedDonationStillShowsTheMessageFromThePush) {
  // This hook belongs to the type and not to one interaction, so it affects every donation until
  // it is cleared.
  Interaction::refuseDonations = [] { return std::make_exception_ptr(std::runtime_error("donations are off")); };
  const NotificationContent shown = received(requestWith(chatPush()));
  // Cleared once the content has arrived, by which time the donation has been tried, and before
  // the checks, so that later tests donate normally.
  Interaction::refuseDonations = {};
  EXPECT_EQ(shown.title, "Bea");
  EXPECT_EQ(shown.subtitle, "Library");
  EXPECT_EQ(shown.body, "On my way");
  ASSERT_TRUE(shown.communication);
}

}  // namespace
}  // namespace quorvel
