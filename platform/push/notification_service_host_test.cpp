/*
 * Feeds hand-built pushes to a `NotificationServiceHost` and checks what its callback hands back:
 * the push unchanged, or the message an extension made of it. Loopback servers play the picture
 * host, which answers or stalls. Where the time limit matters, a manual clock decides when it runs
 * out. The callbacks append to a `Shown`, which the tests read after running the main queue.
 * Servers and extension work beside the test's thread, so a test first waits for the condition it
 * needs and only then moves the clock.
 */
#include "platform/push/notification_service_host.h"

#include <gtest/gtest.h>

#include <atomic>

#include "platform/http/testing/loopback_server.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/testing/run_task.h"

namespace quorvel {
namespace {

// "mutable-content" is what marks the push as changeable; the invite in the first test lacks it
// and bypasses the extension. The tests vary only the picture address, which decides whether
// loading succeeds, stalls or cannot start.
nlohmann::json chatPayload(const std::string& avatarURL) {
  return {
      {"kind", "chat"},
      {"sender_id", "b0b"},
      {"sender_name", "Bea"},
      {"text", "On my way"},
      {"meetup_id", "m-1"},
      {"place", "Library"},
      {"avatar_url", avatarURL},
      {"aps", {{"alert", {{"title", "Bea"}, {"subtitle", "Library"}, {"body", "On my way"}}}, {"mutable-content", 1}}}};
}

NotificationRequest pushWith(nlohmann::json payload) {
  // The title differs from the alert title "Bea" in the payload, so a result shows whether the
  // request was passed through or rebuilt.
  return {.identifier = "push.7",
          .content = {.title = "as it came", .body = "On my way", .userInfo = std::move(payload)}};
}

struct Shown {
  std::vector<NotificationRequest> requests;
  // The callback holds `this`, so the `Shown` must stay where it is for as long as a callback may
  // still run.
  std::function<void(NotificationRequest)> recorder() {
    return [this](NotificationRequest shown) { requests.push_back(std::move(shown)); };
  }
};

TEST(NotificationServiceHostTest, APushNotMarkedChangeableIsShownAsItCameWithoutTheExtension) {
  NotificationServiceHost host("/nonexistent/libquorvel_notifications.so");
  Shown shown;
  nlohmann::json invite = {{"kind", "invite"}, {"aps", {{"alert", {{"title", "Friend request"}}}}}};
  host.process(pushWith(invite), shown.recorder());
  // Checked without running the main queue: the callback has to come from inside `process`.
  ASSERT_EQ(shown.requests.size(), 1u);
  EXPECT_EQ(shown.requests[0], pushWith(invite));
}

TEST(NotificationServiceHostTest, TheBundledExtensionMakesAChatPushAMessageWithTheSendersPicture) {
  const LoopbackServer pictures([](LoopbackConnection& connection) {
    if (connection.readRequest()) connection.respond(200, "picture-bytes", {{"Content-Type", "image/jpeg"}});
  });
  NotificationServiceHost host(QUORVEL_NOTIFICATION_EXTENSION);
  Shown shown;
  host.process(pushWith(chatPayload(pictures.url("/avatar.jpg"))), shown.recorder());
  runMainQueueUntil([&] { return !shown.requests.empty(); });
  // One more turn after the first result gives a second callback the chance to arrive, so the
  // count below also catches a push shown twice.
  MainQueue::shared().runReady();
  ASSERT_EQ(shown.requests.size(), 1u);
  const NotificationContent& content = shown.requests[0].content;
  EXPECT_EQ(shown.requests[0].identifier, "push.7");
  EXPECT_EQ(content.title, "Bea");
  EXPECT_EQ(content.subtitle, "Library");
  ASSERT_TRUE(content.communication);
  EXPECT_EQ(content.communication->sender.imageBytes, "picture-bytes");
  // "meetup-" followed by the payload's "meetup_id", here "m-1".
  EXPECT_EQ(content.communication->conversationIdentifier, "meetup-m-1");
}

TEST(NotificationServiceHostTest, WhenThePictureStallsPastTheTimeLimitThePushIsShownOnceAsItCame) {
  ScopedManualClock clock;
  // Set in the server's handler while the test waits on it, hence atomic.
  std::atomic<bool> asked = false;
  const LoopbackServer stalling([&](LoopbackConnection& connection) {
    connection.readRequest();
    asked = true;
    // Sends no response and keeps the connection open until the client gives up, so the picture
    // neither arrives nor fails by itself.
    connection.waitForClientClose();
  });
  NotificationServiceHost host(QUORVEL_NOTIFICATION_EXTENSION);
  Shown shown;
  const NotificationRequest push = pushWith(chatPayload(stalling.url("/avatar.jpg")));
  host.process(push, shown.recorder());
  // The clock may move only once the picture request is under way; otherwise the limit could pass
  // before there is a stalled load to interrupt.
  runMainQueueUntil([&] { return asked.load(); });
  // Stops 0.1 s short of the limit, where nothing may be shown yet; the second step of 0.1 s
  // reaches it.
  clock->advance(NotificationServiceHost::timeLimitSeconds - 0.1);
  MainQueue::shared().runReady();
  EXPECT_TRUE(shown.requests.empty());
  clock->advance(0.1);
  runMainQueueUntil([&] { return !shown.requests.empty(); });
  // Comparing the whole list checks both that there is one result and that it equals the original
  // push.
  EXPECT_EQ(shown.requests, std::vector<NotificationRequest>{push});
}

TEST(NotificationServiceHostTest, PushesAreShownInTheOrderTheyCameEvenWhenALaterOneIsReadyFirst) {
  ScopedManualClock clock;
  std::atomic<bool> asked = false;
  const LoopbackServer stalling([&](LoopbackConnection& connection) {
    connection.readRequest();
    asked = true;
    connection.waitForClientClose();
  });
  NotificationServiceHost host(QUORVEL_NOTIFICATION_EXTENSION);
  Shown shown;
  NotificationRequest slow = pushWith(chatPayload(stalling.url("/avatar.jpg")));
  // Without "aps" this push is not changeable, so it is ready at once and waits only for its turn
  // behind the slow one.
  NotificationRequest plain = pushWith({{"kind", "invite"}});
  plain.identifier = "push.8";
  // With no usable address there is no picture to wait for, yet the extension still makes a
  // message of this push.
  NotificationRequest quick = pushWith(chatPayload("not a picture address"));
  quick.identifier = "push.9";
  host.process(slow, shown.recorder());
  host.process(plain, shown.recorder());
  host.process(quick, shown.recorder());
  runMainQueueUntil([&] { return asked.load(); });
  // The extension answers the quick one from its own thread: the time runs out only once it has.
  runMainQueueUntil([&] { return host.readyAndWaiting() == 2; });
  EXPECT_TRUE(shown.requests.empty()) << "the first push still loads its picture";
  // The slow push falls back to its original form, which releases the two held behind it.
  clock->advance(NotificationServiceHost::timeLimitSeconds);
  runMainQueueUntil([&] { return shown.requests.size() == 3; });
  EXPECT_EQ(shown.requests[0], slow);
  EXPECT_EQ(shown.requests[1], plain);
  EXPECT_EQ(shown.requests[2].identifier, "push.9");
  ASSERT_TRUE(shown.requests[2].content.communication) << "the quick one was made a message meanwhile";
}

TEST(NotificationServiceHostTest, AnExtensionThatNeverAnswersOrIsMissingLeavesThePushAsItCame) {
  ScopedManualClock clock;
  const NotificationRequest push = pushWith(chatPayload("http://127.0.0.1:9/none.jpg"));
  // This extension keeps the handler and never calls it, even when told its time is up, so the
  // host has to fall back by itself.
  NotificationServiceHost silent(QUORVEL_SILENT_NOTIFICATION_EXTENSION);
  Shown shown;
  silent.process(push, shown.recorder());
  MainQueue::shared().runReady();
  EXPECT_TRUE(shown.requests.empty());
  clock->advance(NotificationServiceHost::timeLimitSeconds);
  runMainQueueUntil([&] { return !shown.requests.empty(); });
  EXPECT_EQ(shown.requests, std::vector<NotificationRequest>{push});

  NotificationServiceHost missing("/nonexistent/libquorvel_notifications.so");
  missing.process(push, shown.recorder());
  // One result from the silent host and one from this call; no queue turn or clock step lies
  // between.
  EXPECT_EQ(shown.requests.size(), 2u) << "shown at once";
}

}  // namespace
}  // namespace quorvel
