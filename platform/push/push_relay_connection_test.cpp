/*
 * Runs the shared `PushRelayConnection` against a scripted loopback relay and checks retrying,
 * delivery and leaving. The relay chooses its part by counting joins: it refuses the first, sends
 * two pushes and closes on the second, and sends one and stays open on the third. The test
 * alternates between waiting for a state and advancing a manual clock, so the retry pauses take no
 * real time.
 */
#include "platform/push/push_relay_connection.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>

#include "platform/http/testing/loopback_server.h"
#include "platform/notifications/user_notification_center.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/testing/run_task.h"

namespace quorvel {
namespace {

std::filesystem::path freshFolder() {
  // `mkdtemp` writes the generated name over the X's, so it needs a modifiable buffer.
  std::string pattern = (std::filesystem::temp_directory_path() / "quorvel-relay-test-XXXXXX").string();
  return ::mkdtemp(pattern.data());
}

class PushRelayConnectionTest : public ::testing::Test {
protected:
  ~PushRelayConnectionTest() override {
    // The shared connection outlives each test, so it is left here, while the fixture's clock and
    // centre still exist; the queue turn lets the cancelled work finish.
    PushRelayConnection::shared().leave();
    MainQueue::shared().runReady();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }

  std::vector<std::string> deliveredIdentifiers() {
    std::vector<std::string> identifiers;
    for (const DeliveredNotification& delivered : center->deliveredNotifications())
      identifiers.push_back(delivered.request.identifier);
    return identifiers;
  }

  // Declared before `center`, whose initializer uses it.
  std::filesystem::path folder = freshFolder();
  ScopedManualClock clock;
  ScopedNotificationCenter center{folder / "notifications.json"};
};

std::string push(const std::string& id, const std::string& kind) {
  return nlohmann::json{{"type", "push"},
                        {"id", id},
                        {"notification", {{"kind", kind}, {"aps", {{"alert", {{"title", kind}, {"body", id}}}}}}}}
      .dump();
}

TEST_F(PushRelayConnectionTest, EveryPushReachesTheCentreAndALostConnectionIsJoinedAgain) {
  std::atomic<int> joins = 0;
  std::atomic<bool> leftForGood = false;
  // Not atomic: the test reads it only after seeing `leftForGood`, which the last handler sets
  // after its own entry.
  std::vector<std::string> tokens;
  LoopbackServer relay([&](LoopbackConnection& connection) {
    connection.acceptWebSocket();
    const std::optional<std::string> join = connection.readText();
    // A connection without a join adds an empty entry, which would show in the final comparison.
    tokens.push_back(join ? nlohmann::json::parse(*join).value("token", "") : "");
    const int attempt = ++joins;
    if (attempt == 1) {
      connection.sendText(R"({"type":"error","reason":"unknown_token"})");
      connection.closeWebSocket();
      return;
    }
    connection.sendText(R"({"type":"joined"})");
    if (attempt == 2) {
      connection.sendText(push("1", "invite"));
      connection.sendText(push("2", "class_change"));
      connection.closeWebSocket();
      return;
    }
    connection.sendText(push("3", "meetup"));
    // The client sends nothing after its join, so this returns when `leave` closes the connection.
    connection.readText();
    leftForGood = true;
  });
  PushRelayConnection& connection = PushRelayConnection::shared();
  connection.join(relay.url("/push/v1/device", "ws"), "publishable", "00ab");
  using State = PushRelayConnection::State;
  const auto waiting = [&] { return connection.state() == State::waitingToRetry; };
  // Refused at first: the token is registered a moment later, so it tries again after a second.
  runMainQueueUntil(waiting);
  EXPECT_EQ(joins.load(), 1);
  clock->advance(0.9);
  EXPECT_TRUE(waiting());
  clock->advance(0.1);
  // Waiting for the retry state as well makes sure the close after the two pushes has been noticed
  // before the clock moves again.
  runMainQueueUntil([&] { return deliveredIdentifiers().size() == 2 && waiting(); });
  EXPECT_EQ(joins.load(), 2);
  EXPECT_EQ(deliveredIdentifiers(), (std::vector<std::string>{"push.1", "push.2"}));
  EXPECT_EQ(center->deliveredNotifications()[1].request.content.userInfo["kind"], "class_change");

  // Joined a while, it starts again from a second.
  clock->advance(1);
  // The refusal had doubled the pause to 2 s and the accepted second join set it back to 1 s.
  // Without that reset the single second above would not bring a third join.
  runMainQueueUntil([&] { return deliveredIdentifiers().size() == 3 && connection.state() == State::joined; });
  EXPECT_EQ(deliveredIdentifiers().back(), "push.3");

  // The same place again keeps the connection; leaving closes it and tries no more.
  connection.join(relay.url("/push/v1/device", "ws"), "publishable", "00ab");
  connection.leave();
  EXPECT_EQ(connection.state(), State::left);
  runMainQueueUntil([&] { return leftForGood.load(); });
  // Twice the longest retry pause, so a retry still pending would come due.
  clock->advance(120);
  for (int turn = 0; turn < 5; ++turn) MainQueue::shared().runReady();
  // Still three: neither the repeated `join` nor the time after `leave` opened another connection.
  EXPECT_EQ(joins.load(), 3);
  EXPECT_EQ(tokens, (std::vector<std::string>{"00ab", "00ab", "00ab"}));
}

}  // namespace
}  // namespace quorvel
