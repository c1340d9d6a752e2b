// Realtime frames the real service would never send, and a connection that drops, from
// a loopback WebSocket server: unreadable frames are skipped, a join reply that does not
// answer the join refuses it, and a lost connection fails the subscription.
#include <gtest/gtest.h>

#include "backend/backend_client.h"
#include "backend/realtime_client.h"
#include "backend/realtime_message.h"
#include "backend/table_watch.h"
#include "backend/testing/backend_test_environment.h"
#include "platform/foundation/json.h"
#include "platform/http/testing/loopback_server.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/testing/run_task.h"

#include <atomic>
#include <future>
#include <map>
#include <mutex>

namespace quorvel {
namespace {

using WireJson = nlohmann::json;

const PostgresChangeFilter friendships{"*", "public", "friendships", ""};

struct RealtimeFaults : BackendTest {
  // A stored session far from expiry, so no refresh is attempted.
  std::unique_ptr<BackendClient> signedIn(const LoopbackServer& server) {
    // Stored before the client is made; its token "access" is the one the first test expects to
    // find in the join.
    keychain::save(sessionItem,
                   encodeAuthSession({"access", "refresh", 4e9, {"5f0c6f1e-2b1a-4c3d-9e8f-0a1b2c3d4e5f", {}}}));
    return std::make_unique<BackendClient>(configurationFor(server.url(""), "key"));
  }
};

// Accepts the WebSocket, reads the join and answers with `frames`, in which "$topic" and
// "$ref" stand for the join's topic and reference; then waits for the client to go.
LoopbackServer::Handler answeringTheJoinWith(std::vector<std::string> frames, WireJson& join, std::string& target) {
  // The handler runs on a server thread with its own copy of `frames`, but writes `join` and
  // `target` through references, so the caller has to declare both before the server.
  return [frames, &join, &target](LoopbackConnection& connection) {
    target = connection.acceptWebSocket().target;
    const std::optional<std::string> text = connection.readText();
    if (!text) return;
    join = WireJson::parse(*text);
    for (std::string frame : frames) {
      // Each mark is replaced wherever it stands: with the reference "1", both `ref` and
      // `join_ref` of a reply become "1". The search starts over after each replacement and ends
      // because the values do not contain the marks.
      for (const auto& [mark, value] : {std::pair<std::string, std::string>{"$topic", join["topic"]},
                                        std::pair<std::string, std::string>{"$ref", join["ref"]}})
        for (std::size_t at; (at = frame.find(mark)) != std::string::npos;) frame.replace(at, mark.size(), value);
      connection.sendText(frame);
    }
    while (connection.readText()) {
    }
  };
}

// These go out before the real join reply, so a client that took one for its answer would fail the
// subscription. The last is well formed, but its `join_ref` is not the join's: `dispatch` passes
// over it, although its `ref` matches and its status is an error.
const std::vector<std::string> unreadableFrames = {
    "",
    "[]",
    "{\"topic\":",
    R"({"topic":1,"event":"phx_reply","payload":{},"ref":"$ref"})",
    R"({"topic":"$topic","event":"phx_reply","payload":[],"ref":"$ref","join_ref":"$ref"})",
    R"({"topic":"$topic","event":"phx_reply","payload":{"status":"ok"},"ref":7,"join_ref":"$ref"})",
    R"({"topic":"$topic","event":"phx_reply","payload":{"status":"error"},"ref":"$ref","join_ref":"stale"})",
};

// Accepts the join with one subscription of id 41, the id that later changes carry to reach the
// listener. The reply repeats what was subscribed, so passing another table than the one asked for
// makes a reply that does not fit.
std::string joinReply(const std::string& table) {
  return R"({"topic":"$topic","event":"phx_reply","ref":"$ref","join_ref":"$ref","payload":{"status":"ok",)"
         R"("response":{"postgres_changes":[{"id":41,"event":"*","schema":"public","table":")" +
         table + R"(","filter":""}]}}})";
}

std::string change(const std::string& ids, const std::string& data) {
  return R"({"topic":"$topic","event":"postgres_changes","ref":null,"join_ref":"$ref","payload":{"ids":)" + ids +
         R"(,"data":)" + data + "}}";
}

