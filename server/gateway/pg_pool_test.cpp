// The pool's share per account against the real database: connections that come
// back together are handed out within each account's share, counted as they are
// handed over, whichever of the waiters resumes first. And a database that ends a
// session right after accepting it (it began shutting down) is a database away.

#include "server/gateway/pg_pool.h"
#include "server/gateway/pg_error.h"
#include "server/gateway/testing/backend_fixture.h"

#include <gtest/gtest.h>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <typeinfo>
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
  PgPool pool(context.get_executor(), backend.url(), 4, std::chrono::seconds(20), 2);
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

// A PostgreSQL server on loopback that accepts one session, as a server does before it begins
// to shut down, and ends it at the first statement, as such a server does.
class SessionEndedAtOnce {
public:
  SessionEndedAtOnce() : acceptor(context, {asio::ip::make_address("127.0.0.1"), 0}) {
    server = std::thread([this] {
      asio::ip::tcp::socket session(context);
      acceptor.accept(session);
      // The startup message: its length, then the rest of it.
      unsigned char length[4];
      asio::read(session, asio::buffer(length));
      std::vector<char> rest((length[0] << 24 | length[1] << 16 | length[2] << 8 | length[3]) - 4);
      asio::read(session, asio::buffer(rest));
      // Authentication ok, then ready for a query.
      const unsigned char accepted[] = {'R', 0, 0, 0, 8, 0, 0, 0, 0, 'Z', 0, 0, 0, 5, 'I'};
      asio::write(session, asio::buffer(accepted));
      char first = 0;
      boost::system::error_code ignored;
      asio::read(session, asio::buffer(&first, 1), ignored);
    });
  }
  ~SessionEndedAtOnce() { server.join(); }

  std::string url() const {
    return "postgresql://quorvel@127.0.0.1:" + std::to_string(acceptor.local_endpoint().port()) +
           "/quorvel?sslmode=disable&gssencmode=disable&connect_timeout=5";
  }

private:
  asio::io_context context;
  asio::ip::tcp::acceptor acceptor;
  std::thread server;
};

TEST(PgPoolDatabaseAway, ASessionEndedRightAfterItWasAcceptedIsTheDatabaseAway) {
  SessionEndedAtOnce database;
  asio::io_context context;
  PgPool pool(context.get_executor(), database.url(), 1, std::chrono::seconds(5));
  std::string outcome = "nothing";
  asio::co_spawn(
      context,
      [&]() -> asio::awaitable<void> {
        try {
          co_await pool.acquire();
          outcome = "a connection";
        } catch (const DatabaseUnavailable&) {
          outcome = "the database away";
        } catch (const std::exception& failure) {
          outcome = std::string(typeid(failure).name()) + ": " + failure.what();
        }
      },
      asio::detached);
  ASSERT_TRUE(runUntil(context, [&] { return outcome != "nothing"; }));
  // Anything else answers the request 500, with a cause nobody can act on.
  EXPECT_EQ(outcome, "the database away");
}

}  // namespace
}  // namespace quorvel::server
