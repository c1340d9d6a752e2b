// Requests are handled on the threads of their connections: many at once, each on a
// kept-alive connection of its own, so that they land on every thread. What they share
// (a session's cached answer, a caller's rate limit, the database pool) must come out as
// it would one request after another.

#include "server/gateway/testing/backend_fixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace quorvel::server {
namespace {

using testing::Backend;
using testing::HttpClient;
using testing::HttpReply;

// Connections at once, beyond the gateway's threads, so that each thread serves several.
constexpr int connections = 16;
const std::vector<std::string> spreadOverThreads{"--io-threads", "8"};

std::vector<std::string> with(std::vector<std::string> options) {
  options.insert(options.end(), spreadOverThreads.begin(), spreadOverThreads.end());
  return options;
}

// The answers by status: each of the connections sends `requests` requests as fast as
// they are answered, all connections at once.
std::map<unsigned, int> sendAtOnce(const Backend& backend, int requests,
                                   const std::function<HttpReply(HttpClient&)>& send) {
  std::mutex lock;
  std::map<unsigned, int> statuses;
  std::vector<std::thread> threads;
  for (int index = 0; index < connections; ++index)
    threads.emplace_back([&] {
      HttpClient client = backend.client();
      for (int request = 0; request < requests; ++request) {
        unsigned status = send(client).status;
        const std::lock_guard guard(lock);
        ++statuses[status];
      }
    });
  for (auto& thread : threads) thread.join();
  return statuses;
}

TEST(ParallelRequests, OneSessionOnEveryThreadAtOnceAndItsSignOutHoldsOnEveryThread) {
  Backend backend(spreadOverThreads);
  auto session = backend.signIn("mia@example.com");
  auto currentUser = [&](HttpClient& client) { return client.send("GET", "/auth/v1/user", Backend::as(session)); };
  EXPECT_EQ(sendAtOnce(backend, 20, currentUser), (std::map<unsigned, int>{{200, connections * 20}}));

  ASSERT_EQ(backend.client().send("POST", "/auth/v1/logout?scope=local", Backend::as(session)).status, 204u);
  EXPECT_EQ(sendAtOnce(backend, 3, currentUser), (std::map<unsigned, int>{{403, connections * 3}}))
      << "a request on some thread still took the ended session for live";
}

TEST(ParallelRequests, OneCallersRefreshLimitCountsEveryRequestOnEveryThread) {
  Backend backend(with({"--refresh-requests-per-minute", "40"}));
  auto statuses = sendAtOnce(backend, 10, [](HttpClient& client) {
    return client.send("POST", "/auth/v1/token?grant_type=refresh_token", Backend::anonymous(),
                       R"({"refresh_token":"made-up"})");
  });
  EXPECT_EQ(statuses, (std::map<unsigned, int>{{400, 40}, {429, connections * 10 - 40}}))
      << "of requests at once, exactly the limit may pass";
}

// Each call holds its connection a little while and tells which database session served it.
constexpr const char* heldBackendSql = R"(do $$ begin
create function public.held_backend() returns int language sql as
  'select pg_backend_pid() from pg_sleep(0.02)';
grant execute on function public.held_backend() to anon, authenticated;
end $$)";

TEST(ParallelRequests, MoreRequestsAtOnceThanDatabaseConnectionsEachGetOneInTurn) {
  Backend backend(with({"--database-connections", "3"}), heldBackendSql);
  std::mutex lock;
  std::set<std::string> databaseSessions;
  auto statuses = sendAtOnce(backend, 5, [&](HttpClient& client) {
    HttpReply reply = client.send("POST", "/rest/v1/rpc/held_backend", Backend::anonymous(), "{}");
    const std::lock_guard guard(lock);
    if (reply.status == 200) databaseSessions.insert(reply.body);
    return reply;
  });
  EXPECT_EQ(statuses, (std::map<unsigned, int>{{200, connections * 5}}));
  EXPECT_LE(databaseSessions.size(), 3u) << "more connections were open than the pool holds";
}

}  // namespace
}  // namespace quorvel::server
