// PostgreSQL restarted under a running gateway: while it is down every request
// fails at once with 503 (no hang, no crash), and once it is back the same
// gateway process serves again, keeps what it acknowledged before, and its
// realtime channels deliver changes again without being joined anew.
//
// The suite stops the shared local cluster, so it runs alone (RUN_SERIAL).

#include "server/gateway/testing/backend_fixture.h"
#include "server/gateway/testing/websocket_client.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <map>
#include <set>

#include <signal.h>
#include <chrono>
#include <thread>

namespace quorvel::server {
namespace {

using testing::Backend;
using testing::WebSocketClient;

Backend& backend() { return Backend::shared(); }

WebSocketClient connect() {
  return WebSocketClient(backend().port(), "/realtime/v1/websocket?apikey=" + Backend::publishableKey() + "&vsn=1.0.0");
}

nlohmann::json joinClasses(const std::string& token, const std::string& ref) {
  return {{"topic", "realtime:classes"},
          {"event", "phx_join"},
          {"ref", ref},
          {"join_ref", ref},
          {"payload",
           {{"config", {{"postgres_changes", {{{"event", "*"}, {"schema", "public"}, {"table", "classes"}}}}}},
            {"access_token", token}}}};
}

nlohmann::json replyTo(WebSocketClient& socket, const std::string& ref) {
  while (auto message = socket.next())
    if ((*message)["event"] == "phx_reply" && (*message)["ref"] == ref) return *message;
  ADD_FAILURE() << "no reply to " << ref;
  return nullptr;
}

std::string changedSubject(WebSocketClient& socket) {
  while (auto message = socket.next())
    if ((*message)["event"] == "postgres_changes") return (*message)["payload"]["data"]["record"]["subject"];
  ADD_FAILURE() << "no change arrived";
  return {};
}

std::string lesson(const std::string& id, const std::string& subject) {
  return nlohmann::json{{"id", id}, {"subject", subject}, {"day", 2}, {"start_time", "10:00"}, {"end_time", "11:00"}}
      .dump();
}

// The change feed's sessions of this database, as PostgreSQL counts them.
long listeners() {
  return std::stol(
      *backend().sql("select count(*) from pg_stat_activity where datname = current_database() "
                     "and application_name = 'quorvel change feed'")[0][0]);
}

TEST(DatabaseRestart, RequestsFailClearlyWhileDownAndTheGatewayRecoversOnItsOwn) {
  auto ann = backend().signIn("restart.ann@example.com");
  auto http = backend().client();
  const std::string kept = *backend().sql("select gen_random_uuid()::text")[0][0];
  const std::string lost = *backend().sql("select gen_random_uuid()::text")[0][0];
  const std::string after = *backend().sql("select gen_random_uuid()::text")[0][0];
  auto watching = connect();
  watching.send(joinClasses(ann.accessToken, "1"));
  ASSERT_EQ(replyTo(watching, "1")["payload"]["status"], "ok");
  ASSERT_EQ(http.send("POST", "/rest/v1/classes", Backend::as(ann), lesson(kept, "Kept")).status, 201u);
  ASSERT_EQ(changedSubject(watching), "Kept");
  const long feeds = listeners();
  ASSERT_GE(feeds, 1);

  Backend::stopDatabase();
  struct Request {
    const char* method;
    std::string target;
    testing::Headers headers;
    std::string body;
  };
  const std::vector<Request> requests{
      {"GET", "/rest/v1/classes?select=subject", Backend::as(ann), {}},
      {"POST", "/rest/v1/classes", Backend::as(ann), lesson(lost, "Lost")},
      {"POST", "/rest/v1/rpc/list_meetups", Backend::as(ann), "{}"},
      {"GET", "/auth/v1/user", Backend::as(ann), {}},
      {"POST", "/auth/v1/otp", Backend::anonymous(), R"({"email":"restart.bob@example.com","create_user":true})"},
      {"GET", "/storage/v1/object/authenticated/avatars/" + ann.userId + "/photo.jpg", Backend::as(ann), {}},
  };
  for (const Request& request : requests) {
    auto reply = http.send(request.method, request.target, request.headers, request.body);
    EXPECT_EQ(reply.status, 503u) << request.method << " " << request.target << ": " << reply.body;
    EXPECT_EQ(reply.header("Retry-After"), "1") << request.target;
    if (reply.status == 503u) {
      EXPECT_EQ(reply.json()["message"], "The database is unavailable. Try again shortly.");
    }
  }
  // A join that cannot ask after its session is refused at once, and the socket stays usable.
  auto joining = connect();
  joining.send(joinClasses(ann.accessToken, "1"));
  auto refused = replyTo(joining, "1");
  EXPECT_EQ(refused["payload"]["status"], "error") << refused;
  EXPECT_TRUE(refused["payload"]["response"]["reason"].get<std::string>().starts_with("DatabaseUnavailable"))
      << refused;
  EXPECT_EQ(kill(backend().processId(), 0), 0) << "the gateway still runs";

  Backend::startDatabase();
  // The first request after the restart is served: connections the restart closed are not handed out.
  auto read = http.send("GET", "/rest/v1/classes?select=id,subject&order=subject", Backend::as(ann));
  ASSERT_EQ(read.status, 200u) << read.body;
  EXPECT_EQ(read.json(), (nlohmann::json{{{"id", kept}, {"subject", "Kept"}}}))
      << "the acknowledged write is kept, the refused one never happened";
  EXPECT_EQ(http.send("GET", "/auth/v1/user", Backend::as(ann)).status, 200u);

  // The feed listens again on its own; until then PostgreSQL has nobody to tell.
  for (int attempt = 0; listeners() < feeds && attempt < 600; ++attempt)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ASSERT_EQ(listeners(), feeds) << "the change feed did not listen again";
  ASSERT_EQ(http.send("POST", "/rest/v1/classes", Backend::as(ann), lesson(after, "After")).status, 201u);
  EXPECT_EQ(changedSubject(watching), "After") << "the channel joined before the restart delivers again";
  joining.send(joinClasses(ann.accessToken, "2"));
  EXPECT_EQ(replyTo(joining, "2")["payload"]["status"], "ok");
}

TEST(DatabaseRestart, ChangesCommittedBeforeTheFeedListensAgainAreStillDelivered) {
  auto bea = backend().signIn("restart.bea@example.com");
  auto http = backend().client();
  auto watching = connect();
  watching.send(joinClasses(bea.accessToken, "1"));
  ASSERT_EQ(replyTo(watching, "1")["payload"]["status"], "ok");
  const std::string before = *backend().sql("select gen_random_uuid()::text")[0][0];
  ASSERT_EQ(http.send("POST", "/rest/v1/classes", Backend::as(bea), lesson(before, "Before")).status, 201u);
  ASSERT_EQ(changedSubject(watching), "Before");

  Backend::stopDatabase();
  Backend::startDatabase();
  // Written at once, while the feed still waits to listen again.
  constexpr int written = 20;
  std::set<std::string> expected;
  for (int index = 0; index < written; ++index) {
    const std::string subject = "After " + std::to_string(index);
    const std::string id = *backend().sql("select gen_random_uuid()::text")[0][0];
    testing::HttpReply reply;
    for (int attempt = 0; attempt < 100; ++attempt) {
      reply = http.send("POST", "/rest/v1/classes", Backend::as(bea), lesson(id, subject));
      if (reply.status != 503u) break;
    }
    ASSERT_EQ(reply.status, 201u) << reply.body;
    expected.insert(subject);
  }
  std::set<std::string> delivered;
  std::vector<std::string> duplicates;
  while (delivered.size() < expected.size()) {
    auto message = watching.next();
    if (!message) break;
    if ((*message)["event"] != "postgres_changes") continue;
    const std::string subject = (*message)["payload"]["data"]["record"]["subject"];
    if (!delivered.insert(subject).second) duplicates.push_back(subject);
  }
  RecordProperty("delivered_of_20", static_cast<int>(delivered.size()));
  EXPECT_EQ(delivered, expected) << "changes committed while the feed was away went missing";
  EXPECT_TRUE(duplicates.empty()) << duplicates.front();
}

TEST(DatabaseRestart, EveryChangeStoredWhileWritesFlowThroughARestartReachesTheSubscriberOnce) {
  auto cy = backend().signIn("restart.cy@example.com");
  auto watching = connect();
  watching.send(joinClasses(cy.accessToken, "1"));
  ASSERT_EQ(replyTo(watching, "1")["payload"]["status"], "ok");

  // One writer keeps writing, as a student's app would, before, during and after the restart;
  // what it was told failed may still have been stored, so the database says what was.
  std::atomic<int> stored = 0;
  std::atomic<bool> restarted = false;
  std::thread writer([&] {
    auto http = backend().client();
    int storedSinceRestart = 0;
    for (int index = 0; storedSinceRestart < 30 && index < 20000; ++index) {
      char id[37];
      std::snprintf(id, sizeof id, "20000000-0000-4000-8000-%012d", index);
      const bool restartedBefore = restarted;
      try {
        if (http.send("POST", "/rest/v1/classes", Backend::as(cy), lesson(id, "Flow " + std::to_string(index)))
                .status != 201u)
          continue;
      } catch (const std::exception&) {
        continue;
      }
      ++stored;
      if (restartedBefore) ++storedSinceRestart;
    }
  });
  while (stored < 30) std::this_thread::yield();
  Backend::stopDatabase();
  Backend::startDatabase();
  restarted = true;
  writer.join();
  auto http = backend().client();
  ASSERT_EQ(
      http.send("POST", "/rest/v1/classes", Backend::as(cy), lesson("20000000-0000-4000-8000-999999999999", "Last"))
          .status,
      201u);

  std::map<std::string, int> deliveries;
  while (!deliveries.contains("Last")) {
    auto message = watching.next();
    if (!message) break;
    if ((*message)["event"] == "postgres_changes") ++deliveries[(*message)["payload"]["data"]["record"]["subject"]];
  }
  std::set<std::string> storedSubjects;
  for (const auto& row : backend().sql("select subject from public.classes where user_id = $1::uuid", {cy.userId}))
    storedSubjects.insert(*row[0]);
  std::set<std::string> missed;
  for (const std::string& subject : storedSubjects)
    if (!deliveries.contains(subject)) missed.insert(subject);
  RecordProperty("stored", static_cast<int>(storedSubjects.size()));
  RecordProperty("missed", static_cast<int>(missed.size()));
  EXPECT_TRUE(missed.empty()) << missed.size() << " of " << storedSubjects.size() << " stored changes never arrived, "
                              << "the first " << *missed.begin();
  for (const auto& [subject, count] : deliveries) {
    EXPECT_EQ(count, 1) << subject << " arrived " << count << " times";
    EXPECT_TRUE(storedSubjects.contains(subject)) << subject << " arrived but was not stored";
  }
}

}  // namespace
}  // namespace quorvel::server