TEST_F(RealtimeFaults, UnreadableFramesAreSkippedAndOnlyGoodChangesArrive) {
  std::vector<std::string> frames = unreadableFrames;
  frames.push_back(joinReply("friendships"));
  // In turn: a change without a type, one whose id is a string, one whose record is an array, and
  // a sound one for id 99, which no listener has. Only the fifth fits, so it must be the first to
  // arrive.
  frames.push_back(change("[41]", R"({"schema":"public","table":"friendships"})"));
  frames.push_back(change("[\"41\"]", R"({"schema":"public","table":"friendships","type":"INSERT"})"));
  frames.push_back(change("[41]", R"({"schema":"public","table":"friendships","type":"INSERT","record":[1]})"));
  frames.push_back(change("[99]", R"({"schema":"public","table":"friendships","type":"DELETE"})"));
  frames.push_back(change("[41]", R"({"schema":"public","table":"friendships","type":"UPDATE","record":{"id":"a"}})"));
  WireJson join;
  std::string target;
  // Declared after `join` and `target`, which its handler writes, and before the client, so that
  // at the end of the test the client goes first and the handler's read loop can end.
  LoopbackServer server(answeringTheJoinWith(frames, join, target));
  auto client = signedIn(server);
  std::optional<RealtimeChannel> channel = client->realtime().channel("friends-1");
  const AsyncStream<PostgresChange> changes = channel->onPostgresChange(friendships);
  runTask(channel->subscribe());
  const std::optional<PostgresChange> received = runTask(changes.next());
  ASSERT_TRUE(received);
  EXPECT_EQ(received->type, "UPDATE") << "the first readable change for this listener";
  EXPECT_EQ(received->record, nlohmann::ordered_json({{"id", "a"}}));

  // The handler wrote `target` and `join` before it sent its first frame, and a change has arrived
  // since, so these reads come after the writes.
  EXPECT_EQ(target, "/realtime/v1/websocket?apikey=key&vsn=1.0.0");
  EXPECT_EQ(join["event"], "phx_join");
  EXPECT_EQ(join["topic"], "realtime:friends-1");
  EXPECT_EQ(join["join_ref"], join["ref"]);
  EXPECT_EQ(join["payload"]["access_token"], "access");
  EXPECT_EQ(join["payload"]["config"]["postgres_changes"],
            WireJson::parse(R"([{"event":"*","schema":"public","table":"friendships"}])"));
  channel.reset();
  EXPECT_EQ(runTask(changes.next()), std::nullopt);
}

TEST_F(RealtimeFaults, JoinAnswersThatDoNotFitTheJoinRefuseIt) {
  // The first two replies say "ok" and fail when their subscriptions are compared with the one
  // asked for. The last two are refused for their status: one brings a reason of its own, the
  // other only the status, which ends up in the parentheses.
  const struct {
    std::string reply;
    std::string reason;
  } cases[] = {
      {joinReply("notifications"), "the join reply subscribed other changes than the ones asked for"},
      {R"({"topic":"$topic","event":"phx_reply","ref":"$ref","join_ref":"$ref","payload":{"status":"ok","response":{}}})",
       "the join reply does not answer the changes asked for"},
      {R"({"topic":"$topic","event":"phx_reply","ref":"$ref","join_ref":"$ref","payload":{"status":"error","response":{"reason":"Unauthorized: no"}}})",
       "Unauthorized: no"},
      {R"({"topic":"$topic","event":"phx_reply","ref":"$ref","join_ref":"$ref","payload":{"status":"timeout"}})",
       "the service refused to join (timeout)"},
  };
  // Each case has its own server and client, since a refused channel goes on retrying in the
  // background for as long as it exists.
  for (const auto& refusal : cases) {
    WireJson join;
    std::string target;
    LoopbackServer server(answeringTheJoinWith({refusal.reply}, join, target));
    auto client = signedIn(server);
    RealtimeChannel channel = client->realtime().channel("friends-2");
    channel.onPostgresChange(friendships);
    try {
      runTask(channel.subscribe());
      ADD_FAILURE() << "joined despite " << refusal.reply;
    } catch (const RealtimeError& error) {
      EXPECT_EQ(error.reason, refusal.reason);
    }
  }
}

