// Two gateway processes on one database, as several servers behind one address
// would run: a change made through one reaches realtime subscribers on the
// other, and sessions, the code-guess limit and the channel cap of a user hold
// across both.

#include "server/gateway/testing/backend_fixture.h"
#include "server/gateway/testing/websocket_client.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <fstream>

namespace quorvel::server {
namespace {

using testing::Backend;
using testing::WebSocketClient;

// Started at the first call and shared by the tests that use it. The high request limit keeps
// their sign-ins from being refused, and the cap of three channels is what the channel test counts
// against.
Backend& backend() {
  static Backend backend({"--auth-requests-per-minute", "100000", "--realtime-channels-per-user", "3"});
  return backend;
}

// The second gateway is started once, at the first call; later calls return the same port.
unsigned short secondPort() {
  static const unsigned short port = backend().addGateway();
  return port;
}

// The client is built directly in the caller's variable. It has to be, as the class can be neither
// copied nor moved and its reader thread keeps a pointer to it.
WebSocketClient connect(unsigned short port) {
  return WebSocketClient(port, "/realtime/v1/websocket?apikey=" + Backend::publishableKey() + "&vsn=1.0.0");
}

// The extra braces around the event, schema and table make postgres_changes a list holding one
// object. The ref is what a caller matches the reply by, so joins sent on one socket need
// different ones.
nlohmann::json joinClasses(const std::string& token, const std::string& topic = "realtime:classes",
                           const std::string& ref = "1") {
  return {{"topic", topic},
          {"event", "phx_join"},
          {"ref", ref},
          {"join_ref", ref},
          {"payload",
           {{"config", {{"postgres_changes", {{{"event", "*"}, {"schema", "public"}, {"table", "classes"}}}}}},
            {"access_token", token}}}};
}

// Skips replies and other events. When nothing comes it records a failure and returns null;
// looking up keys in that yields null again, so the caller's comparisons fail without ending the
// program.
nlohmann::json nextChange(WebSocketClient& socket) {
  while (auto message = socket.next())
    if ((*message)["event"] == "postgres_changes") return *message;
  ADD_FAILURE() << "no change arrived";
  return nullptr;
}

// The database makes a fresh id for each call, so lessons with equal subjects are still separate
// rows. The owner is not sent; the tests read user_id back from the change record.
nlohmann::json lesson(const std::string& subject) {
  return {{"id", *backend().sql("select gen_random_uuid()::text")[0][0]},
          {"subject", subject},
          {"day", 3},
          {"start_time", "08:00"},
          {"end_time", "09:30"}};
}

TEST(TwoGateways, AChangeThroughOneReachesSubscribersOfBothOnce) {
  auto ann = backend().signIn("two.ann@example.com");
  auto bob = backend().signIn("two.bob@example.com");
  auto annHere = connect(backend().port()), annThere = connect(secondPort()), bobThere = connect(secondPort());
  // Each join is confirmed before anything is written, since a change made earlier could miss a
  // socket that is not subscribed yet.
  for (auto [socket, session] : {std::pair{&annHere, &ann}, std::pair{&annThere, &ann}, std::pair{&bobThere, &bob}}) {
    socket->send(joinClasses(session->accessToken));
    auto reply = socket->next();
    ASSERT_TRUE(reply);
    ASSERT_EQ((*reply)["payload"]["status"], "ok") << *reply;
  }

  auto http = backend().client();
  for (const std::string subject : {"Optics", "Acoustics"}) {
    auto written = http.send("POST", "/rest/v1/classes", Backend::as(ann), lesson(subject).dump());
    ASSERT_EQ(written.status, 201u) << written.body;
  }
  // Each socket gets each change once, in order: a second copy would come before the second change.
  for (WebSocketClient* socket : {&annHere, &annThere})
    for (const std::string subject : {"Optics", "Acoustics"}) {
      auto change = nextChange(*socket);
      EXPECT_EQ(change["payload"]["data"]["record"]["subject"], subject);
      EXPECT_EQ(change["payload"]["data"]["record"]["user_id"], ann.userId);
    }

  // Bob's own change, through the other gateway, is the first he hears of.
  ASSERT_EQ(
      testing::HttpClient(secondPort()).send("POST", "/rest/v1/classes", Backend::as(bob), lesson("Own").dump()).status,
      201u);
  auto own = nextChange(bobThere);
  // Had Ann's Optics or Acoustics reached Bob, it would be queued ahead of his own change and
  // carry her id. This proves the absence without waiting for a time-out.
  EXPECT_EQ(own["payload"]["data"]["record"]["user_id"], bob.userId);
  // And Ann's own later change is the next she hears of.
  ASSERT_EQ(http.send("POST", "/rest/v1/classes", Backend::as(ann), lesson("Later").dump()).status, 201u);
  for (WebSocketClient* socket : {&annHere, &annThere})
    EXPECT_EQ(nextChange(*socket)["payload"]["data"]["record"]["subject"], "Later") << "Ann hears nothing of Bob's";
}

TEST(TwoGateways, ASessionEndedThroughOneIsEndedOnTheOther) {
  auto cem = backend().signIn("two.cem@example.com");
  auto here = backend().client();
  testing::HttpClient there(secondPort());
  // The token works here before the logout, so the refusals below come from the ended session and
  // not from a token this gateway never accepted.
  EXPECT_EQ(there.send("GET", "/rest/v1/classes", Backend::as(cem)).status, 200u) << "one secret signs for both";
  ASSERT_EQ(here.send("POST", "/auth/v1/logout?scope=global", Backend::as(cem)).status, 204u);
  auto gone = there.send("GET", "/auth/v1/user", Backend::as(cem));
  EXPECT_EQ(gone.status, 403u);
  EXPECT_EQ(gone.json()["error_code"], "session_not_found") << gone.body;
  // The connection itself needs only the publishable key; the user's token travels in the join, so
  // that is where the refusal shows.
  auto socket = connect(secondPort());
  socket.send(joinClasses(cem.accessToken));
  auto reply = socket.next();
  ASSERT_TRUE(reply);
  EXPECT_EQ((*reply)["payload"]["status"], "error") << *reply;

  // A refresh token works once, whichever gateway takes it, and reusing it ends the session on both.
  auto eda = backend().signIn("two.eda@example.com");
  auto refreshed = here.send("POST", "/auth/v1/token?grant_type=refresh_token", Backend::anonymous(),
                             nlohmann::json{{"refresh_token", eda.refreshToken}}.dump());
  ASSERT_EQ(refreshed.status, 200u) << refreshed.body;
  // The same refresh token that the first gateway has just exchanged, now offered to the second.
  auto reused = there.send("POST", "/auth/v1/token?grant_type=refresh_token", Backend::anonymous(),
                           nlohmann::json{{"refresh_token", eda.refreshToken}}.dump());
  EXPECT_GE(reused.status, 400u) << reused.body;
  // The session with its renewed access token, which was never offered for reuse itself. Its
  // refusal on the first gateway shows that the reuse seen by the second ended the whole session.
  testing::Session current = eda;
  current.accessToken = refreshed.json()["access_token"];
  auto ended = here.send("GET", "/auth/v1/user", Backend::as(current));
  EXPECT_EQ(ended.status, 403u);
  EXPECT_EQ(ended.json()["error_code"], "session_not_found") << ended.body;
}

TEST(TwoGateways, TheSignInLimitOfAnAddressCountsTheRequestsToBoth) {
  // A backend of its own, because the shared one runs with a limit too high to reach.
  Backend limited({"--auth-requests-per-minute", "6"});
  const unsigned short other = limited.addGateway();
  // Each request names a different email, so what the requests have in common is the address they
  // are sent from.
  auto ask = [&](unsigned short port, int index) {
    return testing::HttpClient(port, "127.0.0.7")
        .send("POST", "/auth/v1/otp", Backend::anonymous(),
              nlohmann::json{{"email", "limit" + std::to_string(index) + "@example.com"}, {"create_user", true}}.dump())
        .status;
  };
  int accepted = 0;
  // Even indexes go to the first gateway and odd ones to the second, six each. Separate counts
  // would accept all 12; a shared count accepts 6.
  for (int index = 0; index < 12; ++index) accepted += ask(index % 2 ? other : limited.port(), index) == 200u ? 1 : 0;
  RecordProperty("sign_in_requests_accepted_of_12", accepted);
  EXPECT_EQ(accepted, 6) << "the limit of 6 a minute holds for both gateways together";
  EXPECT_EQ(testing::HttpClient(limited.port(), "127.0.0.8")
                .send("POST", "/auth/v1/otp", Backend::anonymous(), R"({"email":"else@example.com"})")
                .status,
            200u)
      << "another address has its own count";
}

TEST(TwoGateways, WrongCodeGuessesThroughEitherCountTogether) {
  const std::string email = "two.dee@example.com";
  auto here = backend().client();
  testing::HttpClient there(secondPort());
  ASSERT_EQ(here.send("POST", "/auth/v1/otp", Backend::anonymous(),
                      nlohmann::json{{"email", email}, {"create_user", true}}.dump())
                .status,
            200u);
  const std::string code = backend().latestCodeFor(email);
  // Chosen to differ from the real code, even when that happens to be all zeros.
  const std::string wrong = code == "000000" ? "111111" : "000000";
  auto guess = [&](testing::HttpClient& http, const std::string& token) {
    return http.send("POST", "/auth/v1/verify", Backend::anonymous(),
                     nlohmann::json{{"type", "email"}, {"email", email}, {"token", token}}.dump());
  };
  // Five free guesses, shared out between the two.
  for (int attempt = 0; attempt < 5; ++attempt) {
    // Attempts 0, 2 and 4 go to the first gateway and 1 and 3 to the second, so neither sees all
    // five by itself.
    auto reply = guess(attempt % 2 ? there : here, wrong);
    EXPECT_EQ(reply.status, 403u) << attempt << ": " << reply.body;
  }
  // The right code is sent on purpose: only the lock, not a mismatch, can explain its refusal.
  auto locked = guess(there, code);
  EXPECT_EQ(locked.status, 429u) << "the other gateway knows of the first one's wrong guesses: " << locked.body;
}

TEST(TwoGateways, AUsersChannelCapCountsTheChannelsOnBoth) {
  auto fay = backend().signIn("two.fay@example.com");
  auto here = connect(backend().port()), there = connect(secondPort());
  int ref = 0;
  // The counter runs on across both sockets, so each join has its own ref. Other messages, such as
  // those of channels joined earlier, are passed over until the reply with that ref comes.
  auto join = [&](WebSocketClient& socket, const std::string& topic) {
    const std::string sent = std::to_string(++ref);
    socket.send(joinClasses(fay.accessToken, topic, sent));
    while (auto message = socket.next())
      if ((*message)["event"] == "phx_reply" && (*message)["ref"] == sent) return *message;
    ADD_FAILURE() << "no reply to the join of " << topic;
    return nlohmann::json();
  };
  struct Join {
    WebSocketClient* socket;
    const char* topic;
    bool admitted;
  };
  // The cap is three: two here and one there fill it, and then neither admits another.
  for (const Join& step : std::vector<Join>{{&here, "realtime:a", true},
                                            {&here, "realtime:b", true},
                                            {&there, "realtime:c", true},
                                            {&there, "realtime:d", false},
                                            {&here, "realtime:e", false}}) {
    auto reply = join(*step.socket, step.topic);
    EXPECT_EQ(reply["payload"]["status"], step.admitted ? "ok" : "error") << step.topic << ": " << reply;
    if (!step.admitted) {
      EXPECT_EQ(reply["payload"]["response"]["reason"], "ChannelRateLimitReached: Too many channels for this user");
    }
  }
  // Leaving one here makes room there.
  here.send({{"topic", "realtime:a"}, {"event", "phx_leave"}, {"payload", nlohmann::json::object()}, {"ref", "left"}});
  bool left = false;
  // Waits for the reply to the leave, so that the place is free before the next join asks for it.
  // The flag holds the verdict on the last message read and stays false if the messages run out.
  while (auto message = here.next())
    if ((left = (*message)["event"] == "phx_reply" && (*message)["ref"] == "left")) break;
  ASSERT_TRUE(left);
  // After the leave, b and c remain; d makes three again, so e is refused once more.
  EXPECT_EQ(join(there, "realtime:d")["payload"]["status"], "ok");
  EXPECT_EQ(join(here, "realtime:e")["payload"]["status"], "error");
}

// The processes a process started, as /proc lists them.
std::vector<int> childrenOf(int processId) {
  // Linux keeps this list per thread. The task with the process's own id is its main thread, so
  // these are the children that thread started.
  std::ifstream input("/proc/" + std::to_string(processId) + "/task/" + std::to_string(processId) + "/children");
  std::vector<int> children;
  // Reading stops at the first failed extraction, so a file that cannot be opened gives an empty
  // list.
  for (int child; input >> child;) children.push_back(child);
  return children;
}

TEST(TwoGateways, ProcessesSharingOnePortServeItTogetherAndStopWithTheFirst) {
  Backend shared({"--processes", "3", "--auth-requests-per-minute", "100000"});
  // Taken while the first process is running, because the list can no longer be read from it once
  // it has stopped.
  const std::vector<int> siblings = childrenOf(shared.processId());
  ASSERT_EQ(siblings.size(), 2u) << "the first process starts the other two";
  auto ann = shared.signIn("shared.port@example.com");
  // Connections spread over the processes: each socket, wherever it landed, hears each change once.
  std::vector<std::unique_ptr<WebSocketClient>> sockets;
  // Which process takes a connection is not controlled here, so the checks below hold for any
  // spread. Ann opens six channels, which works because this backend is not given the cap of
  // three.
  for (int index = 0; index < 6; ++index) {
    sockets.push_back(std::make_unique<WebSocketClient>(
        shared.port(), "/realtime/v1/websocket?apikey=" + Backend::publishableKey() + "&vsn=1.0.0"));
    sockets.back()->send(joinClasses(ann.accessToken));
    auto reply = sockets.back()->next();
    ASSERT_TRUE(reply);
    ASSERT_EQ((*reply)["payload"]["status"], "ok") << *reply;
  }
  for (int index = 0; index < 6; ++index)
    ASSERT_EQ(shared.client()
                  .send("POST", "/rest/v1/classes", Backend::as(ann), lesson("Shared " + std::to_string(index)).dump())
                  .status,
              201u);
  // Six subjects in the order written: a lost, doubled or reordered change would put a wrong
  // subject in one of the places.
  for (const auto& socket : sockets)
    for (int index = 0; index < 6; ++index)
      EXPECT_EQ(nextChange(*socket)["payload"]["data"]["record"]["subject"], "Shared " + std::to_string(index));

  EXPECT_TRUE(shared.stopGateway(std::chrono::seconds(20)).clean());
  // Signal 0 delivers nothing and only probes: kill returns 0 while the process can still be
  // signalled.
  for (int sibling : siblings) EXPECT_NE(kill(sibling, 0), 0) << "process " << sibling << " outlived the first";
}

}  // namespace
}  // namespace quorvel::server
