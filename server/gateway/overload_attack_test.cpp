// One client must not take the service down for the others: large or deep
// bodies and WebSocket messages, connections held open or trickled, slow
// statements, a full database pool, huge replies, and floods of devices and
// meetup proposals.

#include "server/gateway/testing/backend_fixture.h"
#include "server/gateway/testing/raw_connection.h"
#include "server/gateway/testing/social_helpers.h"
#include "server/gateway/testing/websocket_client.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <sstream>
#include <thread>

namespace quorvel::server {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using testing::Backend;
using testing::Headers;
using testing::RawConnection;
using testing::SocialUser;

// Tests that need no flags of their own share this one service and its database, so each signs in
// under a name of its own; tests that change a limit start a Backend for themselves.
Backend& backend() { return Backend::shared(); }

// ---- Bodies and messages -------------------------------------------------

constexpr size_t twoMegabytes = 2 * 1024 * 1024;

TEST(Overload, OnlyASignedInCallersUploadsAndScansMaySendMegabytes) {
  auto user = backend().signIn("large.bodies@example.com");
  struct Case {
    const char* what;
    std::string target;
    Headers headers;
  };
  // Refused from the headers alone, before a byte of the body is read.
  for (const Case& refused : std::vector<Case>{
           {"a REST call with the publishable key", "/rest/v1/rpc/set_locker_code", Backend::anonymous()},
           {"a REST call of a signed-in user", "/rest/v1/rpc/set_locker_code", Backend::as(user)},
           {"a sign-in request", "/auth/v1/otp", Backend::anonymous()},
           {"a signed-out scan", "/functions/v1/scan-schedule", Backend::anonymous()},
           {"a signed-out upload", "/storage/v1/object/cards/" + user.userId + "/front.jpg", Backend::anonymous()},
       }) {
    // Only the head goes out, announcing 2 MiB that never follow. A gateway that read the body
    // first would sit waiting, and untilClosed would come back empty after 5 s.
    RawConnection connection(backend().port(), "127.0.0.1");
    connection.send(testing::postHead(refused.target, refused.headers, twoMegabytes));
    auto reply = connection.untilClosed(5s);
    ASSERT_TRUE(reply) << refused.what << ": the gateway waited for the body";
    EXPECT_EQ(reply->rfind("HTTP/1.1 413", 0), 0u) << refused.what << ": " << *reply;
  }

  auto http = backend().client();
  // The other half of the rule: the same size is let through for a signed-in caller. Refusal by
  // size would answer 413, so a 400 with "unreadable" shows that the body got as far as the
  // picture check.
  auto scan = http.send("POST", "/functions/v1/scan-schedule", Backend::as(user),
                        json{{"image", std::string(twoMegabytes, 'A')}, {"mime", "image/jpeg"}}.dump());
  EXPECT_EQ(scan.status, 400u) << "read, and found to be no picture: " << scan.body;
  EXPECT_EQ(scan.json().value("error", ""), "unreadable");
  Headers upload = Backend::as(user);
  // Replaces the last header that Backend::as gives instead of adding one, so the order of its
  // headers matters here: the last must be one the upload can do without, not the one that signs
  // the user in.
  upload.back() = {"Content-Type", "image/jpeg"};
  upload.emplace_back("x-upsert", "true");
  auto stored = http.send("POST", "/storage/v1/object/cards/" + user.userId + "/front.jpg", upload,
                          std::string(twoMegabytes, 'x'));
  EXPECT_EQ(stored.status, 200u) << stored.body;
}

TEST(Overload, JsonNestedBeyondTheDepthLimitIsRefusedUnparsed) {
  auto user = backend().signIn("deep.json@example.com");
  auto http = backend().client();
  // One object around 10000 nested arrays, yet only 20011 bytes long, so it is the depth and not
  // the size that gets it refused.
  const std::string deep = "{\"p_code\":" + std::string(10000, '[') + std::string(10000, ']') + "}";
  for (const char* target : {"/rest/v1/rpc/set_locker_code", "/rest/v1/student_cards"}) {
    auto reply = http.send("POST", target, Backend::as(user), deep);
    EXPECT_EQ(reply.status, 400u) << target << ": " << reply.body;
    EXPECT_EQ(reply.json().value("code", ""), "PGRST102") << target;
  }
  // The functions route gets the bare arrays with no object around them, and only the status is
  // compared, as the PGRST102 code belongs to the REST routes above.
  auto functions =
      http.send("POST", "/functions/v1/friends", Backend::as(user), std::string(10000, '[') + std::string(10000, ']'));
  EXPECT_EQ(functions.status, 400u) << functions.body;
}

// Sends a message the gateway may cut off: it closes the socket as soon as the
// message's header shows its size, often before the last bytes are written.
void sendOversized(testing::WebSocketClient& socket, const json& message) {
  // The exception is swallowed because either outcome of the send is fine here. Callers must check
  // closed() afterwards, or a message that was wrongly accepted would go unnoticed.
  try {
    socket.send(message);
  } catch (const std::runtime_error&) {
    // The gateway closed first; closed() tells the rest.
  }
}

TEST(Overload, AWebSocketMessageOverItsLimitClosesOnlyItsOwnSocket) {
  const std::string key = Backend::publishableKey();
  const std::string realtime = "/realtime/v1/websocket?apikey=" + key + "&vsn=1.0.0";
  const std::string push = "/push/v1/device?apikey=" + key;
  const std::string padding(100 * 1024, 'x');

  // Opened before the flood and on the same endpoint, so its heartbeat answered after the
  // flooder's end shows that the gateway closed one socket and not all of them.
  testing::WebSocketClient bystander(backend().port(), realtime);
  testing::WebSocketClient flooder(backend().port(), realtime);
  sendOversized(flooder,
                {{"topic", "phoenix"}, {"event", "heartbeat"}, {"payload", {{"padding", padding}}}, {"ref", "1"}});
  EXPECT_TRUE(flooder.closed(5s)) << "a realtime message of 100 KiB";
  bystander.send({{"topic", "phoenix"}, {"event", "heartbeat"}, {"payload", json::object()}, {"ref", "2"}});
  auto answer = bystander.next(5s);
  ASSERT_TRUE(answer) << "the other socket is still served";
  EXPECT_EQ((*answer)["payload"]["status"], "ok");

  // The push relay is a separate endpoint, so its limit is tried separately. The oversized token
  // sits in an otherwise ordinary join message.
  testing::WebSocketClient device(backend().port(), push);
  sendOversized(device, {{"type", "join"}, {"token", padding}});
  EXPECT_TRUE(device.closed(5s)) << "a push relay message of 100 KiB";
}

// ---- Connections -----------------------------------------------------------

// True when the gateway closed the connection at once: it was over a limit.
bool refused(RawConnection& connection) { return connection.untilClosed(300ms).has_value(); }

// How many of the connections the gateway kept open, counted after a moment and then again
// until `settled` holds of the count (5 s at most): on a busy machine the gateway can take
// longer than a moment to close all that it refuses.
size_t acceptedOf(const std::vector<std::unique_ptr<RawConnection>>& connections,
                  const std::function<bool(size_t)>& settled) {
  // The first wait matters most when `settled` holds of every count: the function then returns
  // after a single pass, and without the pause that pass could count connections the gateway was
  // about to close.
  std::this_thread::sleep_for(300ms);
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while (true) {
    size_t accepted = 0;
    // A zero wait only polls: an empty result means the connection is still open and counts as
    // one. Every pass counts all of them afresh, so late closings lower the number.
    for (const auto& connection : connections) accepted += connection->untilClosed(0ms) ? 0 : 1;
    // On the deadline the last count is returned even though it has not settled, so that the
    // caller's own expectation fails and shows the number.
    if (settled(accepted) || std::chrono::steady_clock::now() >= deadline) return accepted;
    std::this_thread::sleep_for(100ms);
  }
}

TEST(Overload, ConnectionsAreCappedPerAddressAndInAll) {
  // The caps are small enough to fill by hand: four places for one address and six in all, so 4 +
  // 2 connections reach the total while the second address is still below its own cap.
  Backend capped({"--max-connections", "6", "--max-connections-per-address", "4"});
  std::vector<std::unique_ptr<RawConnection>> first;
  for (int index = 0; index < 4; ++index) {
    first.push_back(std::make_unique<RawConnection>(capped.port(), "127.0.0.2"));
    // Each check waits 300 ms for a closing, which also spaces the connections out in time. The
    // first is therefore clearly the one idle longest, which the eviction below depends on.
    EXPECT_FALSE(refused(*first.back())) << "connection " << index << " from one address";
  }
  RawConnection fifth(capped.port(), "127.0.0.2");
  EXPECT_TRUE(refused(fifth)) << "a fifth from the same address";

  std::vector<std::unique_ptr<RawConnection>> second;
  for (int index = 0; index < 2; ++index) {
    second.push_back(std::make_unique<RawConnection>(capped.port(), "127.0.0.3"));
    EXPECT_FALSE(refused(*second.back())) << "another address, connection " << index;
  }
  // At the cap in all, a connection of another address takes the place of an idle one:
  // the one idle longest of the address that holds the most.
  RawConnection seventh(capped.port(), "127.0.0.4");
  EXPECT_FALSE(refused(seventh)) << "a seventh connection in all, from a third address";
  EXPECT_TRUE(refused(*first.front())) << "the first idle connection of the busiest address made room";
  for (size_t index = 1; index < first.size(); ++index)
    EXPECT_FALSE(refused(*first[index])) << "connection " << index << " of the busiest address stays";
  for (const auto& connection : second) EXPECT_FALSE(refused(*connection)) << "the other address keeps its own";
  first.erase(first.begin());

  first.pop_back();
  std::optional<testing::HttpReply> answered;
  for (auto deadline = std::chrono::steady_clock::now() + 5s;
       !answered && std::chrono::steady_clock::now() < deadline;) {
    // The gateway learns of the closed connection a little later than the test does, so an attempt
    // may still fail and throw; it is repeated every 50 ms for up to 5 s.
    try {
      answered = testing::HttpClient(capped.port(), "127.0.0.4")
                     .send("GET", "/rest/v1/universities?select=slug", Backend::anonymous());
    } catch (const std::exception&) {
      std::this_thread::sleep_for(50ms);
    }
  }
  ASSERT_TRUE(answered) << "a freed place is taken again";
  EXPECT_EQ(answered->status, 200u);
}

TEST(Overload, IdleConnectionsFillingTheCapMakeRoomForEveryOtherAddress) {
  Backend capped({"--max-connections", "40", "--max-connections-per-address", "10"});
  std::vector<std::unique_ptr<RawConnection>> idle;
  // Four addresses with ten connections each give exactly 40, so the total cap and each address's
  // own cap are full at the same time.
  for (int address = 2; address < 6; ++address)
    for (int index = 0; index < 10; ++index)
      idle.push_back(std::make_unique<RawConnection>(capped.port(), "127.0.0." + std::to_string(address)));
  // An assertion, not an expectation: if some of the 40 had been closed, free places would serve
  // the requests below and the test would prove nothing about making room.
  ASSERT_EQ(acceptedOf(idle, [](size_t open) { return open == 40; }), 40u) << "the cap is full of idle connections";
  int served = 0;
  for (int address = 10; address < 20; ++address) {
    try {
      // The client is a temporary, so its connection ends with the statement. Each of the ten
      // addresses opens its own connection while the idle ones stay in place. A refusal shows up
      // as an exception and simply is not counted.
      auto reply = testing::HttpClient(capped.port(), "127.0.0." + std::to_string(address))
                       .send("GET", "/rest/v1/universities?select=slug", Backend::anonymous());
      served += reply.status == 200u ? 1 : 0;
    } catch (const std::exception&) {
    }
  }
  RecordProperty("other_addresses_served_of_10", served);
  EXPECT_EQ(served, 10) << "addresses beside the idle ones were refused";
}

// Sends one byte every quarter second until the gateway closes the connection; how long that took.
std::chrono::milliseconds trickleUntilClosed(RawConnection& connection, const std::string& bytes) {
  auto start = std::chrono::steady_clock::now();
  for (size_t index = 0; index < bytes.size(); ++index) {
    // The result of the send is not looked at; the closing is noticed by the wait below, which
    // also sets the pace of four bytes a second. 200 bytes would take 50 s, far beyond the
    // deadlines under test, so running out of bytes cannot pass for a timely closing.
    connection.send(bytes.substr(index, 1));
    if (connection.untilClosed(250ms)) break;
  }
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
}

TEST(Overload, ARequestMustArriveWholeWithinItsDeadlineHoweverItTrickles) {
  Backend strict({"--header-timeout", "2", "--request-timeout", "4"});
  const std::string headers = testing::postHead("/rest/v1/rpc/set_locker_code", Backend::anonymous(), 200);
  // Both trickles run on threads of their own, so their waits overlap. This one sends even the
  // head byte by byte and should be cut off after about 2 s, some eight bytes in.
  auto trickledHeaders = std::async(std::launch::async, [&] {
    RawConnection connection(strict.port(), "127.0.0.1");
    return trickleUntilClosed(connection, headers + std::string(200, ' '));
  });
  auto trickledBody = std::async(std::launch::async, [&] {
    RawConnection connection(strict.port(), "127.0.0.1");
    // The head arrives at once, which meets the header deadline, and only the 200 announced bytes
    // trickle. What closes this connection must therefore be the deadline for the whole request.
    connection.send(headers);
    return trickleUntilClosed(connection, std::string(200, ' '));
  });
  // The bound is also the whole request's deadline. If only that one worked, the closing would
  // come after 4 s and this would fail, so the two time-outs are told apart.
  EXPECT_LT(trickledHeaders.get(), 4s) << "headers are due within 2 s";
  EXPECT_LT(trickledBody.get(), 7s) << "the whole request is due within 4 s";
}

// Seconds of processor time the process has used.
double processorSeconds(int processId) {
  std::ifstream input("/proc/" + std::to_string(processId) + "/stat");
  std::string text((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
  // The second field of the stat line is the program's name in parentheses and may itself hold
  // spaces or parentheses, so reading starts after the last ')'. In "12 (a b) S 1" the first field
  // read is S, the third of the line.
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  double ticks = 0;
  // Counting from 3 keeps the numbering of the proc manual, where fields 14 and 15 are the user
  // and system time in clock ticks. With 100 ticks a second, 20 and 10 ticks make 0.3 s.
  for (int index = 3; index <= 15 && fields >> field; ++index)
    if (index == 14 || index == 15) ticks += std::stod(field);
  return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

TEST(Overload, ConnectionsStayWithinTheDescriptorsSoTheDatabaseAndTheLoopKeepWorking) {
  struct Case {
    const char* what;
    testing::DescriptorLimit limit;
    bool allAccepted;
  };
  for (const Case& test : {Case{"a hard limit of 128", {128, 128}, false},
                           Case{"a soft limit of 128 below a hard one of 4096", {128, 4096}, true}}) {
    // The cap per address is put out of reach because all 150 connections come from one address.
    // Otherwise that cap, and not the descriptors, could be what refuses them.
    Backend limited({"--max-connections-per-address", "100000", "--auth-requests-per-minute", "100000"}, "",
                    test.limit);
    std::vector<std::unique_ptr<RawConnection>> held;
    for (int index = 0; index < 150; ++index)
      held.push_back(std::make_unique<RawConnection>(limited.port(), "127.0.0.2"));
    // 128 - 16 = 112, and the count must be below it: at most 111 client connections, which leaves
    // at least 17 of the 128 descriptors for everything else.
    const size_t roomLeft = 128u - 16u;
    // Where all should be accepted, the first count settles it. Under the hard limit the count is
    // repeated until it drops below 112, as the gateway may still be closing the surplus.
    size_t accepted = acceptedOf(held, [&](size_t open) { return test.allAccepted || open < roomLeft; });
    if (test.allAccepted) EXPECT_EQ(accepted, held.size()) << test.what << ": the soft limit was raised";
    else EXPECT_LT(accepted, roomLeft) << test.what << ": room is left for the database and files";

    // Processor time is compared across one second of sleep with the connections still held. A
    // loop that kept retrying an accept it has no descriptor for would use up nearly the whole
    // second, not less than 0.3 s of it.
    double before = processorSeconds(limited.processId());
    std::this_thread::sleep_for(1s);
    EXPECT_LT(processorSeconds(limited.processId()) - before, 0.3) << test.what << ": the loop does not spin";

    // Twenty connections are let go before the sign-in. In the raised case 130 stay held, more
    // than the soft limit of 128, so the sign-in and the read also show that the database is
    // reachable beyond it.
    held.erase(held.begin(), held.begin() + 20);
    std::this_thread::sleep_for(200ms);
    auto user = limited.signIn(std::string("descriptors.") + (test.allAccepted ? "raised" : "hard") + "@example.com");
    auto profile = limited.client().send("GET", "/rest/v1/profiles?select=id", Backend::as(user));
    EXPECT_EQ(profile.status, 200u) << test.what << ": " << profile.body;
  }
}

// ---- The database ----------------------------------------------------------

const std::string lingerFunction = R"(
do $$
begin
  create function public.linger(p_seconds float8) returns integer language sql volatile
    as 'select 1 from pg_sleep(p_seconds)';
  grant execute on function public.linger(float8) to authenticated;
  execute format('alter role authenticated in database %I set statement_timeout = %L', current_database(), '4s');
end
$$
)";

TEST(Overload, ClientStatementsTimeOutAndAFullPoolAnswers503) {
  // Two connections make the pool easy to fill, and a caller waits 1 s for one. The script adds a
  // function that sleeps on demand and sets the signed-in role's statement time-out to 4 s for
  // this database.
  Backend narrow(
      {"--database-connections", "2", "--database-wait-timeout", "1", "--auth-requests-per-minute", "100000"},
      lingerFunction);
  // The signed-out role's time-out is read from the catalogue instead of being waited for. The
  // script above changes only the role `authenticated`, so this value comes from the service's own
  // set-up.
  auto anonTimeout = narrow.sql(
      "select s.setconfig::text from pg_db_role_setting s join pg_database d on "
      "d.oid = s.setdatabase where d.datname = current_database() and s.setrole = "
      "'anon'::regrole");
  ASSERT_EQ(anonTimeout.size(), 1u);
  EXPECT_EQ(anonTimeout[0][0], "{statement_timeout=3s}");

  auto user = narrow.signIn("pool@example.com");
  auto linger = [&](double seconds) {
    // A new client for every call, so calls made from several threads do not share a connection.
    return narrow.client().send("POST", "/rest/v1/rpc/linger", Backend::as(user), json{{"p_seconds", seconds}}.dump());
  };
  auto start = std::chrono::steady_clock::now();
  // Asks for 30 s against a time-out of 4 s. The bound of 20 s leaves a slow machine ample time
  // and still excludes a full sleep; 57014 is PostgreSQL's code for a cancelled query.
  auto cancelled = linger(30);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 20s) << "the role's statement time-out applies";
  EXPECT_EQ(cancelled.json().value("code", ""), "57014") << cancelled.body;

  // Two sleeps of 3 s occupy both connections and stay below the 4 s time-out, so they end
  // normally. The read starts after 0.5 s and gives up at about 1.5 s, well before either
  // connection is free.
  auto first = std::async(std::launch::async, [&] { return linger(3); });
  auto second = std::async(std::launch::async, [&] { return linger(3); });
  std::this_thread::sleep_for(500ms);
  auto waiting = narrow.client().send("GET", "/rest/v1/profiles?select=id", Backend::as(user));
  EXPECT_EQ(waiting.status, 503u) << waiting.body;
  EXPECT_EQ(waiting.json().value("code", ""), "PGRST003");
  EXPECT_NE(waiting.json().value("message", "").find("busy"), std::string::npos) << waiting.body;
  // Waiting for both results also empties the pool again, which the last read needs. They must
  // succeed: a refused third caller may not disturb those already running.
  EXPECT_EQ(first.get().status, 200u);
  EXPECT_EQ(second.get().status, 200u);
  EXPECT_EQ(narrow.client().send("GET", "/rest/v1/profiles?select=id", Backend::as(user)).status, 200u)
      << "served again once connections are free";
}

TEST(Overload, OneAccountsSlowCallsLeaveTheRestOfThePoolToOthers) {
  // Four connections with a share of two per account. Six calls of 3 s then run in three pairs,
  // about 9 s in all, which fits in the wait of 20 s, so every one of them can still succeed.
  Backend shared({"--database-connections", "4", "--database-connections-per-account", "2", "--database-wait-timeout",
                  "20", "--auth-requests-per-minute", "100000"},
                 lingerFunction);
  auto greedy = shared.signIn("greedy@example.com");
  auto other = shared.signIn("patient@example.com");
  std::vector<std::future<testing::HttpReply>> slow;
  for (int call = 0; call < 6; ++call)
    slow.push_back(std::async(std::launch::async, [&] {
      return shared.client().send("POST", "/rest/v1/rpc/linger", Backend::as(greedy), json{{"p_seconds", 3}}.dump());
    }));
  // Until the greedy account's first calls hold their connections.
  auto sleeping = [&] {
    // The counting query contains the word linger itself and is active while it runs, so its own
    // backend is left out. The database name keeps out other services on the same server.
    return std::stoi(
        *shared.sql("select count(*) from pg_stat_activity where query like '%linger%' and state = 'active' "
                    "and datname = current_database() and pid <> pg_backend_pid()")[0][0]);
  };
  for (auto deadline = std::chrono::steady_clock::now() + 10s;
       sleeping() < 2 && std::chrono::steady_clock::now() < deadline;)
    std::this_thread::sleep_for(20ms);
  // Without two calls really running, the other account's read would meet an idle pool and its
  // speed would mean nothing.
  ASSERT_GE(sleeping(), 2);
  const auto held = std::chrono::steady_clock::now();
  const auto start = std::chrono::steady_clock::now();
  auto read = shared.client().send("GET", "/rest/v1/profiles?select=id", Backend::as(other));
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(read.status, 200u) << read.body;
  RecordProperty("other_account_wait_ms",
                 static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(waited).count()));
  // Half the length of one slow call. Had the greedy account taken all four connections, the read
  // would have waited for a sleep to end, up to 3 s.
  EXPECT_LT(waited, 1500ms) << "another account waited for the greedy one's calls";
  // Counted while the first two calls still run: as one of them ends and a waiting one starts,
  // the database may list both for a moment.
  const int active = sleeping();
  // The count is compared only if it was taken within 2.5 s of seeing both calls at work. On a
  // slow machine the check is skipped so that it does not fail over a change of calls.
  if (std::chrono::steady_clock::now() - held < 2500ms) {
    EXPECT_LE(active, 2) << "the greedy account holds no more than its share";
  }
  for (auto& call : slow) EXPECT_EQ(call.get().status, 200u) << "the calls over the share wait their turn";
}

void insertEvents(const Backend& service, const std::string& userId, int count, int spanDays) {
  // Written straight into the database in one statement, as thousands of requests would be slow.
  // The dates run through 1 to 28 March again and again: n = 28 falls on 1 March, as does n = 56.
  service.sql(
      "insert into public.calendar_events (id, user_id, date, title, start_time, end_time, span_days) "
      "select gen_random_uuid(), $1::uuid, date '2026-03-01' + (n % 28), 'Event ' || n, '10:00', '11:00', $3::int "
      "from generate_series(1, $2::int) n",
      {userId, std::to_string(count), std::to_string(spanDays)});
}

TEST(Overload, AFriendsPlanHoldsAtMostItsCapPerList) {
  SocialUser ann = testing::socialUser(backend(), "ann");
  SocialUser heavy = testing::socialUser(backend(), "heavy");
  testing::befriend(backend(), ann, heavy);
  // 3000 events and 1500 ranges both exceed the cap of 1000, so each list has to be cut on its
  // own. The span of 30 days makes one event count on many days.
  insertEvents(backend(), heavy.id, 3000, 30);
  backend().sql(
      "insert into public.day_off_ranges (id, user_id, start_date, end_date) "
      "select gen_random_uuid(), $1::uuid, date '2026-03-01' + (n % 28), date '2026-03-02' + (n % 28) "
      "from generate_series(1, 1500) n",
      {heavy.id});
  json plans = testing::rpc(backend(), ann, "friends_plan", {{"p_from", "2026-03-01"}, {"p_to", "2026-03-31"}});
  ASSERT_EQ(plans.size(), 1u);
  const json& plan = plans[0];
  EXPECT_EQ(plan["events"].size(), 1000u);
  EXPECT_EQ(plan["ranges"].size(), 1000u);
  // About 107 events start on each day and last the month: the first four days hold 1070 event days.
  EXPECT_EQ(plan["events"].front()["date"], "2026-03-01") << "the earliest days are kept";
  // The first three days hold 107, 215 and 323 event days, 645 together, and the fourth adds 431.
  // The 1000th therefore falls on 4 March.
  EXPECT_EQ(plan["events"].back()["date"], "2026-03-04");
}

// ---- Realtime ----------------------------------------------------------------

json classRows(int first, int count, const std::string& notes) {
  json rows = json::array();
  for (int index = first; index < first + count; ++index) {
    char id[37];
    // The id is built from the row's number, so batches that start where the last one ended never
    // collide. 24 fixed characters and 12 digits make 36, and the end mark fills the buffer of 37.
    std::snprintf(id, sizeof id, "00000000-0000-4000-8000-%012d", index);
    rows.push_back({{"id", id},
                    {"subject", "Row " + std::to_string(index)},
                    {"day", 1},
                    {"start_time", "09:00"},
                    {"end_time", "10:00"},
                    {"notes", notes}});
  }
  return rows;
}

// Kilobytes of memory the process holds now.
long residentKilobytes(int processId) {
  std::ifstream input("/proc/" + std::to_string(processId) + "/status");
  for (std::string line; std::getline(input, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

TEST(Overload, ARealtimeSubscriberThatNeverReadsIsCutOffAndTheOthersKeepTheirChanges) {
  // The send queue may hold 256 KiB. A batch of 20 rows below amounts to about 3 MB for 100
  // channels, so few batches are needed even though the system's own socket buffers take up some
  // of it.
  Backend limited({"--auth-requests-per-minute", "100000", "--websocket-send-queue-limit", "262144"});
  auto attacker = limited.signIn("never.reads@example.com");
  auto watcher = limited.signIn("reads.along@example.com");
  const std::string target = "/realtime/v1/websocket?apikey=" + Backend::publishableKey() + "&vsn=1.0.0";

  // A raw connection is used because it sends frames without ever reading an answer, so what the
  // gateway writes to it has nowhere to go.
  RawConnection silent(limited.port(), "127.0.0.2");
  ASSERT_TRUE(silent.send(testing::webSocketUpgrade(target)));
  auto joinOf = [](const std::string& topic, const std::string& token) {
    return json{{"topic", topic},
                {"event", "phx_join"},
                {"payload",
                 {{"config", {{"postgres_changes", {{{"event", "*"}, {"schema", "public"}, {"table", "classes"}}}}}},
                  {"access_token", token}}},
                {"ref", topic},
                {"join_ref", topic}};
  };
  // The replies to its joins pile up too: on a loaded machine the gateway may cut it off before it has joined them all.
  bool cutOff = false;
  for (int channel = 0; channel < 100 && !cutOff; ++channel)
    cutOff = !silent.send(
        testing::clientTextFrame(joinOf("realtime:c" + std::to_string(channel), attacker.accessToken).dump()));

  // Joins before any row is written and waits for the reply, so the change it is owed at the end
  // cannot be missed because its subscription came too late.
  testing::WebSocketClient reader(limited.port(), target);
  reader.send(joinOf("realtime:mine", watcher.accessToken));
  auto joined = reader.next();
  ASSERT_TRUE(joined && (*joined)["payload"]["status"] == "ok") << (joined ? joined->dump() : "no reply");

  // Each row goes to the 100 channels the silent socket never reads: about 150 kB a row.
  const long before = residentKilobytes(limited.processId());
  auto http = limited.client();
  const std::string notes(1000, 'n');
  int written = 0;
  const std::string heartbeat =
      testing::clientTextFrame(R"({"topic":"phoenix","event":"heartbeat","payload":{},"ref":"h"})");
  // Stops after 2000 rows at the latest. Without a cut-off some 300 MB would be waiting for the
  // silent socket by then, which the bound of 100 MiB on the growth would reveal.
  while (!cutOff && written < 2000) {
    ASSERT_EQ(http.send("POST", "/rest/v1/classes", Backend::as(attacker), classRows(written, 20, notes).dump()).status,
              201u);
    written += 20;
    // A socket the gateway closed refuses bytes from the second send after its end.
    cutOff = !silent.send(heartbeat);
  }
  const long grown = residentKilobytes(limited.processId()) - before;
  RecordProperty("rows_until_cut_off", written);
  RecordProperty("gateway_growth_kb", static_cast<int>(grown));
  EXPECT_TRUE(cutOff) << "the silent socket was still open after " << written << " rows";
  EXPECT_LT(grown, 100 * 1024) << "after " << written << " rows";

  // The id starts with a 1 and so differs from all that classRows makes. The row belongs to the
  // watcher, whose channel should report it.
  const json mine = {{"id", "10000000-0000-4000-8000-000000000001"},
                     {"subject", "Mine"},
                     {"day", 2},
                     {"start_time", "09:00"},
                     {"end_time", "10:00"}};
  ASSERT_EQ(http.send("POST", "/rest/v1/classes", Backend::as(watcher), mine.dump()).status, 201u);
  std::optional<json> change;
  // Passes over replies and other messages and stops at the first change, or when next() gives
  // nothing. Had a row of the silent account reached this reader, its subject "Row ..." would fail
  // the last check.
  while ((change = reader.next()) && (*change)["event"] != "postgres_changes") {
  }
  ASSERT_TRUE(change) << "the reading subscriber got no change";
  EXPECT_EQ((*change)["payload"]["data"]["record"]["subject"], "Mine");
}

TEST(Overload, AReadLargerThanTheReplyLimitIsRefusedInTheDatabase) {
  Backend small({"--reply-limit", "20000", "--auth-requests-per-minute", "100000"});
  auto user = small.signIn("replies@example.com");
  // Two ids of 36 characters in each of 400 rows already make 28800 bytes, so the full read is
  // sure to exceed the limit of 20000. 54000 is PostgreSQL's code for an exceeded program limit.
  insertEvents(small, user.userId, 400, 0);
  auto http = small.client();
  auto whole = http.send("GET", "/rest/v1/calendar_events?select=*", Backend::as(user));
  EXPECT_EQ(whole.status, 500u) << whole.body.substr(0, 200);
  EXPECT_EQ(whole.json().value("code", ""), "54000");
  // The same table read in a small page: 20 rows of id and title stay below 2000 bytes, so it is
  // the size of the reply that is refused and not the table.
  auto page = http.send("GET", "/rest/v1/calendar_events?select=id,title&limit=20", Backend::as(user));
  EXPECT_EQ(page.status, 200u);
  EXPECT_EQ(page.json().size(), 20u);
}

// ---- Pushes ----------------------------------------------------------------

Backend& pushBackend() {
  // Built on first use and shared by the PushLimits tests, which use different account names for
  // that reason. The sweep runs every second so that the last test need not wait long.
  static Backend service({"--push-sweep-interval", "1", "--auth-requests-per-minute", "100000"});
  return service;
}

TEST(PushLimits, AnAccountKeepsOnlyItsTenLatestDevices) {
  SocialUser owner = testing::socialUser(pushBackend(), "owner");
  std::vector<std::string> tokens;
  for (int index = 0; index < 12; ++index) {
    tokens.push_back(testing::newDeviceToken());
    testing::rpc(pushBackend(), owner, "register_device", {{"p_token", tokens.back()}, {"p_environment", "sandbox"}});
  }
  auto kept = pushBackend().sql("select token from public.devices where user_id = $1::uuid order by token", {owner.id});
  // Twelve registrations for ten places push out the first two, so tokens 2 to 11 should remain.
  // They are sorted because the query returns them in order of token and not of registration.
  std::vector<std::string> latest(tokens.begin() + 2, tokens.end());
  std::sort(latest.begin(), latest.end());
  ASSERT_EQ(kept.size(), latest.size());
  for (size_t index = 0; index < kept.size(); ++index) EXPECT_EQ(*kept[index][0], latest[index]);

  // Token 2 is now the oldest one kept. If registering it again counted as a new device, another
  // would have to go or the count would pass ten.
  testing::rpc(pushBackend(), owner, "register_device", {{"p_token", tokens[2]}, {"p_environment", "sandbox"}});
  EXPECT_EQ(*pushBackend().sql("select count(*) from public.devices where user_id = $1::uuid", {owner.id})[0][0], "10")
      << "registering a kept device again lets none go";
}

TEST(PushLimits, AnOrganizerProposesAtMostTenMeetupsAnHour) {
  SocialUser organizer = testing::socialUser(pushBackend(), "organizer");
  SocialUser friendOf = testing::socialUser(pushBackend(), "invitee");
  testing::befriend(pushBackend(), organizer, friendOf);
  for (int index = 0; index < 10; ++index)
    EXPECT_FALSE(testing::proposeMeetup(pushBackend(), organizer, {&friendOf}).empty());
  // A start one day ahead is valid, so the eleventh proposal can be turned down only for its
  // number. It is sent by a direct call because the status in the reply is what matters.
  auto startsAt = *pushBackend().sql(
      "select to_char((now() + interval '1 day') at time zone 'UTC', 'YYYY-MM-DD\"T\"HH24:MI:SS\"Z\"')")[0][0];
  json refused = testing::rpc(
      pushBackend(), organizer, "send_meetup",
      {{"p_friend_ids", {friendOf.id}}, {"p_place", "Library"}, {"p_starts_at", startsAt}, {"p_note", ""}});
  EXPECT_EQ(refused.value("status", ""), "rate_limited");
  // The refusal must also stay without effect: the friend has one notification for each of the ten
  // accepted proposals and none for the eleventh.
  EXPECT_EQ(
      *pushBackend().sql("select count(*) from public.notifications where user_id = $1::uuid", {friendOf.id})[0][0],
      "10");
}

TEST(PushLimits, ExpiredPushesAreSweptEvenWhenTheirDeviceNeverJoins) {
  SocialUser organizer = testing::socialUser(pushBackend(), "sweeper");
  SocialUser away = testing::socialUser(pushBackend(), "away");
  testing::befriend(pushBackend(), organizer, away);
  std::string token = testing::newDeviceToken();
  // The device is registered before the proposals, so that each of them queues a push for its
  // token. No socket ever joins with this token, which leaves the sweep as the one thing that can
  // remove them.
  testing::rpc(pushBackend(), away, "register_device", {{"p_token", token}, {"p_environment", "sandbox"}});
  testing::proposeMeetup(pushBackend(), organizer, {&away});
  testing::proposeMeetup(pushBackend(), organizer, {&away});
  auto queued = [&] {
    return *pushBackend().sql("select count(*) from public.push_outbox where token = $1", {token})[0][0];
  };
  ASSERT_EQ(queued(), "2");
  // Only the push with the lowest id is aged by two days. The other stays fresh, so a sweep that
  // cleared the whole queue would leave 0 and fail as surely as one that did nothing and left 2.
  pushBackend().sql(
      "update public.push_outbox set queued_at = now() - interval '2 days' where id = "
      "(select min(id) from public.push_outbox where token = $1)",
      {token});
  for (auto deadline = std::chrono::steady_clock::now() + 10s;
       queued() != "1" && std::chrono::steady_clock::now() < deadline;)
    std::this_thread::sleep_for(100ms);
  EXPECT_EQ(queued(), "1") << "the expired push is gone, the fresh one waits";
}

}  // namespace
}  // namespace quorvel::server
