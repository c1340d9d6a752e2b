// What the friends calls put on the wire and how they take odd replies, against a
// loopback server: bodies and filters exactly, the best-effort push preferences, and the
// friends channel's join, its callbacks and its removal, also after a refused join.
#include <gtest/gtest.h>

#include <mutex>
#include <regex>

#include "backend/backend_client.h"
#include "backend/friend_request_records.h"
#include "backend/friend_rows.h"
#include "backend/sharing_records.h"
#include "backend/testing/backend_test_environment.h"
#include "model/json_fields.h"
#include "platform/http/testing/loopback_server.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/testing/run_task.h"

namespace quorvel {
namespace {

using Json = nlohmann::json;

// In upper case, the form in which it is expected again in the row filters below.
constexpr const char* userID = "5F0C6F1E-2B1A-4C3D-9E8F-0A1B2C3D4E5F";

// Requests and WebSocket frames a server thread received, for the main thread to look at.
struct Received {
  // Guards both lists, and the fixture's reply fields too, since the server thread reads those
  // while the test changes them.
  std::mutex mutex;
  std::vector<ReceivedRequest> requests;
  std::vector<Json> frames;

  // Returns a copy taken under the lock. At least one request must have arrived, since `back` on
  // an empty list is undefined.
  ReceivedRequest lastRequest() {
    const std::scoped_lock lock(mutex);
    return requests.back();
  }
  std::vector<Json> framesOf(const std::string& event) {
    const std::scoped_lock lock(mutex);
    std::vector<Json> found;
    for (const Json& frame : frames)
      if (frame["event"] == event) found.push_back(frame);
    return found;
  }
};

struct FriendsWire : BackendTest {
  // A stored session far from expiry, so no refresh is attempted.
  std::unique_ptr<AuthService> signedIn(const LoopbackServer& server) {
    // Saved before the service is built, so that the service finds a user without any sign-in
    // request reaching the server.
    keychain::save(sessionItem, encodeAuthSession({"access", "refresh", 4e9, {userID, "ana@uni.example"}}));
    return std::make_unique<AuthService>(configurationFor(server.url(""), "key"));
  }

  // Answers every request with the status and body the test last set.
  LoopbackServer::Handler answering() {
    return [this](LoopbackConnection& connection) {
      // One connection may carry several requests; the loop ends when there is none left to read.
      while (auto request = connection.readRequest()) {
        int status = 0;
        std::string body;
        {
          // The request is recorded before the answer is sent, so once a call has returned,
          // `lastRequest` shows that call. The reply is copied out so that the lock is not held
          // while writing to the socket.
          const std::scoped_lock lock(received.mutex);
          received.requests.push_back(*request);
          status = replyStatus;
          body = replyBody;
        }
        connection.respond(status, body, {{"Content-Type", "application/json"}});
      }
    };
  }

  void reply(int status, std::string body) {
    const std::scoped_lock lock(received.mutex);
    replyStatus = status;
    replyBody = std::move(body);
  }

