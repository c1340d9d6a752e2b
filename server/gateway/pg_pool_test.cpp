// The pool's share per account against the real database: connections that come
// back together are handed out within each account's share, counted as they are
// handed over, whichever of the waiters resumes first.

#include "server/gateway/pg_pool.h"
#include "server/gateway/testing/backend_fixture.h"

#include <gtest/gtest.h>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/io_context.hpp>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace quorvel::server {
namespace {

namespace asio = boost::asio;

// Leases taken by each account, kept until the test lets them go.
struct Holders {
  std::map<std::string, std::vector<std::unique_ptr<PgLease>>> leases;
  size_t held(const std::string& account) const {
    auto found = leases.find(account);
    return found == leases.end() ? 0 : found->second.size();
  }
};

void take(asio::io_context& context, PgPool& pool, Holders& holders, const std::string& account) {
  asio::co_spawn(
      context,
      [&pool, &holders, account]() -> asio::awaitable<void> {
        auto lease = std::make_unique<PgLease>(co_await pool.acquire(account));
        holders.leases[account].push_back(std::move(lease));
      },
      asio::detached);
}

// Runs the loop until `done` holds, or fails after a while.
template <typename Condition>
bool runUntil(asio::io_context& context, Condition done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done() && std::chrono::steady_clock::now() < deadline) {
    context.restart();
    context.run_for(std::chrono::milliseconds(10));
  }
  return done();
}

TEST(PgPoolShare, ConnectionsComingBackTogetherGoToOneAccountOnlyUpToItsShare) {
  testing::Backend backend;
  asio::io_context context;
  PgPool pool(backend.url(), 4, std::chrono::seconds(20), 2);
  Holders holders;

  // The service's own work holds every connection while one account queues three calls and another one.
  for (int index = 0; index < 4; ++index) take(context, pool, holders, "");
  ASSERT_TRUE(runUntil(context, [&] { return holders.held("") == 4; }));
  for (int index = 0; index < 3; ++index) take(context, pool, holders, "greedy");
  take(context, pool, holders, "patient");
  context.restart();
  context.poll();
  ASSERT_EQ(holders.held("greedy"), 0u);

  // All four come back in one go, before any waiter has resumed.
  holders.leases[""].clear();
  ASSERT_TRUE(runUntil(context, [&] { return holders.held("patient") == 1; }))
      << "the other account waited behind the greedy one";
  EXPECT_EQ(holders.held("greedy"), 2u) << "the greedy account got more than its share";

  // Its third call goes once one of its own comes back.
  holders.leases["greedy"].pop_back();
  EXPECT_TRUE(runUntil(context, [&] { return holders.held("greedy") == 2; }));
  holders.leases.clear();
}

}  // namespace
}  // namespace quorvel::server