TEST_F(RealtimeFaults, AConnectionLostBeforeTheAnswerFailsTheSubscription) {
  LoopbackServer server([](LoopbackConnection& connection) {
    connection.acceptWebSocket();
    // Reading the join first makes sure that only the answer is missing, not the connection. The
    // loss reaches the subscriber through `shutDown` as a `TransportError`, not as a refusal.
    if (connection.readText()) connection.reset();
  });
  auto client = signedIn(server);
  RealtimeChannel channel = client->realtime().channel("friends-3");
  channel.onPostgresChange(friendships);
  EXPECT_THROW(runTask(channel.subscribe()), TransportError);

  std::string stoppedURL;
  {
    // The inner scope stops the server again, which leaves an address where nothing listens, so
    // this time the connection attempt itself fails.
    LoopbackServer stopped([](LoopbackConnection&) {});
    stoppedURL = stopped.url("");
  }
  keychain::remove(sessionItem);
  BackendClient offline(configurationFor(stoppedURL, "key"));
  RealtimeChannel unreachable = offline.realtime().channel("friends-4");
  EXPECT_THROW(runTask(unreachable.subscribe()), TransportError);
}

// Frames a server thread received, by connection, for the test to look at on the main thread.
struct ReceivedFrames {
  // Guards both fields below, which server threads write while the test reads.
  std::mutex mutex;
  std::vector<std::pair<int, WireJson>> frames;
  int connections = 0;

  void add(int connection, const std::string& text) {
    const std::scoped_lock lock(mutex);
    frames.emplace_back(connection, WireJson::parse(text));
  }
  // Connections are numbered from 1, so 0 stands for all of them. The function takes the lock
  // itself: a test that already holds `mutex` has to read `frames` directly, because a thread must
  // not lock a `std::mutex` twice.
  int count(const std::string& event, int connection = 0) {
    const std::scoped_lock lock(mutex);
    return static_cast<int>(std::count_if(frames.begin(), frames.end(), [&](const auto& received) {
      return received.second["event"] == event && (connection == 0 || received.first == connection);
    }));
  }
};

std::string filledIn(std::string frame, const WireJson& join) {
  for (const auto& [mark, value] : {std::pair<std::string, std::string>{"$topic", join["topic"]},
                                    std::pair<std::string, std::string>{"$ref", join["ref"]}})
    for (std::size_t at; (at = frame.find(mark)) != std::string::npos;) frame.replace(at, mark.size(), value);
  return frame;
}

// Runs until the stream is finished and writes through a reference, so a test has to wait for its
// end before `seen` goes away.
Awaitable<void> collect(AsyncStream<PostgresChange> changes, std::vector<PostgresChange>& seen) {
  while (auto change = co_await changes.next()) seen.push_back(*change);
}

TEST_F(RealtimeFaults, ALostOrSilentConnectionIsReplacedAndTheChannelRejoined) {
  // Back-off, join time-out and heartbeats follow this clock, which moves only when the test
  // advances it; the sockets still take real time.
  ScopedManualClock clock;
  ReceivedFrames received;
  // The first connection drops after the join; the later ones deliver a change and
  // then answer no heartbeat, so the client must give them up as well.
  LoopbackServer server([&](LoopbackConnection& connection) {
    int number = 0;
    {
      const std::scoped_lock lock(received.mutex);
      number = ++received.connections;
    }
    connection.acceptWebSocket();
    const std::optional<std::string> join = connection.readText();
    if (!join) return;
    received.add(number, *join);
    const WireJson frame = WireJson::parse(*join);
    connection.sendText(filledIn(joinReply("friendships"), frame));
    // Dropped after the reply, so the first join is accepted and the next accepted one is a true
    // rejoin. No change is sent on this connection, so one that arrives proves that the rejoined
    // channel works.
    if (number == 1) return connection.reset();
    connection.sendText(
        filledIn(change("[41]", R"({"schema":"public","table":"friendships","type":"INSERT"})"), frame));
    while (auto text = connection.readText()) received.add(number, *text);
  });
  auto client = signedIn(server);
  std::optional<RealtimeChannel> channel = client->realtime().channel("friends-5");
  const AsyncStream<PostgresChange> changes = channel->onPostgresChange(friendships);
  int rejoins = 0;
  channel->onRejoin([&] { ++rejoins; });
  runTask(channel->subscribe());
  EXPECT_EQ(rejoins, 0) << "the first join is no rejoin";

  // Each turn lets a second pass, for the back-off and the heartbeats.
  std::vector<PostgresChange> seen;
  const Task reading = Task::start(collect(changes, seen));
  runMainQueueUntil([&] {
    clock->advance(1);
    return !seen.empty();
  });
  EXPECT_EQ(seen.front().type, "INSERT") << "the rejoined channel delivers";
  // At least two, not exactly two: the test's clock may outrun a slow answer and time a join out,
  // which leads to another.
  EXPECT_GE(received.count("phx_join"), 2);
  // The action is posted to the main queue, so it may still be waiting there when the change is
  // seen.
  runMainQueueUntil([&] { return rejoins >= 1; });
  EXPECT_LE(rejoins, received.count("phx_join") - 1) << "only a join after the first is told";

  // The connection now open stays silent: its heartbeat goes out 25 seconds after it opened, is
  // found unanswered at 50, and the next attempt follows 1 second later.
  const int connected = server.acceptedConnections();
  runMainQueueUntil([&] {
    clock->advance(1);
    return server.acceptedConnections() > connected;
  });
  // The server reads each connection on a thread of its own, so the heartbeat sent on the
  // connection given up can be recorded after the next one was accepted.
  runMainQueueUntil([&] { return received.count("heartbeat") >= 1; });
  for (int connection = 1; connection <= connected; ++connection)
    EXPECT_LE(received.count("heartbeat", connection), 1) << "a second heartbeat on an unanswering connection";
  channel.reset();
  runMainQueueUntil([&] { return reading.isFinished(); });
}