  // The handlers use these members from the server thread. Each test's server is a local of the
  // test body and is destroyed before the fixture.
  Received received;
  int replyStatus = 200;
  std::string replyBody;
};

// Only a `DecodingError` counts; an exception of another type passes through and fails the test.
template <class Call>
bool decodingFails(Call call) {
  try {
    call();
  } catch (const json::DecodingError&) {
    return true;
  }
  return false;
}

TEST_F(FriendsWire, TheCallsSendTheirParametersExactly) {
  LoopbackServer server(answering());
  auto auth = signedIn(server);
  // 23:59:30 in Berlin, 22:59:30 UTC: a minute later is the next day only in the device's zone.
  const Date lastMinute = Date::fromUnixSeconds(1741647570);

  reply(200, "[]");
  // The second instant is 23:00:30 UTC, which is 00:00:30 on the 11th in Berlin. Formatting in UTC
  // would send the 10th twice.
  runTask(auth->fetchFriendPlans(lastMinute, lastMinute + 60));
  ReceivedRequest sent = received.lastRequest();
  EXPECT_EQ(sent.target, "/rest/v1/rpc/friends_plan");
  // Compared as JSON, so key order is free here; the bodies below are compared as text and pin
  // order and spacing as well.
  EXPECT_EQ(Json::parse(sent.body), Json({{"p_from", "2025-03-10"}, {"p_to", "2025-03-11"}}));

  // An empty body has to be fine for calls that return nothing.
  reply(204, "");
  runTask(auth->respondFriendRequest("ab12", Answer::decline));
  EXPECT_EQ(received.lastRequest().body, R"({"p_friendship":"ab12","p_accept":false})");
  runTask(auth->unblockEmail(""));
  EXPECT_EQ(received.lastRequest().body, R"({"p_email":""})");
  runTask(auth->updateSharing({.shareMode = "full", .paused = true, .sameClassAlert = false}));
  sent = received.lastRequest();
  // Sharing is no `rpc` call: it patches the user's own profile row, picked by the filter in the
  // target.
  EXPECT_EQ(sent.method, "PATCH");
  EXPECT_EQ(sent.target, std::string("/rest/v1/profiles?id=eq.") + userID);
  EXPECT_EQ(sent.body, R"({"share_mode":"full","paused":true,"same_class_alert":false})");

  reply(200, R"({"status":"no_account"})");
  const InviteResult invited = runTask(auth->inviteFriend("Bea@Uni.example "));
  EXPECT_EQ(invited.status, "no_account");
  // A key missing from the reply stays without a value and does not turn into false.
  EXPECT_EQ(invited.emailSent, std::nullopt);
  sent = received.lastRequest();
  EXPECT_EQ(sent.method, "POST");
  EXPECT_EQ(sent.target, "/functions/v1/friends");
  EXPECT_EQ(sent.body, R"({"action":"invite","email":"Bea@Uni.example "})") << "no notification_ids, nothing changed";

  // The code calls take a bare JSON string, so even an object that contains a code is refused.
  reply(200, R"({"code":"ABCDEFGHJK"})");
  EXPECT_TRUE(decodingFails([&] { runTask(auth->fetchMyFriendCode()); }));
  EXPECT_TRUE(decodingFails([&] { runTask(auth->regenerateFriendCode()); }));
  // A status word the client does not know is handed on unchanged; only the wrong JSON kind is an
  // error.
  reply(200, R"("not_a_word_we_know")");
  EXPECT_EQ(runTask(auth->blockEmail("x")), "not_a_word_we_know");
  reply(200, R"({"status":"blocked"})");
  EXPECT_TRUE(decodingFails([&] { runTask(auth->blockEmail("x")); }));
}

TEST_F(FriendsWire, PushPreferencesAreBestEffort) {
  LoopbackServer server(answering());
  auto auth = signedIn(server);
  reply(200, R"({"push_prefs":{"chat":false,"class_change":true}})");
  EXPECT_EQ(runTask(auth->fetchPushPrefs()), (std::map<std::string, bool>{{"chat", false}, {"class_change", true}}));
  const ReceivedRequest read = received.lastRequest();
  EXPECT_NE(read.target.find("select=push_prefs"), std::string::npos) << read.target;
  EXPECT_NE(read.target.find(std::string("id=eq.") + userID), std::string::npos) << read.target;

  // A server error, a null, a number where a boolean belongs and a missing row all read as no
  // value, never as an exception or a partly filled map.
  for (const auto& [status, body] :
       std::vector<std::pair<int, std::string>>{{500, R"({"message":"down"})"},
                                                {200, R"({"push_prefs":null})"},
                                                {200, R"({"push_prefs":{"chat":1}})"},
                                                {406, R"({"code":"PGRST116","message":"0 rows"})"}}) {
    reply(status, body);
    EXPECT_EQ(runTask(auth->fetchPushPrefs()), std::nullopt) << status << " " << body;
  }
  // The failure is swallowed, yet the request did go out, as its recorded body proves.
  reply(500, R"({"message":"down"})");
  runTask(auth->setPushPref("chat", false));
  EXPECT_EQ(received.lastRequest().body, R"({"p_category":"chat","p_enabled":false})");
}

// Puts the topic and reference of a received join into a frame template, since both are known only
// at run time. Each mark is replaced until none is left, so a value must not contain its own mark.
std::string filledIn(std::string frame, const Json& join) {
  for (const auto& [mark, value] : {std::pair<std::string, std::string>{"$topic", join["topic"]},
                                    std::pair<std::string, std::string>{"$ref", join["ref"]}})
    for (std::size_t at; (at = frame.find(mark)) != std::string::npos;) frame.replace(at, mark.size(), value);
  return frame;
}

// Accepts the join and numbers the two table subscriptions 41 and 42; the change frames must use
// the same numbers to be matched to their table.
const char* const joined =
    R"({"topic":"$topic","event":"phx_reply","ref":"$ref","join_ref":"$ref","payload":{"status":"ok","response":)"
    R"({"postgres_changes":[{"id":41,"event":"*","schema":"public","table":"friendships","filter":""},)"
    R"({"id":42,"event":"*","schema":"public","table":"notifications","filter":""}]}}})";

std::string changeFrame(int id, const std::string& table, const std::string& type) {
  return R"({"topic":"$topic","event":"postgres_changes","ref":null,"join_ref":"$ref","payload":{"ids":[)" +
         std::to_string(id) + R"(],"data":{"schema":"public","table":")" + table + R"(","type":")" + type +
         R"(","record":{"id":"r"},"old_record":{"id":"r"}}}})";
}

