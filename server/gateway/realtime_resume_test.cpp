// The change feed resumes where it had read: a transaction open for as long as
// it likes that commits while the feed is away still reaches its subscriber,
// once, and the change log keeps every change a live feed has not handed on,
// however old, within its bounds.

#include "server/gateway/testing/backend_fixture.h"
#include "server/gateway/testing/websocket_client.h"

#include <gtest/gtest.h>

#include <libpq-fe.h>

#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace quorvel::server {
namespace {

using testing::Backend;
using testing::WebSocketClient;

using Connection = std::unique_ptr<PGconn, decltype(&PQfinish)>;

Connection ownerConnection(const Backend& backend) {
  Connection connection(PQconnectdb(backend.ownerDatabaseUrl().c_str()), &PQfinish);
  EXPECT_EQ(PQstatus(connection.get()), CONNECTION_OK) << PQerrorMessage(connection.get());
  return connection;
}

void execute(PGconn* connection, const std::string& sql) {
  std::unique_ptr<PGresult, decltype(&PQclear)> result(PQexec(connection, sql.c_str()), &PQclear);
  const ExecStatusType status = PQresultStatus(result.get());
  EXPECT_TRUE(status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) << sql << ": " << PQerrorMessage(connection);
}

std::string count(const Backend& backend, const std::string& sql,
                  const std::vector<std::optional<std::string>>& parameters = {}) {
  return *backend.sql("select count(*)::text from " + sql, parameters)[0][0];
}

// Polls the database until the count is `expected`, for up to a minute.
bool countReaches(const Backend& backend, const std::string& sql,
                  const std::vector<std::optional<std::string>>& parameters, const std::string& expected) {
  for (int attempt = 0; attempt < 600; ++attempt) {
    if (count(backend, sql, parameters) == expected) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

nlohmann::json joinClasses(const std::string& token) {
  return {{"topic", "realtime:schedule"},
          {"event", "phx_join"},
          {"ref", "1"},
          {"join_ref", "1"},
          {"payload",
           {{"config", {{"postgres_changes", {{{"event", "*"}, {"schema", "public"}, {"table", "classes"}}}}}},
            {"access_token", token}}}};
}

// The subject of the next change on the socket, or "" when none came.
std::string nextSubject(WebSocketClient& socket) {
  while (auto message = socket.next(std::chrono::seconds(30)))
    if ((*message)["event"] == "postgres_changes") return (*message)["payload"]["data"]["record"]["subject"];
  return "";
}

std::string lesson(const Backend& backend, const std::string& subject) {
  return nlohmann::json{{"id", *backend.sql("select gen_random_uuid()::text")[0][0]},
                        {"subject", subject},
                        {"day", 2},
                        {"start_time", "10:00"},
                        {"end_time", "11:00"}}
      .dump();
}

constexpr const char* feedSessions =
    "pg_stat_activity where datname = current_database() and application_name = 'quorvel change feed'";

TEST(ChangeFeedResume, ATransactionOpenLongAndCommittedWhileTheFeedIsAwayArrivesOnceAndIsKeptUntilHandedOn) {
  Backend backend;
  auto ann = backend.signIn("resume.ann@example.com");
  auto http = backend.client();
  WebSocketClient watching(backend.port(), "/realtime/v1/websocket?apikey=" + Backend::publishableKey() + "&vsn=1.0.0");
  watching.send(joinClasses(ann.accessToken));
  for (auto message = watching.next(); message; message = watching.next())
    if ((*message)["event"] == "phx_reply") {
      ASSERT_EQ((*message)["payload"]["status"], "ok") << *message;
      break;
    }

  // Written ten minutes ago as far as the log can tell, and open until the feed is away: older
  // than any overlap a resuming feed could read back, and than the log's keeping time.
  Connection holder = ownerConnection(backend);
  execute(holder.get(), "begin");
  execute(holder.get(),
          "insert into public.classes (id, user_id, subject, day, start_time, end_time) values (gen_random_uuid(), '" +
              ann.userId + "', 'Long', 3, '12:00', '13:00')");
  execute(holder.get(),
          "update realtime.change_log set at = at - interval '10 minutes' where xid = pg_current_xact_id()");
  std::unique_ptr<PGresult, decltype(&PQclear)> writer(PQexec(holder.get(), "select pg_current_xact_id()::text"),
                                                       &PQclear);
  const std::string longWriter = PQgetvalue(writer.get(), 0, 0);

  ASSERT_EQ(http.send("POST", "/rest/v1/classes", Backend::as(ann), lesson(backend, "Before")).status, 201u);
  ASSERT_EQ(nextSubject(watching), "Before");
  const std::string beforeWriter = *backend.sql(
      "select xid::text from realtime.change_log where message -> 'record' ->> 'subject' = 'Before'")[0][0];
  ASSERT_TRUE(countReaches(backend, "realtime.change_feeds where pg_visible_in_snapshot($1::xid8, handed_on)",
                           {beforeWriter}, "1"))
      << "the feed never wrote down that it had handed the change on";

  // The feed's session found first (offset 0 keeps the planner from asking every session to end).
  ASSERT_EQ(*backend.sql("select count(*)::text from (select pid from " + std::string(feedSessions) +
                         " offset 0) feed where pg_terminate_backend(pid, 10000)")[0][0],
            "1");
  execute(holder.get(), "commit");
  ASSERT_EQ(count(backend, feedSessions), "0")
      << "the feed listened again before the transaction committed, so its notification reached it";
  // The feed that is away had not handed the change on: the purge keeps it, old as it looks.
  backend.sql("select realtime.purge_change_log()");
  EXPECT_EQ(count(backend, "realtime.change_log where xid = $1::xid8", {longWriter}), "1");

  EXPECT_EQ(nextSubject(watching), "Long") << "the change committed while the feed was away";
  ASSERT_EQ(http.send("POST", "/rest/v1/classes", Backend::as(ann), lesson(backend, "After")).status, 201u);
  EXPECT_EQ(nextSubject(watching), "After") << "each change once, in commit order";

  // Handed on by the only live feed now, and older than the keeping time: purged.
  ASSERT_TRUE(countReaches(backend, "realtime.change_feeds where pg_visible_in_snapshot($1::xid8, handed_on)",
                           {longWriter}, "1"));
  backend.sql("select realtime.purge_change_log()");
  EXPECT_EQ(count(backend, "realtime.change_log where xid = $1::xid8", {longWriter}), "0");
  EXPECT_EQ(count(backend, "realtime.change_log where xid = $1::xid8", {beforeWriter}), "1")
      << "a change younger than the keeping time stays";
  ASSERT_EQ(http.send("POST", "/rest/v1/classes", Backend::as(ann), lesson(backend, "Last")).status, 201u);
  EXPECT_EQ(nextSubject(watching), "Last") << "nothing came twice";
}

TEST(ChangeFeedResume, ThePurgeKeepsWhatALiveFeedHasNotHandedOnForAnHourAtMost) {
  Backend backend;
  // Transactions below every live feed's snapshot, so the gateway's own feed shows them all.
  ASSERT_TRUE(countReaches(backend, "realtime.change_feeds", {}, "1"));
  const long long base =
      std::stoll(*backend.sql("select (pg_snapshot_xmin(handed_on)::text::bigint - 100)::text "
                              "from realtime.change_feeds")[0][0]);
  ASSERT_GT(base, 10);
  auto at = [&](long long offset) { return std::to_string(base + offset); };
  struct Feed {
    std::string id;
    std::string handedOn;
    std::string seenAgo;
  };
  const std::vector<Feed> feeds{
      // Shows every transaction below 40 and from 40 to 59 but 50.
      {"live", at(40) + ":" + at(60) + ":" + at(50), "1 second"},
      // Shows those below 20: it does not show 30, but it is gone.
      {"gone", at(20) + ":" + at(20) + ":", "6 minutes"},
      {"long gone", at(0) + ":" + at(0) + ":", "2 hours"},
  };
  for (const Feed& feed : feeds)
    backend.sql(
        "insert into realtime.change_feeds (id, handed_on, read, seen_at) "
        "values ($1, $2::pg_snapshot, $2::pg_snapshot, now() - $3::interval)",
        {feed.id, feed.handedOn, feed.seenAgo});
  struct Change {
    std::string name;
    long long writer;
    std::string age;
    bool kept;
  };
  const std::vector<Change> changes{
      {"young, handed on by every feed", 1, "1 minute", true},
      {"old, handed on by every feed", 1, "10 minutes", false},
      {"old, not handed on by a live feed", 50, "10 minutes", true},
      {"old, not handed on by a gone feed alone", 30, "10 minutes", false},
      {"two hours old, not handed on by a live feed", 50, "2 hours", false},
  };
  for (const Change& change : changes)
    backend.sql(
        "insert into realtime.change_log (message, xid, at) "
        "values (jsonb_build_object('case', $1::text), $2::xid8, now() - $3::interval)",
        {change.name, at(change.writer), change.age});

  backend.sql("select realtime.purge_change_log()");

  std::set<std::string> kept;
  for (const auto& row : backend.sql("select message ->> 'case' from realtime.change_log where message ? 'case'"))
    kept.insert(*row[0]);
  for (const Change& change : changes) EXPECT_EQ(kept.contains(change.name), change.kept) << change.name;
  std::set<std::string> feedsLeft;
  for (const auto& row : backend.sql("select id from realtime.change_feeds")) feedsLeft.insert(*row[0]);
  EXPECT_TRUE(feedsLeft.contains("live"));
  EXPECT_TRUE(feedsLeft.contains("gone")) << "a feed away for less than an hour may still resume";
  EXPECT_FALSE(feedsLeft.contains("long gone"));
}

}  // namespace
}  // namespace quorvel::server
