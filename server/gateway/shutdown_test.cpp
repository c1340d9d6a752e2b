// Stopping the service (SIGTERM) while it is busy: a request, a realtime delivery and
// a push delivery all wait for the database, or a device that has just joined waits for
// its first delivery. The service closes its connections, ends those waits and exits
// cleanly within a few seconds; under the sanitizer build, touching anything it has
// already freed would fail the exit.

#include "server/gateway/testing/backend_fixture.h"
#include "server/gateway/testing/social_helpers.h"
#include "server/gateway/testing/websocket_client.h"

#include <gtest/gtest.h>

#include <libpq-fe.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

namespace quorvel::server {
namespace {

using testing::Backend;
using testing::WebSocketClient;

// Readers of the probe table see its rows only through the gate table, so holding a
// lock on the gate holds every check of a probe change; the push relay reads the
// settings for each delivery. One statement: the set-up runs as a single command.
constexpr const char* setupSql = R"(do $$ begin
create table public.shutdown_gate (id int primary key);
alter table public.shutdown_gate enable row level security;
create policy "anyone signed in reads the gate" on public.shutdown_gate for select to authenticated using (true);
grant select on public.shutdown_gate to authenticated;
create table public.shutdown_probe (id int primary key);
alter table public.shutdown_probe enable row level security;
create policy "probes show through the gate" on public.shutdown_probe for select to authenticated
  using (exists (select from public.shutdown_gate));
grant select on public.shutdown_probe to authenticated;
alter publication quorvel_realtime add table public.shutdown_probe;
end $$)";

using Connection = std::unique_ptr<PGconn, decltype(&PQfinish)>;

// A transaction that holds the gate and the settings until the connection goes.
Connection holdLocks(const std::string& url) {
  Connection connection(PQconnectdb(url.c_str()), &PQfinish);
  EXPECT_EQ(PQstatus(connection.get()), CONNECTION_OK) << PQerrorMessage(connection.get());
  PQclear(PQexec(connection.get(), "begin"));
  PGresult* locked =
      PQexec(connection.get(), "lock table public.shutdown_gate, private.settings in access exclusive mode");
  EXPECT_EQ(PQresultStatus(locked), PGRES_COMMAND_OK) << PQerrorMessage(connection.get());
  PQclear(locked);
  return connection;
}

// A plain connection that sends one request and does not wait for its answer.
int sendWithoutWaiting(unsigned short port, const std::string& request) {
  int socket = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  EXPECT_EQ(connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  EXPECT_EQ(write(socket, request.data(), request.size()), static_cast<ssize_t>(request.size()));
  return socket;
}

// Everything the peer sent until it closed the connection.
std::string readToEnd(int socket) {
  std::string received;
  char buffer[4096];
  ssize_t count;
  while ((count = read(socket, buffer, sizeof buffer)) > 0) received.append(buffer, static_cast<size_t>(count));
  close(socket);
  return received;
}

int lockWaiters(const Backend& backend) {
  return std::stoi(
      *backend.sql("select count(*) from pg_stat_activity "
                   "where datname = current_database() and wait_event_type = 'Lock'")[0][0]);
}

std::string logOf(const Backend& backend) {
  std::ifstream input(backend.dataFolder() / "gateway.log");
  std::stringstream text;
  text << input.rdbuf();
  return text.str();
}

// Ample for a drained loop to return, and far below the WebSocket timers (a 150 s
// idle ping, a 30 s close handshake) that keep a loop busy when a connection leaks.
constexpr std::chrono::seconds shutdownGrace(10);

void expectCleanExit(Backend& backend) {
  const testing::GatewayEnd end = backend.stopGateway(shutdownGrace);
  EXPECT_FALSE(end.killed) << "still running " << shutdownGrace.count() << " s after SIGTERM\n" << logOf(backend);
  EXPECT_TRUE(end.clean()) << "wait status " << end.status << "\n" << logOf(backend);
}

TEST(GatewayShutdown, ATerminatedGatewayDrainsWhatWaitsForTheDatabaseAndExitsCleanly) {
  Backend backend({}, setupSql);
  testing::SocialUser ann = testing::socialUser(backend, "Ann");
  testing::PushDevice phone(backend, ann);
  ASSERT_TRUE(phone.joined());

  WebSocketClient realtime(backend.port(), "/realtime/v1/websocket?apikey=" + Backend::publishableKey() + "&vsn=1.0.0");
  const nlohmann::json probes = {{"event", "*"}, {"schema", "public"}, {"table", "shutdown_probe"}};
  const nlohmann::json config = {{"broadcast", {{"ack", false}, {"self", false}}},
                                 {"presence", {{"enabled", false}, {"key", ""}}},
                                 {"postgres_changes", {probes}},
                                 {"private", false}};
  realtime.send({{"topic", "realtime:probes"},
                 {"event", "phx_join"},
                 {"payload", {{"config", config}, {"access_token", ann.session.accessToken}}},
                 {"ref", "1"},
                 {"join_ref", "1"}});
  auto joined = realtime.next();
  ASSERT_TRUE(joined);
  ASSERT_EQ((*joined)["payload"]["status"], "ok") << *joined;

  Connection locks = holdLocks(backend.ownerDatabaseUrl());
  int request = sendWithoutWaiting(backend.port(),
                                   "GET /rest/v1/shutdown_gate?select=id HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                   "apikey: " +
                                       Backend::publishableKey() +
                                       "\r\n"
                                       "Authorization: Bearer " +
                                       ann.session.accessToken + "\r\n\r\n");
  backend.sql("insert into public.shutdown_probe (id) values (1)");
  backend.sql("insert into public.push_outbox (token, user_id, notification) values ($1, $2, '{}')",
              {phone.token(), ann.id});
  // The request, the check of the probe change and the push delivery.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (lockWaiters(backend) < 3 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_EQ(lockWaiters(backend), 3);

  expectCleanExit(backend);
  EXPECT_EQ(readToEnd(request), "") << "the waiting request got no answer: its connection closed";
  // Both sockets close, and what was held never went out.
  while (auto message = realtime.next()) EXPECT_NE((*message)["event"], "postgres_changes") << *message;
  EXPECT_TRUE(realtime.closed());
  while (auto message = phone.socket().next()) EXPECT_NE((*message)["type"], "push") << *message;
  EXPECT_TRUE(phone.socket().closed());
}

// A device's first delivery starts as soon as it has joined; stopping the service
// during it must still let go of the device's connection.
TEST(GatewayShutdown, ATerminatedGatewayExitsWhileAJoiningDevicesDeliveryWaitsForTheDatabase) {
  Backend backend({}, setupSql);
  testing::SocialUser ann = testing::socialUser(backend, "Ann");
  const std::string token = testing::newDeviceToken();
  testing::rpc(backend, ann, "register_device", {{"p_token", token}, {"p_environment", "sandbox"}});

  Connection locks = holdLocks(backend.ownerDatabaseUrl());
  testing::PushDevice phone(backend, token);
  ASSERT_TRUE(phone.joined());
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (lockWaiters(backend) < 1 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_EQ(lockWaiters(backend), 1) << "the delivery after the join does not wait for the settings";

  expectCleanExit(backend);
  EXPECT_TRUE(phone.socket().closed());
}

}  // namespace
}  // namespace quorvel::server
