// Realtime channels over a real WebSocket: joining, the row changes a
// subscriber may see and only those, many subscribers and many rows at once,
// the caps on channels, heartbeats, leaving and token updates, and sessions on
// several connection threads joining and leaving while changes flow.

#include "server/gateway/jwt.h"
#include "server/gateway/testing/backend_fixture.h"
#include "server/gateway/testing/raw_connection.h"
#include "server/gateway/testing/websocket_client.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <map>
#include <set>
#include <thread>

namespace quorvel::server {
namespace {

using testing::Backend;
using testing::WebSocketClient;

// Built on the first call and shared by the tests of this program, so they keep apart by using
// email addresses of their own. The channel caps of 40 and 6 are the numbers the cap test counts
// on, and the high limit on auth requests leaves room for the more than one hundred sign-ins made
// here.
Backend& backend() {
  // The app never watches reminders; publishing them gives the tests an owned table to watch.
  // Connections spread over several threads wherever the tests run.
  static Backend backend({"--auth-requests-per-minute", "100000", "--realtime-channels-per-socket", "40",
                          "--realtime-channels-per-user", "6", "--io-threads", "4"},
                         "alter publication quorvel_realtime add table public.meetup_reminders");
  return backend;
}

// Asks for protocol version 1.0.0, in which messages are objects with named fields. The helpers
// below look fields up by name, so they do not fit a version 2 socket, whose messages are arrays.
WebSocketClient connect() {
  return WebSocketClient(backend().port(), "/realtime/v1/websocket?apikey=" + Backend::publishableKey() + "&vsn=1.0.0");
}

// Uses one ref both as the message's ref, which the reply repeats, and as the join ref, which
// later pushes on the channel carry. A null token or an empty filter leaves its field out of the
// frame altogether, which is a different case from sending it empty.
nlohmann::json joinFrame(const std::string& topic, const nlohmann::json& token, const std::string& ref,
                         const std::string& table = "meetup_reminders", const std::string& filter = "") {
  nlohmann::json change = {{"event", "*"}, {"schema", "public"}, {"table", table}};
  if (!filter.empty()) change["filter"] = filter;
  // The braces around the change make a list of one subscription, which is why the tests read
  // entry 0 of the reply's postgres_changes.
  nlohmann::json payload = {{"config",
                             {{"broadcast", {{"ack", false}, {"self", false}}},
                              {"presence", {{"enabled", false}, {"key", ""}}},
                              {"postgres_changes", {change}},
                              {"private", false}}}};
  if (!token.is_null()) payload["access_token"] = token;
  return {{"topic", topic}, {"event", "phx_join"}, {"payload", payload}, {"ref", ref}, {"join_ref", ref}};
}

// The first message that satisfies the condition; fails the test when none comes.
template <typename Condition>
nlohmann::json awaitMessage(WebSocketClient& socket, Condition condition,
                            std::vector<nlohmann::json>* before = nullptr) {
  // Messages that do not match are used up: they go to `before` if it is given and are lost
  // otherwise. Waits on one socket must therefore follow the order in which the messages arrive.
  while (auto message = socket.next()) {
    if (condition(*message)) return *message;
    if (before) before->push_back(*message);
  }
  // This marks the test as failed but does not stop it. The JSON null returned next lets callers
  // go on to their own checks, and loops can test for it to stop early.
  ADD_FAILURE() << "The awaited message did not arrive";
  return nullptr;
}

// Finds the reply by its ref, skipping whatever comes before it, such as row changes. Requests on
// one socket need different refs, or a reply to an earlier one could be taken for this one.
nlohmann::json replyTo(WebSocketClient& socket, const std::string& ref) {
  return awaitMessage(socket, [&](const nlohmann::json& m) { return m["event"] == "phx_reply" && m["ref"] == ref; });
}

// Joins and returns the subscription id.
long joinOwnReminders(WebSocketClient& socket, const std::string& topic, const testing::Session& session,
                      const std::string& ref) {
  // Two messages answer a join here: the reply, then a system message for the topic. Waiting for
  // the second as well keeps it from being mistaken later for another system message, which the
  // token test waits for by event name alone.
  socket.send(joinFrame(topic, session.accessToken, ref));
  auto reply = replyTo(socket, ref);
  EXPECT_EQ(reply["payload"]["status"], "ok") << reply;
  auto subscribed = awaitMessage(socket, [&](const nlohmann::json& m) { return m["event"] == "system"; });
  EXPECT_EQ(subscribed["topic"], topic);
  EXPECT_EQ(subscribed["payload"]["status"], "ok");
  return reply["payload"]["response"]["postgres_changes"][0]["id"];
}

// The database draws a random id on each call, so a test can recognise its own change among others
// by the meetup id alone.
std::string newMeetup() { return *backend().sql("select gen_random_uuid()::text")[0][0]; }

// Writes through the REST interface as the session's user, so the row policies apply. Each call
// opens its own client, which lets the threads of the last test call it at once. A method other
// than POST or PATCH is sent as DELETE, and `leads` is then ignored.
void writeReminder(const testing::Session& session, const std::string& method, const std::string& meetup,
                   const std::vector<int>& leads = {30}) {
  auto http = backend().client();
  std::string row = "meetup_id=eq." + meetup;
  testing::HttpReply reply;
  if (method == "POST")
    reply = http.send("POST", "/rest/v1/meetup_reminders", Backend::as(session),
                      nlohmann::json{{"user_id", session.userId}, {"meetup_id", meetup}, {"leads", leads}}.dump());
  else if (method == "PATCH")
    reply = http.send("PATCH", "/rest/v1/meetup_reminders?" + row, Backend::as(session),
                      nlohmann::json{{"leads", leads}}.dump());
  else reply = http.send("DELETE", "/rest/v1/meetup_reminders?" + row, Backend::as(session));
  // A failed ASSERT leaves only this helper, not the test that called it, so the test goes on and
  // usually fails again while waiting for the change.
  ASSERT_LT(reply.status, 300u) << method << " " << reply.body;
}

// A deletion carries its row in old_record, the other kinds in record. The type of change is not
// compared, so an insert, an update and a deletion of one meetup all match, and a caller that
// needs to tell them apart must check the type itself.
bool isChange(const nlohmann::json& message, const std::string& topic, const std::string& meetup) {
  if (message["event"] != "postgres_changes" || message["topic"] != topic) return false;
  const auto& data = message["payload"]["data"];
  const auto& row = data["type"] == "DELETE" ? data["old_record"] : data["record"];
  return row.value("meetup_id", "") == meetup;
}

// Signed with the backend's own key, so the signature holds and the expiry is what gets the token
// refused. It was issued 3700 s ago and ran out 100 s ago, a lifetime of 3600 s.
std::string expiredToken(const testing::Session& session) {
  auto now =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  return backend().signToken({{"sub", session.userId},
                              {"role", "authenticated"},
                              {"aud", "authenticated"},
                              {"email", session.email},
                              {"iat", now - 3700},
                              {"exp", now - 100}});
}

// A session ended behind this gateway's back, as another gateway would end it.
testing::Session endedSession(const std::string& email) {
  auto session = backend().signIn(email);
  // Removes all sessions of the user, so the address must not be shared with a test whose sign-in
  // has to last. The access token in hand keeps its signature and its expiry time; what it lacks
  // is a session in the database.
  backend().sql("delete from auth.sessions where user_id = $1", {session.userId});
  return session;
}

TEST(Realtime, OwnInsertUpdateAndDeleteArriveWithTheJoinIds) {
  auto alice = backend().signIn("rt-owner@example.com");
  auto socket = connect();
  long id = joinOwnReminders(socket, "realtime:own", alice, "1");
  std::string meetup = newMeetup();

  struct Step {
    std::string method;
    std::string type;
    std::vector<int> leads;
  };
  // The three steps act on the same meetup, and isChange does not look at the type, so each change
  // is awaited before the next write. The type is then compared with the step's.
  for (const Step& step :
       std::vector<Step>{{"POST", "INSERT", {30}}, {"PATCH", "UPDATE", {60, 5}}, {"DELETE", "DELETE", {}}}) {
    writeReminder(alice, step.method, meetup, step.leads);
    auto event = awaitMessage(socket, [&](const nlohmann::json& m) { return isChange(m, "realtime:own", meetup); });
    const auto& data = event["payload"]["data"];
    EXPECT_EQ(event["payload"]["ids"], nlohmann::json::array({id})) << step.type;
    EXPECT_EQ(data["type"], step.type);
    EXPECT_EQ(data["schema"], "public");
    EXPECT_EQ(data["table"], "meetup_reminders");
    EXPECT_FALSE(data["commit_timestamp"].get<std::string>().empty());
    const auto& row = step.type == "DELETE" ? data["old_record"] : data["record"];
    EXPECT_EQ(row["user_id"], alice.userId);
    // The DELETE step has no leads to compare with; its list is empty because the request sends no
    // body.
    if (step.type != "DELETE") {
      EXPECT_EQ(row["leads"], nlohmann::json(step.leads));
    }
    EXPECT_EQ(event["join_ref"], "1");
  }
}

TEST(Realtime, AnotherUsersChangesNeverArrive) {
  auto alice = backend().signIn("rt-watcher@example.com");
  auto bob = backend().signIn("rt-other@example.com");
  auto socket = connect();
  joinOwnReminders(socket, "realtime:watch", alice, "1");

  // Bob's writes cover the three kinds of change, since a deletion is delivered from the old row
  // and could leak even where inserts and updates do not.
  std::string bobsMeetup = newMeetup();
  writeReminder(bob, "POST", bobsMeetup);
  writeReminder(bob, "PATCH", bobsMeetup, {15});
  writeReminder(bob, "DELETE", bobsMeetup);
  // A change behind the service's back, as a user who is neither of them would make.
  backend().sql("insert into public.meetup_reminders (user_id, meetup_id) values ($1, gen_random_uuid())",
                {bob.userId});
  // Changes are delivered in commit order, so Alice's own later change marks the end of Bob's.
  std::string sentinel = newMeetup();
  writeReminder(alice, "POST", sentinel);
  std::vector<nlohmann::json> before;
  auto own =
      awaitMessage(socket, [&](const nlohmann::json& m) { return isChange(m, "realtime:watch", sentinel); }, &before);
  EXPECT_EQ(own["payload"]["data"]["record"]["user_id"], alice.userId);
  // Everything that reached Alice's socket ahead of her own change is in `before`. Other kinds of
  // message may be there, but a row change would have to be one of Bob's.
  for (const auto& message : before) EXPECT_NE(message["event"], "postgres_changes") << message;
}

TEST(Realtime, JoinsWithoutAValidUserTokenOrWithBadSubscriptionsAreRefused) {
  auto carol = backend().signIn("rt-refused@example.com");
  auto signedOut = backend().signIn("rt-signed-out@example.com");
  // One session is ended through the API and the other directly in the database. Both tokens must
  // be refused, so the gateway cannot rely on having handled the sign-out itself.
  ASSERT_EQ(backend().client().send("POST", "/auth/v1/logout?scope=global", Backend::as(signedOut)).status, 204u);
  auto ended = endedSession("rt-ended@example.com");
  // A codec with a key of its own makes a token that is well formed and carries Carol's id, but
  // whose signature the gateway cannot confirm.
  JwtCodec foreign(std::string(40, 'x'));
  struct Case {
    std::string name;
    nlohmann::json token;
    std::string table;
    std::string filter;
    std::string reason;
  };
  // The first seven cases vary the token on a good subscription; the other four keep Carol's valid
  // token and vary the table or the filter. Only the start of the reason is compared, so the
  // wording after the colon may change without breaking the test.
  for (const Case& test : std::vector<Case>{
           {"no token", nullptr, "meetup_reminders", "", "Unauthorized:"},
           {"publishable key as token", Backend::publishableKey(), "meetup_reminders", "", "Unauthorized:"},
           {"garbage", "not.a.token", "meetup_reminders", "", "InvalidJWTToken:"},
           {"foreign signature", foreign.sign({{"sub", carol.userId}, {"role", "authenticated"}, {"exp", 4102444800}}),
            "meetup_reminders", "", "InvalidJWTToken:"},
           {"expired", expiredToken(carol), "meetup_reminders", "", "InvalidJWTExpiration:"},
           {"signed out", signedOut.accessToken, "meetup_reminders", "", "InvalidJWTToken:"},
           {"session ended elsewhere", ended.accessToken, "meetup_reminders", "", "InvalidJWTToken:"},
           {"unpublished table", carol.accessToken, "profiles", "", "UnableToSubscribe:"},
           {"unknown table", carol.accessToken, "no_such_table", "", "UnableToSubscribe:"},
           {"filter on no column", carol.accessToken, "meetup_reminders", "owner=eq." + carol.userId,
            "UnableToSubscribe:"},
           {"filter operator", carol.accessToken, "meetup_reminders", "user_id=like.*", "UnableToSubscribe:"},
       }) {
    // A new connection for each case lets the refs 7 and 8 be used again and keeps one refusal
    // from affecting the next.
    auto socket = connect();
    socket.send(joinFrame("realtime:refused", test.token, "7", test.table, test.filter));
    auto reply = replyTo(socket, "7");
    EXPECT_EQ(reply["payload"]["status"], "error") << test.name;
    std::string reason = reply["payload"]["response"].value("reason", "");
    EXPECT_TRUE(reason.starts_with(test.reason)) << test.name << ": " << reason;
    // The refused topic is not joined: pushes to it find no channel.
    socket.send({{"topic", "realtime:refused"}, {"event", "phx_leave"}, {"payload", {}}, {"ref", "8"}});
    EXPECT_EQ(replyTo(socket, "8")["payload"]["response"]["reason"], "unmatched topic") << test.name;
  }
}

TEST(Realtime, SubscriptionEntriesOfTheWrongKindAreRefusedOnALiveConnection) {
  auto dora = backend().signIn("rt-kinds@example.com");
  auto socket = connect();
  int ref = 10;
  // A bare number stands where an object belongs, and then table, event, schema and filter in turn
  // hold a value that is not a string. Reading such a value as a string without checking would
  // throw, so the gateway has to look at the kind first.
  for (const nlohmann::json& entry :
       std::vector<nlohmann::json>{5,
                                   {{"table", 5}},
                                   {{"table", "meetup_reminders"}, {"event", true}},
                                   {{"table", "meetup_reminders"}, {"schema", nlohmann::json::array()}},
                                   {{"table", "meetup_reminders"}, {"filter", nlohmann::json::object()}}}) {
    std::string joinRef = std::to_string(++ref);
    socket.send({{"topic", "realtime:kinds"},
                 {"event", "phx_join"},
                 {"ref", joinRef},
                 {"join_ref", joinRef},
                 {"payload", {{"config", {{"postgres_changes", {entry}}}}, {"access_token", dora.accessToken}}}});
    auto reply = replyTo(socket, joinRef);
    EXPECT_EQ(reply["payload"]["status"], "error") << entry;
    EXPECT_TRUE(reply["payload"]["response"].value("reason", "").starts_with("InvalidConfig:"))
        << entry << " " << reply;
  }
  // Sent on the socket that carried the five bad joins, so an answer shows that they were refused
  // one by one and did not end the connection.
  socket.send({{"topic", "phoenix"}, {"event", "heartbeat"}, {"payload", nlohmann::json::object()}, {"ref", "99"}});
  EXPECT_EQ(replyTo(socket, "99")["payload"]["status"], "ok") << "the connection was dropped";
}

TEST(Realtime, RowFiltersNarrowWhatThePoliciesLetThrough) {
  auto erin = backend().signIn("rt-filter@example.com");
  auto bob = backend().signIn("rt-filter-other@example.com");
  const std::string watched = newMeetup(), other = newMeetup();
  auto socket = connect();
  socket.send(joinFrame("realtime:one", erin.accessToken, "1", "meetup_reminders", "meetup_id=eq." + watched));
  auto reply = replyTo(socket, "1");
  ASSERT_EQ(reply["payload"]["status"], "ok") << reply;
  const nlohmann::json binding = reply["payload"]["response"]["postgres_changes"][0];
  EXPECT_EQ(binding["filter"], "meetup_id=eq." + watched) << "the binding comes back as sent";

  // The wait below takes the first row change of any kind. If the filter let the first write
  // through, or the policies the second, that row would arrive ahead of Erin's and the checks on
  // meetup and user would fail.
  writeReminder(erin, "POST", other);
  writeReminder(bob, "POST", watched);  // passes the filter, but the policies hide it
  writeReminder(erin, "POST", watched);
  std::vector<nlohmann::json> before;
  auto change =
      awaitMessage(socket, [&](const nlohmann::json& m) { return m["event"] == "postgres_changes"; }, &before);
  EXPECT_EQ(change["payload"]["data"]["record"]["meetup_id"], watched);
  EXPECT_EQ(change["payload"]["data"]["record"]["user_id"], erin.userId);
}

TEST(Realtime, ChangesTooLargeForANotificationStillArriveWhole) {
  auto hana = backend().signIn("rt-large@example.com");
  auto ivan = backend().signIn("rt-large-other@example.com");
  auto own = connect(), stranger = connect();
  // Both users watch the whole table without a filter, so the policies alone decide which of them
  // sees a row.
  for (auto* socket : {&own, &stranger}) {
    const auto& session = socket == &own ? hana : ivan;
    socket->send(joinFrame("realtime:classes", session.accessToken, "1", "classes"));
    ASSERT_EQ(replyTo(*socket, "1")["payload"]["status"], "ok");
  }
  // PostgreSQL takes less than 8000 bytes in a notification by default, so a row with 9000
  // characters of notes cannot travel inside one.
  const std::string id = newMeetup(), notes(9000, 'n');
  auto http = backend().client();
  const nlohmann::json row = {
      {"id", id},      {"subject", "Long notes"}, {"day", 1}, {"start_time", "09:00"}, {"end_time", "10:00"},
      {"notes", notes}};
  ASSERT_LT(http.send("POST", "/rest/v1/classes", Backend::as(hana), row.dump()).status, 300u);
  // Matches a row change of any owner, despite its name. The checks on user_id after each wait
  // tell whose row it was.
  auto isOwnClass = [&](const nlohmann::json& m) { return m["event"] == "postgres_changes"; };
  auto inserted = awaitMessage(own, isOwnClass);
  EXPECT_EQ(inserted["payload"]["data"]["type"], "INSERT");
  EXPECT_EQ(inserted["payload"]["data"]["record"]["notes"], notes) << "the row is read back whole";
  EXPECT_EQ(inserted["payload"]["data"]["record"]["user_id"], hana.userId);

  ASSERT_LT(http.send("DELETE", "/rest/v1/classes?id=eq." + id, Backend::as(hana)).status, 300u);
  auto deleted = awaitMessage(own, isOwnClass);
  EXPECT_EQ(deleted["payload"]["data"]["type"], "DELETE");
  const auto& old = deleted["payload"]["data"]["old_record"];
  EXPECT_EQ(old["id"], id);
  EXPECT_EQ(old["user_id"], hana.userId) << "the short values the policies read stay";
  // A deleted row cannot be read back as the inserted one was. The long value is expected to be
  // missing rather than cut short, so a subscriber cannot take a part of it for the whole.
  EXPECT_FALSE(old.contains("notes"));

  // Ivan's own later change marks the end of what he could have been sent.
  const nlohmann::json mine = {
      {"id", newMeetup()}, {"subject", "Short"}, {"day", 2}, {"start_time", "09:00"}, {"end_time", "10:00"}};
  ASSERT_LT(http.send("POST", "/rest/v1/classes", Backend::as(ivan), mine.dump()).status, 300u);
  // Takes the first row change that Ivan's socket received. Hana's insert or deletion, had it
  // leaked, would stand before his own row and fail the check on the user.
  auto first = awaitMessage(stranger, isOwnClass);
  EXPECT_EQ(first["payload"]["data"]["record"]["user_id"], ivan.userId) << "another user's large change stays hidden";
}

TEST(Realtime, BindingsWithoutAFilterComeBackWithoutOne) {
  auto fay = backend().signIn("rt-echo@example.com");
  auto socket = connect();
  socket.send(joinFrame("realtime:echo", fay.accessToken, "1"));
  const nlohmann::json binding = replyTo(socket, "1")["payload"]["response"]["postgres_changes"][0];
  // The expected id is taken from the binding itself, so this compares the other fields and shows
  // that no extra one, such as an empty filter, was added. The next check covers the id's kind.
  EXPECT_EQ(binding, nlohmann::json(
                         {{"event", "*"}, {"schema", "public"}, {"table", "meetup_reminders"}, {"id", binding["id"]}}));
  EXPECT_TRUE(binding["id"].is_number());
}

TEST(Realtime, VersionTwoClientsSpeakInArrays) {
  auto gus = backend().signIn("rt-v2@example.com");
  WebSocketClient socket(backend().port(), "/realtime/v1/websocket?apikey=" + Backend::publishableKey() + "&vsn=2.0.0");
  const nlohmann::json join = joinFrame("realtime:v2", gus.accessToken, "3");
  // Version 2 sends a message as five values in a fixed order: join ref, ref, topic, event and
  // payload. The payload is the same as in version 1, so it is taken from joinFrame and the rest
  // of that frame is left aside.
  socket.send(nlohmann::json::array({"3", "3", "realtime:v2", "phx_join", join["payload"]}));
  // Read directly, because awaitMessage's usual conditions look fields up by name. The reply must
  // be the first message on the socket.
  auto reply = socket.next();
  ASSERT_TRUE(reply && reply->is_array() && reply->size() == 5) << (reply ? reply->dump() : "no reply");
  EXPECT_EQ((*reply)[0], "3");
  EXPECT_EQ((*reply)[1], "3");
  EXPECT_EQ((*reply)[2], "realtime:v2");
  EXPECT_EQ((*reply)[3], "phx_reply");
  EXPECT_EQ((*reply)[4]["status"], "ok") << *reply;

  const std::string meetup = newMeetup();
  writeReminder(gus, "POST", meetup);
  std::optional<nlohmann::json> message;
  // Skips messages such as the one that confirms the subscription. The loop also ends when nothing
  // more arrives; `message` is then empty, and the next check reports it before it is read.
  while ((message = socket.next()) && (*message)[3] != "postgres_changes") {
  }
  ASSERT_TRUE(message) << "the change did not arrive";
  EXPECT_EQ((*message)[0], "3") << "pushes carry the join ref";
  // A push answers no request, so the place of the ref holds null rather than being left out,
  // which would shift the values after it.
  EXPECT_TRUE((*message)[1].is_null());
  EXPECT_EQ((*message)[4]["data"]["record"]["meetup_id"], meetup);

  // A heartbeat belongs to no channel, so its join ref is null, and the answer has to give that
  // null back in the same place.
  socket.send(nlohmann::json::array({nullptr, "9", "phoenix", "heartbeat", nlohmann::json::object()}));
  auto beat = socket.next();
  ASSERT_TRUE(beat);
  EXPECT_EQ(*beat,
            nlohmann::json::array(
                {nullptr, "9", "phoenix", "phx_reply", {{"status", "ok"}, {"response", nlohmann::json::object()}}}));
}

TEST(Realtime, AnUnknownProtocolVersionIsClosed) {
  // The publishable key is valid here, so the version is what gets the connection closed.
  WebSocketClient socket(backend().port(), "/realtime/v1/websocket?apikey=" + Backend::publishableKey() + "&vsn=9.0.0");
  EXPECT_TRUE(socket.closed());
}

TEST(Realtime, ConnectionWithoutThePublishableKeyIsClosed) {
  // The version is the one connect() uses, so the missing key is the one difference from a
  // connection that works.
  WebSocketClient socket(backend().port(), "/realtime/v1/websocket?vsn=1.0.0");
  EXPECT_TRUE(socket.closed());
}

TEST(Realtime, ChannelsAreCappedPerConnectionAndPerUser) {
  std::vector<testing::Session> users;
  for (int index = 0; index < 7; ++index)
    users.push_back(backend().signIn("rt-cap-" + std::to_string(index) + "@example.com"));
  auto first = connect(), second = connect();
  // Returns the reply's payload whether the join was accepted or not, so the same helper serves on
  // both sides of a cap.
  auto join = [&](WebSocketClient& socket, const std::string& topic, const testing::Session& user, int ref) {
    socket.send(joinFrame(topic, user.accessToken, std::to_string(ref)));
    return replyTo(socket, std::to_string(ref))["payload"];
  };
  // Six users with six channels each, and four of the seventh's: forty on one connection.
  int ref = 100;
  // Dividing the index by 6 shares out the users: indexes 0 to 35 give users 0 to 5 six channels
  // each, and 36 to 39 give user 6 four. Nobody is over the cap of 6 per user while the connection
  // reaches its 40.
  for (int index = 0; index < 40; ++index)
    ASSERT_EQ(join(first, "realtime:cap-" + std::to_string(index), users[index / 6], ++ref)["status"], "ok") << index;
  // User 6 holds four channels and could have two more, so it must be the connection's cap that
  // refuses this one.
  auto refused = join(first, "realtime:cap-40", users[6], ++ref);
  EXPECT_EQ(refused["status"], "error");
  EXPECT_EQ(refused["response"]["reason"], "ChannelRateLimitReached: Too many channels on this connection");
  // The connection is still full, so this join succeeds only if the channel it replaces is not
  // counted beside it. User 6 stays at four channels.
  EXPECT_EQ(join(first, "realtime:cap-39", users[6], ++ref)["status"], "ok")
      << "joining a joined topic again replaces it";

  // The cap per user spans connections: four channels on the first and these two on the second
  // make six. The next join is refused although the second connection holds just two of its 40.
  EXPECT_EQ(join(second, "realtime:more-1", users[6], ++ref)["status"], "ok");
  EXPECT_EQ(join(second, "realtime:more-2", users[6], ++ref)["status"], "ok");
  refused = join(second, "realtime:more-3", users[6], ++ref);
  EXPECT_EQ(refused["status"], "error");
  EXPECT_EQ(refused["response"]["reason"], "ChannelRateLimitReached: Too many channels for this user");
  // Leaving on the first connection must lower the user's count for the second as well, from six
  // to five, which makes room for the join that was just refused.
  first.send(
      {{"topic", "realtime:cap-39"}, {"event", "phx_leave"}, {"payload", nlohmann::json::object()}, {"ref", "9"}});
  EXPECT_EQ(replyTo(first, "9")["payload"]["status"], "ok");
  EXPECT_EQ(join(second, "realtime:more-3", users[6], ++ref)["status"], "ok") << "a channel left is a channel free";
}

TEST(Realtime, EverySubscriberOfABatchGetsItsOwnRowsAndOnlyThose) {
  // Seventy subscribers of a table whose policy calls a function: more than one
  // round trip of checks, each switching between the subscribers' claims.
  constexpr int count = 70;
  std::vector<testing::Session> users;
  for (int index = 0; index < count; ++index)
    users.push_back(backend().signIn("rt-batch-" + std::to_string(index) + "@example.com"));
  // Two connections are needed because 70 channels do not fit under the cap of 40 for one; the
  // split gives each 35.
  auto even = connect(), odd = connect();
  for (int index = 0; index < count; ++index) {
    WebSocketClient& socket = index % 2 ? odd : even;
    const std::string ref = std::to_string(index + 1);
    socket.send(joinFrame("realtime:feed-" + std::to_string(index), users[index].accessToken, ref, "notifications"));
    // Each join is answered before any row is written, so no subscriber can miss a row by joining
    // late.
    ASSERT_EQ(replyTo(socket, ref)["payload"]["status"], "ok") << index;
  }
  nlohmann::json everyone = nlohmann::json::array(), everyFourth = nlohmann::json::array();
  for (int index = 0; index < count; ++index) {
    everyone.push_back(users[index].userId);
    // Multiples of four are even, so the rows of the first insert belong to the `even` socket
    // alone, to 18 of its 35 subscribers. The `odd` socket should see nothing of that insert.
    if (index % 4 == 0) everyFourth.push_back(users[index].userId);
  }
  // One statement writes a row for each user id in the JSON list, so the changes of many users
  // come out of a single commit and are decided together.
  const std::string insert =
      "insert into public.notifications (user_id, category, payload) "
      "select value::uuid, $2, '{}' from json_array_elements_text($1::json)";
  backend().sql(insert, {everyFourth.dump(), "first"});
  backend().sql(insert, {everyone.dump(), "last"});

  for (WebSocketClient* socket : {&even, &odd}) {
    std::map<std::string, std::vector<std::string>> received;  // topic → categories, in order
    size_t ended = 0;
    // Each of a socket's 35 subscribers is owed one row of the second insert, so the loop ends
    // once 35 of them have come. The first insert was committed earlier, so a channel's "first"
    // row has to arrive ahead of its "last".
    while (ended < count / 2) {
      auto message = awaitMessage(*socket, [](const nlohmann::json& m) { return m["event"] == "postgres_changes"; });
      // Without this, a missing row would leave the count short and the loop would go on with null
      // messages.
      if (message.is_null()) break;
      const std::string topic = message["topic"];
      // The number after the last dash of the topic is the subscriber's index, so
      // "realtime:feed-68" leads back to user 68, whose id the row must carry.
      const int index = std::stoi(topic.substr(topic.rfind('-') + 1));
      EXPECT_EQ(message["payload"]["data"]["record"]["user_id"], users[index].userId) << topic;
      received[topic].push_back(message["payload"]["data"]["record"]["category"]);
      ended += received[topic].back() == "last";
    }
    for (const auto& [topic, categories] : received) {
      const int index = std::stoi(topic.substr(topic.rfind('-') + 1));
      // Index 68 is a multiple of four and expects both rows in commit order; 66 and 67 are not
      // and expect the second alone. A row delivered twice or to the wrong channel makes the lists
      // differ.
      const std::vector<std::string> expected =
          index % 4 == 0 ? std::vector<std::string>{"first", "last"} : std::vector<std::string>{"last"};
      EXPECT_EQ(categories, expected) << topic;
    }
    EXPECT_EQ(received.size(), static_cast<size_t>(count / 2));
  }
}

TEST(Realtime, AThousandRowInsertArrivesWholeAndInOrderBeforeALaterChange) {
  auto owner = backend().signIn("rt-bulk@example.com");
  auto later = backend().signIn("rt-bulk-later@example.com");
  auto bulk = connect(), other = connect();
  bulk.send(joinFrame("realtime:bulk", owner.accessToken, "1"));
  ASSERT_EQ(replyTo(bulk, "1")["payload"]["status"], "ok");
  other.send(joinFrame("realtime:later", later.accessToken, "1"));
  ASSERT_EQ(replyTo(other, "1")["payload"]["status"], "ok");

  constexpr int rows = 1000;
  // Each row's single lead is its number in the series, 1 to 1000, so the order of the rows can be
  // read from the messages themselves. One statement writes them, so they become visible in one
  // commit.
  backend().sql(
      "insert into public.meetup_reminders (user_id, meetup_id, leads) "
      "select $1::uuid, gen_random_uuid(), array[n] from generate_series(1, $2::int) n",
      {owner.userId, std::to_string(rows)});
  const std::string meetup = newMeetup();
  writeReminder(later, "POST", meetup);
  // The first change on this socket must be the later user's own row, although a thousand rows of
  // someone else were committed before it.
  auto change = awaitMessage(other, [](const nlohmann::json& m) { return m["event"] == "postgres_changes"; });
  EXPECT_EQ(change["payload"]["data"]["record"]["meetup_id"], meetup) << "only the later user's own change";

  for (int lead = 1; lead <= rows; ++lead) {
    auto message = awaitMessage(bulk, [](const nlohmann::json& m) { return m["event"] == "postgres_changes"; });
    // Stops at the first gap. If row 400 were lost, row 401 would arrive in its place and the next
    // check would stop the test there.
    ASSERT_FALSE(message.is_null()) << "row " << lead << " did not arrive";
    ASSERT_EQ(message["payload"]["data"]["record"]["leads"], nlohmann::json::array({lead}));
  }
}

TEST(Realtime, HeartbeatIsAnswered) {
  auto socket = connect();
  // Two beats on one connection, each answered under its own ref, show that answering the first
  // does not use the connection up.
  for (std::string ref : {"41", "42"}) {
    socket.send({{"topic", "phoenix"}, {"event", "heartbeat"}, {"payload", nlohmann::json::object()}, {"ref", ref}});
    auto reply = replyTo(socket, ref);
    EXPECT_EQ(reply["topic"], "phoenix");
    EXPECT_EQ(reply["payload"]["status"], "ok");
  }
}

TEST(Realtime, FramesSentRightBehindTheUpgradeRequestAreRead) {
  // One write: the gateway reads the frames together with the request.
  testing::RawConnection eager(backend().port(), "127.0.0.1");
  const std::string target = "/realtime/v1/websocket?apikey=" + Backend::publishableKey() + "&vsn=1.0.0";
  // The close frame at the end makes the gateway finish the connection, so reading until it closes
  // collects the whole answer.
  ASSERT_TRUE(
      eager.send(testing::webSocketUpgrade(target) +
                 testing::clientTextFrame(R"({"topic":"phoenix","event":"heartbeat","payload":{},"ref":"43"})") +
                 testing::clientCloseFrame()));
  auto received = eager.untilClosed(std::chrono::seconds(10));
  ASSERT_TRUE(received) << "the gateway did not answer the close frame";
  // Searching backwards from position 0 can match only at the very start, so this checks that the
  // answer begins with the upgrade's status line.
  EXPECT_EQ(received->rfind("HTTP/1.1 101", 0), 0u) << *received;
  // A WebSocket server sends its frames unmasked, so the JSON of the answer can be found as plain
  // text among the raw bytes.
  EXPECT_NE(received->find(R"("ref":"43")"), std::string::npos) << "the heartbeat was not answered: " << *received;
}

TEST(Realtime, LeavingStopsTheChannelsEvents) {
  auto dave = backend().signIn("rt-leaver@example.com");
  auto socket = connect();
  // Both channels belong to one user and watch the same table, so a row would reach both if
  // leaving had no effect.
  joinOwnReminders(socket, "realtime:left", dave, "1");
  joinOwnReminders(socket, "realtime:kept", dave, "2");
  socket.send({{"topic", "realtime:left"},
               {"event", "phx_leave"},
               {"payload", nlohmann::json::object()},
               {"ref", "3"},
               {"join_ref", "1"}});
  EXPECT_EQ(replyTo(socket, "3")["payload"]["status"], "ok");
  auto closed = awaitMessage(socket, [](const nlohmann::json& m) { return m["event"] == "phx_close"; });
  EXPECT_EQ(closed["topic"], "realtime:left");

  std::vector<nlohmann::json> seen;
  // A stray copy for the channel that was left could come behind the one for the kept channel. The
  // second round gives such a copy of the first row time to be collected in `seen`.
  for (int round = 0; round < 2; ++round) {
    std::string meetup = newMeetup();
    writeReminder(dave, "POST", meetup);
    awaitMessage(socket, [&](const nlohmann::json& m) { return isChange(m, "realtime:kept", meetup); }, &seen);
  }
  for (const auto& message : seen) EXPECT_NE(message["topic"], "realtime:left") << message;
}

TEST(Realtime, AccessTokenUpdatesKeepValidChannelsAndCloseExpiredOnes) {
  auto erin = backend().signIn("rt-token@example.com");
  auto socket = connect();
  joinOwnReminders(socket, "realtime:renewed", erin, "1");
  joinOwnReminders(socket, "realtime:expired", erin, "2");
  joinOwnReminders(socket, "realtime:ended", erin, "5");
  // The token handed over belongs to another user, whose session has been deleted. Its signature
  // and expiry time do not help: the channel must get an error notice and then be closed.
  socket.send({{"topic", "realtime:ended"},
               {"event", "access_token"},
               {"payload", {{"access_token", endedSession("rt-token-ended@example.com").accessToken}}},
               {"ref", "6"},
               {"join_ref", "5"}});
  auto endedNotice = awaitMessage(socket, [](const nlohmann::json& m) { return m["event"] == "system"; });
  EXPECT_EQ(endedNotice["topic"], "realtime:ended");
  EXPECT_EQ(endedNotice["payload"]["status"], "error");
  EXPECT_EQ(awaitMessage(socket, [](const nlohmann::json& m) { return m["event"] == "phx_close"; })["topic"],
            "realtime:ended");

  // Renewing through the refresh token gives Erin a token that the gateway issued itself, as a
  // running app would get one.
  auto refreshed = backend().client().send("POST", "/auth/v1/token?grant_type=refresh_token", Backend::anonymous(),
                                           nlohmann::json{{"refresh_token", erin.refreshToken}}.dump());
  ASSERT_EQ(refreshed.status, 200u) << refreshed.body;
  socket.send({{"topic", "realtime:renewed"},
               {"event", "access_token"},
               {"payload", {{"access_token", refreshed.json()["access_token"]}}},
               {"ref", "3"},
               {"join_ref", "1"}});
  socket.send({{"topic", "realtime:expired"},
               {"event", "access_token"},
               {"payload", {{"access_token", expiredToken(erin)}}},
               {"ref", "4"},
               {"join_ref", "2"}});
  // The renewed channel's update was sent before the expired one. If the gateway had refused it,
  // its error notice would come first and the check on the topic would fail.
  auto notice = awaitMessage(socket, [](const nlohmann::json& m) { return m["event"] == "system"; });
  EXPECT_EQ(notice["topic"], "realtime:expired");
  EXPECT_EQ(notice["payload"]["status"], "error");
  EXPECT_EQ(notice["payload"]["message"], "Token has expired");
  EXPECT_EQ(awaitMessage(socket, [](const nlohmann::json& m) { return m["event"] == "phx_close"; })["topic"],
            "realtime:expired");

  std::vector<nlohmann::json> seen;
  std::string meetup = newMeetup();
  writeReminder(erin, "POST", meetup);
  // A change arriving on the renewed channel shows that it survived its own update as well as the
  // closing of the other two on the same socket.
  awaitMessage(socket, [&](const nlohmann::json& m) { return isChange(m, "realtime:renewed", meetup); }, &seen);
  for (const auto& message : seen) EXPECT_NE(message["topic"], "realtime:expired") << message;
}

// One student's socket joining, renewing and leaving channel after channel on its own
// thread; what went wrong, if anything. Every message passes the checks: none for a channel
// after it left, no change twice.
std::string joinAndLeaveOverAndOver(const testing::Session& session, int rounds) {
  // Runs on a thread of its own with a socket of its own, and reports trouble as text instead of
  // failing the test here. The caller can then name the student it happened to.
  auto socket = connect();
  std::set<std::string> leftTopics;
  std::set<std::pair<std::string, std::string>> changesSeen;
  std::string problems;
  // The one place this function reads from the socket, so the checks see the messages that are
  // skipped as well as the one that is wanted. An empty result means that nothing more came, which
  // is already noted in `problems`.
  auto next = [&](auto wanted) -> std::optional<nlohmann::json> {
    while (auto message = socket.next()) {
      const std::string topic = (*message)["topic"];
      if (leftTopics.contains(topic)) problems += "after leaving: " + message->dump() + "\n";
      // Adding a pair of topic and meetup fails if it is already in the set, which means that the
      // channel got the same insert twice. The topic is part of the pair because channels are
      // counted apart.
      if ((*message)["event"] == "postgres_changes" &&
          !changesSeen.emplace(topic, (*message)["payload"]["data"]["record"].value("meetup_id", "")).second)
        problems += "twice: " + message->dump() + "\n";
      if (wanted(*message)) return message;
    }
    problems += "a message did not arrive\n";
    return std::nullopt;
  };
  for (int round = 0; round < rounds; ++round) {
    const std::string topic = "realtime:churn-" + std::to_string(round), ref = std::to_string(round);
    // The letters j, t and l before the round's number keep the refs of a join, a token update and
    // a leave apart on the one socket.
    socket.send(joinFrame(topic, session.accessToken, "j" + ref));
    auto joined = next([&](const nlohmann::json& m) { return m["event"] == "phx_reply" && m["ref"] == "j" + ref; });
    if (!joined || (*joined)["payload"]["status"] != "ok") return problems + "join refused\n";
    if (!next([&](const nlohmann::json& m) { return m["event"] == "system" && m["topic"] == topic; })) return problems;
    // This row's arrival proves that the channel is live before its token is updated and the burst
    // is written. Without it, a channel that delivers nothing could pass the later checks.
    const std::string marker = newMeetup();
    writeReminder(session, "POST", marker);
    if (!next([&](const nlohmann::json& m) { return isChange(m, topic, marker); })) return problems;
    // Indexed afresh by the hub while changes for the channel are being decided.
    socket.send({{"topic", topic},
                 {"event", "access_token"},
                 {"payload", {{"access_token", session.accessToken}}},
                 {"ref", "t" + ref}});
    // Left right behind many changes of its own, some of them still being decided or on their way.
    nlohmann::json burst = nlohmann::json::array();
    // The first 24 characters of a UUID end with its last dash, and 12 digits complete it, so row
    // 7 ends in 000000000007. The 150 ids are thus valid and differ from one another. The buffer
    // of 13 holds the digits and the closing null.
    const std::string prefix = newMeetup().substr(0, 24);
    for (int row = 0; row < 150; ++row) {
      char last[13];
      std::snprintf(last, sizeof last, "%012d", row);
      burst.push_back({{"user_id", session.userId}, {"meetup_id", prefix + last}, {"leads", {row}}});
    }
    auto written = backend().client().send("POST", "/rest/v1/meetup_reminders", Backend::as(session), burst.dump());
    if (written.status >= 300) return problems + "the burst was refused: " + written.body + "\n";
    socket.send({{"topic", topic}, {"event", "phx_leave"}, {"payload", nlohmann::json::object()}, {"ref", "l" + ref}});
    // Rows of the burst may still arrive while this waits, and that is allowed. The closing
    // message is the boundary: the topic counts as left only after it, so a later message for it
    // is a problem.
    if (!next([&](const nlohmann::json& m) { return m["event"] == "phx_close" && m["topic"] == topic; }))
      return problems;
    leftTopics.insert(topic);
  }
  // Whatever was still on its way to the last channel comes before this answer.
  socket.send({{"topic", "phoenix"}, {"event", "heartbeat"}, {"payload", nlohmann::json::object()}, {"ref", "h"}});
  // The result can be ignored, because `next` has noted a missing answer itself and has checked
  // what came before it.
  next([](const nlohmann::json& m) { return m["event"] == "phx_reply" && m["ref"] == "h"; });
  return problems;
}

TEST(Realtime, SessionsOnSeveralThreadsJoiningAndLeavingWhileChangesFlowGetEachChangeOnceAndNothingAfterLeaving) {
  constexpr int students = 12, rounds = 6;
  std::vector<testing::Session> sessions;
  for (int index = 0; index < students; ++index)
    sessions.push_back(backend().signIn("rt-churn-" + std::to_string(index) + "@example.com"));
  // Changes for every student all along, whether a channel of theirs is joined or not.
  std::atomic<bool> done = false;
  // Goes round the twelve students in turn, so rows also fall into the moments between one
  // channel's closing and the next one's joining.
  std::thread writer([&] {
    for (int turn = 0; !done; ++turn) writeReminder(sessions[turn % students], "POST", newMeetup());
  });
  // Sized before the threads start, so each writes to its own element and the vector does not move
  // under them; no lock is needed.
  std::vector<std::string> problems(students);
  std::vector<std::thread> clients;
  // The index is captured by value, since the loop's variable has moved on or is gone by the time
  // the thread reads it.
  for (int index = 0; index < students; ++index)
    clients.emplace_back([&, index] { problems[index] = joinAndLeaveOverAndOver(sessions[index], rounds); });
  // The clients are joined before the writer is told to stop, so changes keep flowing until the
  // last of them is done. The results are read after these joins, when no client can still be
  // writing to them.
  for (std::thread& client : clients) client.join();
  done = true;
  writer.join();
  for (int index = 0; index < students; ++index) EXPECT_EQ(problems[index], "") << "student " << index;
}

}  // namespace
}  // namespace quorvel::server