// The realtime side of the loopback server: records every frame and answers each join
// with `answer`, then with `after`.
LoopbackServer::Handler realtime(Received& received, std::string answer, std::vector<std::string> after) {
  // `received` is held by reference and has to outlive the server; the frames are copied into the
  // handler.
  return [&received, answer, after](LoopbackConnection& connection) {
    connection.acceptWebSocket();
    while (auto text = connection.readText()) {
      const Json frame = Json::parse(*text);
      {
        const std::scoped_lock lock(received.mutex);
        received.frames.push_back(frame);
      }
      // Other frames are recorded but get no answer.
      if (frame["event"] != "phx_join") continue;
      // The answer goes first, because the changes refer to subscription numbers that the client
      // learns from it.
      connection.sendText(filledIn(answer, frame));
      for (const std::string& change : after) connection.sendText(filledIn(change, frame));
    }
  };
}

TEST_F(FriendsWire, TheChannelListensToBothTablesUnderAFreshNameAndCallsBackOncePerChange) {
  LoopbackServer server(realtime(received, joined,
                                 {changeFrame(41, "friendships", "INSERT"), changeFrame(41, "friendships", "UPDATE"),
                                  changeFrame(42, "notifications", "INSERT"), changeFrame(41, "friendships", "DELETE"),
                                  changeFrame(42, "notifications", "DELETE")}));
  auto auth = signedIn(server);
  // The second run uses the same client, which shows that the first left no channel behind and
  // that its name is not used again.
  for (int run = 1; run <= 2; ++run) {
    int changes = 0;
    const Task watch = Task::start(AuthService::watchFriendChanges(auth->client(), [&] { ++changes; }));
    runMainQueueUntil([&] { return changes == 5; });
    watch.cancel();
    runMainQueueUntil([&] { return watch.isFinished(); });
    EXPECT_EQ(auth->client().realtime().channelCount(), 0u);
    // Checked again after the task has ended, so an extra callback during the shutdown would show.
    EXPECT_EQ(changes, 5) << "each change is one callback";
  }

  const std::vector<Json> joins = received.framesOf("phx_join");
  ASSERT_EQ(joins.size(), 2u);
  // The part after the prefix is a UUID in upper case hex digits.
  static const std::regex topic("realtime:friends-[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}");
  for (const Json& join : joins) {
    EXPECT_TRUE(std::regex_match(join["topic"].get<std::string>(), topic)) << join["topic"];
    EXPECT_EQ(join["payload"]["config"]["postgres_changes"],
              Json::parse(R"([{"event":"*","schema":"public","table":"friendships"},)"
                          R"({"event":"*","schema":"public","table":"notifications"}])"));
  }
  EXPECT_NE(joins[0]["topic"], joins[1]["topic"]) << "every run makes a new channel name";
}

TEST_F(FriendsWire, ARefusedChannelWaitsUntilItsTaskIsCancelled) {
  // The wait before another join runs on this clock, so the test moves time forward itself and
  // does not sit through it.
  ScopedManualClock clock;
  LoopbackServer server(realtime(
      received,
      R"({"topic":"$topic","event":"phx_reply","ref":"$ref","join_ref":"$ref","payload":{"status":"error","response":{"reason":"Unauthorized: no"}}})",
      {}));
  auto auth = signedIn(server);
  bool finished = false;
  // The end handler ignores its exception and only notes that the operation ended, whether by
  // error or by cancellation.
  const Task watch =
      Task::start(AuthService::watchFriendChanges(auth->client(), [] {}), [&](std::exception_ptr) { finished = true; });
  // A second join is the client trying again after the refusal, which the operation outlived.
  runMainQueueUntil([&] {
    clock->advance(1);
    return received.framesOf("phx_join").size() >= 2;
  });
  EXPECT_FALSE(finished);
  watch.cancel();
  runMainQueueUntil([&] { return finished; });
  // A channel that never joined is removed on cancellation as well.
  EXPECT_EQ(auth->client().realtime().channelCount(), 0u);
}

}  // namespace
}  // namespace quorvel