// A watch told nothing of what changed while its connection was away would show stale
// rows until the next change: joined again, it asks for a read as a change does.
TEST_F(RealtimeFaults, AWatchReadsAfreshWhenItsChannelIsJoinedAgain) {
  ScopedManualClock clock;
  std::atomic<int> connections = 0;
  // The first connection drops once the test has seen its join answered.
  std::promise<void> drop;
  const std::shared_future<void> dropped = drop.get_future().share();
  LoopbackServer server([&connections, dropped](LoopbackConnection& connection) {
    const int number = ++connections;
    connection.acceptWebSocket();
    const std::optional<std::string> join = connection.readText();
    if (!join) return;
    connection.sendText(filledIn(joinReply("friendships"), WireJson::parse(*join)));
    if (number == 1) {
      dropped.wait();
      return connection.reset();
    }
    while (connection.readText()) {
    }
  });
  auto client = signedIn(server);
  int reads = 0;
  Task watching = Task::start(watchTables(*client, "friends-", {"friendships"}, [&] { ++reads; }));
  runMainQueueUntil([&] { return client->realtime().joinedChannelCount() == 1; });
  EXPECT_EQ(reads, 0) << "the first join is no change";
  drop.set_value();
  // Once the client has seen the drop, one second of its clock is its wait before it connects
  // again. More would run out the join's own time limit on a busy machine, where the
  // reconnection takes long in real time.
  runMainQueueUntil([&] { return client->realtime().joinedChannelCount() == 0; });
  // The connection had opened, so its loss is the first failure in a row and `backOffSeconds`
  // gives 1. `supervise` clears `joined` and goes to sleep without a wait in between, so the
  // second is already being counted when the number of joined channels is seen at 0.
  clock->advance(1);
  EXPECT_TRUE(turnMainQueueUntil([&] { return reads > 0; })) << "the rejoined watch asked for no read";
  EXPECT_GE(server.acceptedConnections(), 2);
  EXPECT_EQ(reads, 1);
  // The callback refers to `reads`, so the watch has to finish before the test returns.
  watching.cancel();
  runMainQueueUntil([&] { return watching.isFinished(); });
}

// An exception pointer can only be looked into by rethrowing it, and it must not be null for that.
bool isTimeOut(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const TransportError& transport) {
    return transport.kind == TransportErrorKind::timedOut;
  } catch (...) {
    return false;
  }
}

TEST_F(RealtimeFaults, AJoinALiveServiceNeverAnswersTimesOutAndIsTriedAgain) {
  ScopedManualClock clock;
  ReceivedFrames received;
  LoopbackServer server([&](LoopbackConnection& connection) {
    connection.acceptWebSocket();
    while (auto text = connection.readText()) received.add(1, *text);
  });
  auto client = signedIn(server);
  RealtimeChannel channel = client->realtime().channel("friends-6");
  channel.onPostgresChange(friendships);
  std::exception_ptr failure;
  bool finished = false;
  (void)Task::start(channel.subscribe(), [&](std::exception_ptr error) {
    failure = error;
    finished = true;
  });
  // The time-out is scheduled as the join is sent, so the clock may be moved only after the join
  // has been seen.
  runMainQueueUntil([&] { return received.count("phx_join") == 1; });

  clock->advance(RealtimeClient::joinTimeoutSeconds - 1);
  EXPECT_FALSE(finished) << "given up before the time-out";
  clock->advance(1);
  ASSERT_TRUE(finished) << "still waiting for an answer that never comes";
  EXPECT_TRUE(isTimeOut(failure));

  runMainQueueUntil([&] { return received.count("phx_leave") == 1; });
  // This is the back-off after a first failure. In all, 11 seconds have passed, short of the 25
  // for a heartbeat, so the frames are the join, its leave and the new join, in this order on one
  // connection.
  clock->advance(1);
  runMainQueueUntil([&] { return received.count("phx_join") == 2; });
  const std::scoped_lock lock(received.mutex);
  const WireJson& firstJoin = received.frames[0].second;
  const WireJson& leave = received.frames[1].second;
  EXPECT_EQ(leave["event"], "phx_leave");
  EXPECT_EQ(leave["topic"], firstJoin["topic"]);
  EXPECT_EQ(leave["join_ref"], firstJoin["ref"]) << "the unanswered join is the one left";
  // The client's one counter numbers the join "1", the leave "2" and the retry "3".
  EXPECT_NE(received.frames[2].second["ref"], firstJoin["ref"]) << "the retry is a join of its own";
}

