/*
 * Tests the device token and its registration, the relay client, and the conversion of payloads to
 * notification requests. Token tests point QUORVEL_HOME at a fresh folder, so each starts without
 * a stored token. Client tests run `receivePushes` to its end against a loopback relay whose
 * handler scripts the frames, and look at the recorded values only afterwards. The remaining tests
 * compare plain inputs with outputs.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/container/container.h"
#include "platform/http/testing/loopback_server.h"
#include "platform/push/device_token.h"
#include "platform/push/push_relay_client.h"
#include "platform/push/remote_notifications.h"
#include "platform/runtime/main_queue.h"
#include "platform/runtime/testing/run_task.h"

namespace quorvel {
namespace {

// The home folder is set through an environment variable, which the whole process shares, so the
// destructor unsets it before removing the folder.
class DeviceTokenTest : public ::testing::Test {
protected:
  DeviceTokenTest() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quorvel-push-test-XXXXXX").string();
    folder = ::mkdtemp(pattern.data());
    ::setenv("QUORVEL_HOME", folder.c_str(), 1);
  }
  ~DeviceTokenTest() override {
    ::unsetenv("QUORVEL_HOME");
    // The overload with an error code reports a failed removal there instead of throwing out of
    // the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  std::filesystem::path folder;
};

TEST_F(DeviceTokenTest, ThirtyTwoRandomBytesKeptAcrossCalls) {
  const std::string token = deviceToken();
  EXPECT_EQ(token.size(), 32u);
  EXPECT_EQ(deviceToken(), token);
  // The file holds the raw bytes, not their hexadecimal form.
  EXPECT_EQ(container::readFile(folder / "push-token"), token);

  ::setenv("QUORVEL_HOME", (folder / "other-device").c_str(), 1);
  // Another home has another token, so the token may not be cached once for the whole process.
  EXPECT_NE(deviceToken(), token);
}

TEST_F(DeviceTokenTest, ADamagedTokenFileIsReplaced) {
  // Five bytes instead of 32 is what marks the file as damaged.
  container::writeFileAtomically(folder / "push-token", "short");
  const std::string token = deviceToken();
  EXPECT_EQ(token.size(), 32u);
  // The replacement has to be stored too, or the next call would give yet another token.
  EXPECT_EQ(container::readFile(folder / "push-token"), token);
}

TEST_F(DeviceTokenTest, EachRegistrationAnswersTheDelegateLaterWithTheDeviceToken) {
  std::vector<std::string> answers;
  setRemoteNotificationsDelegate([&](const std::string& token) { answers.push_back(token); });
  registerForRemoteNotifications();
  registerForRemoteNotifications();
  EXPECT_TRUE(answers.empty()) << "the delegate hears back after the call, as on the platform";
  MainQueue::shared().runReady();
  // Two requests made before the queue ran give two answers; they are not merged into one.
  EXPECT_EQ(answers, (std::vector<std::string>{deviceToken(), deviceToken()}));
  // The installed delegate refers to the local `answers`, so it must be gone before the test ends.
  // The request that follows is then dropped, and the count stays at two.
  setRemoteNotificationsDelegate({});
  registerForRemoteNotifications();
  MainQueue::shared().runReady();
  EXPECT_EQ(answers.size(), 2u);
}

TEST(DeviceTokenHexTest, TwoLowerCaseDigitsPerByte) {
  // The explicit length is needed because the first byte is zero, where a plain C string would
  // already end.
  EXPECT_EQ(deviceTokenHex(std::string("\x00\xAB\x10", 3)), "00ab10");
  EXPECT_EQ(deviceTokenHex(""), "");
  // 0xFF is negative where `char` is signed; a digit conversion that sign-extends it would give
  // more than two digits per byte. Here 32 bytes must give exactly 64.
  EXPECT_EQ(deviceTokenHex(std::string(32, '\xFF')), std::string(64, 'f'));
}

TEST(PushRelayURLTest, TheServiceAddressWithTheWebSocketScheme) {
  EXPECT_EQ(pushRelayURL("http://127.0.0.1:54321"), "ws://127.0.0.1:54321/push/v1/device");
  EXPECT_EQ(pushRelayURL("https://project.example/"), "wss://project.example/push/v1/device");
}

TEST(PushRelayClientTest, JoinsWithTheTokenAndHandsOnEachPushUntilTheRelayCloses) {
  ReceivedRequest upgrade;
  std::optional<std::string> join;
  LoopbackServer relay([&](LoopbackConnection& connection) {
    upgrade = connection.acceptWebSocket();
    join = connection.readText();
    connection.sendText(R"({"type":"joined"})");
    connection.sendText(
        R"({"type":"push","id":"7","environment":"sandbox","notification":{"kind":"invite","from_id":"a"}})");
    // This frame and the next are malformed in different ways: no JSON at all, and a notification
    // that is not an object. Push 9 after them shows that they are skipped without ending the
    // session.
    connection.sendText("not json");
    connection.sendText(R"({"type":"push","id":"8","notification":"not an object"})");
    connection.sendText(R"({"type":"push","id":"9","notification":{"kind":"chat"}})");
    // The close ends the read loop, which lets `runTask` return.
    connection.closeWebSocket();
  });
  bool joined = false;
  std::vector<std::pair<std::string, nlohmann::json>> pushes;
  runTask(receivePushes(
      relay.url("/push/v1/device", "ws"), "publishable", "00ab",
      {.onJoined = [&] { joined = true; },
       .onPush = [&](const std::string& id, const nlohmann::json& payload) { pushes.emplace_back(id, payload); }}));
  EXPECT_EQ(upgrade.target, "/push/v1/device");
  EXPECT_EQ(upgrade.header("apikey"), "publishable");
  ASSERT_TRUE(join);
  EXPECT_EQ(nlohmann::json::parse(*join), (nlohmann::json{{"type", "join"}, {"token", "00ab"}}));
  EXPECT_TRUE(joined);
  // Pushes 7 and 9; number 8 was dropped.
  ASSERT_EQ(pushes.size(), 2u);
  EXPECT_EQ(pushes[0].first, "7");
  EXPECT_EQ(pushes[0].second["from_id"], "a");
  EXPECT_EQ(pushes[1].first, "9");
}

TEST(PushRelayClientTest, AnUnknownTokenIsRefused) {
  LoopbackServer relay([](LoopbackConnection& connection) {
    connection.acceptWebSocket();
    connection.readText();
    connection.sendText(R"({"type":"error","reason":"unknown_token"})");
    connection.closeWebSocket();
  });
  // Empty callbacks suffice, as the refusal is thrown rather than reported through one.
  EXPECT_THROW(runTask(receivePushes(relay.url("/push/v1/device", "ws"), "publishable", "00ab", {})), PushTokenRefused);
}

TEST(PushNotificationRequestTest, ShowsTheAlertAndKeepsThePayload) {
  const nlohmann::json chat = nlohmann::json::parse(
      R"({"kind":"chat","meetup_id":"m1","aps":{"alert":{"title":"Ana","subtitle":"Library","body":"On my way"},"sound":"default","thread-id":"meetup-m1"}})");
  const NotificationRequest request = pushNotificationRequest("12", chat);
  EXPECT_EQ(request.identifier, "push.12");
  EXPECT_EQ(request.content.title, "Ana");
  EXPECT_EQ(request.content.subtitle, "Library");
  EXPECT_EQ(request.content.body, "On my way");
  EXPECT_TRUE(request.content.sound);
  EXPECT_EQ(request.content.threadIdentifier, "meetup-m1");
  // User info is the entire payload, "aps" included, not just the app's own keys.
  EXPECT_EQ(request.content.userInfo, chat);
  EXPECT_FALSE(request.trigger);

  const NotificationRequest plain =
      pushNotificationRequest("13", nlohmann::json::parse(R"({"kind":"x","aps":{"alert":"Hello"}})"));
  // An alert that is a plain string fills only the body and leaves the title empty.
  EXPECT_EQ(plain.content.title, "");
  EXPECT_EQ(plain.content.body, "Hello");
  EXPECT_FALSE(plain.content.sound);
  // With no "aps" the request keeps its default content besides the user info.
  const NotificationRequest bare = pushNotificationRequest("14", nlohmann::json::parse(R"({"kind":"x"})"));
  EXPECT_EQ(bare.content.body, "");
}

}  // namespace
}  // namespace quorvel