TEST_F(RealtimeFaults, ARefreshedTokenReachesEveryJoinedChannelOnTheWire) {
  const std::string user = "5f0c6f1e-2b1a-4c3d-9e8f-0a1b2c3d4e5f";
  ReceivedFrames received;
  std::vector<std::string> refreshes;
  // One server for both: the refresh request and the realtime WebSocket, which answers
  // each join and then records what the client sends.
  LoopbackServer server([&](LoopbackConnection& connection) {
    // A plain request is answered and the loop waits for another; one with an Upgrade header turns
    // the connection into a WebSocket until the client goes.
    while (std::optional<ReceivedRequest> request = connection.readRequest()) {
      if (request->header("Upgrade")) {
        connection.acceptWebSocket(*request);
        while (auto text = connection.readText()) {
          received.add(1, *text);
          const WireJson frame = WireJson::parse(*text);
          if (frame["event"] == "phx_join") connection.sendText(filledIn(joinReply("friendships"), frame));
        }
        return;
      }
      {
        const std::scoped_lock lock(received.mutex);
        refreshes.push_back(request->target + " " + request->body);
      }
      connection.respond(200,
                         R"({"access_token":"access-2","refresh_token":"refresh-2","expires_in":3600,"user":{"id":")" +
                             user + R"("}})",
                         {{"Content-Type", "application/json"}});
    }
  });
  auto client = signedIn(server);
  RealtimeChannel first = client->realtime().channel("friends-7");
  first.onPostgresChange(friendships);
  runTask(first.subscribe());
  RealtimeChannel second = client->realtime().channel("friends-8");
  second.onPostgresChange(friendships);
  runTask(second.subscribe());
  // Has a listener but is never subscribed, so it sends no join and must get no token.
  RealtimeChannel unsubscribed = client->realtime().channel("friends-9");
  unsubscribed.onPostgresChange(friendships);

  const AuthSession refreshed = runTask(client->auth().refreshSession());
  EXPECT_EQ(refreshed.accessToken, "access-2");
  // One update for each of the two joined channels. `followTokens` sends them from its own task
  // and the server records them on another thread, so they may come after the refresh has
  // returned.
  runMainQueueUntil([&] { return received.count("access_token") == 2; });

  const std::scoped_lock lock(received.mutex);
  EXPECT_EQ(refreshes,
            std::vector<std::string>{"/auth/v1/token?grant_type=refresh_token {\"refresh_token\":\"refresh\"}"});
  std::map<std::string, WireJson> joins;
  for (const auto& [connection, frame] : received.frames)
    if (frame["event"] == "phx_join") joins[frame["topic"]] = frame;
  for (const auto& [connection, frame] : received.frames) {
    if (frame["event"] != "access_token") continue;
    const std::string topic = frame["topic"];
    ASSERT_TRUE(joins.contains(topic)) << topic;
    EXPECT_EQ(frame["payload"], WireJson({{"access_token", "access-2"}})) << topic;
    // The update belongs to the channel's join but is a message of its own: it carries the join's
    // reference as `join_ref` and a new `ref`, so that a reply to it is not taken for the join's
    // answer.
    EXPECT_EQ(frame["join_ref"], joins[topic]["ref"]) << topic;
    EXPECT_NE(frame["ref"], joins[topic]["ref"]) << topic;
    EXPECT_NE(topic, "realtime:friends-9") << "a channel never joined gets no token";
  }
  // The map is keyed by topic, so two entries mean that the third channel sent no join.
  EXPECT_EQ(joins.size(), 2u);
}

}  // namespace
}  // namespace quorvel
