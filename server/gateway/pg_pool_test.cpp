// The pool's share per account against the real database: connections that come
// back together are handed out within each account's share, counted as they are
// handed over, whichever of the waiters resumes first. Requests on loops of their
// own threads share one pool, as the gateway's connection threads do. And a database
// that ends a session right after accepting it, or where a pipeline's end is due (it began
// shutting down), is a database away; a connection left in the middle of a pipeline is
// never leased again.

#include "server/gateway/pg_pool.h"
#include "server/gateway/io_threads.h"
#include "server/gateway/pg_error.h"
#include "server/gateway/testing/backend_fixture.h"

#include <gtest/gtest.h>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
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

// One message of the PostgreSQL protocol: its type, then its length, which counts itself.
std::string message(char type, const std::string& body) {
  const auto length = static_cast<uint32_t>(body.size() + 4);
  std::string bytes{type};
  for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>((length >> shift) & 0xff);
  return bytes + body;
}

// Reads the next message a client sent: its type, with its body skipped; none once the client left.
std::optional<char> readMessage(asio::ip::tcp::socket& session) {
  unsigned char head[5];
  boost::system::error_code error;
  asio::read(session, asio::buffer(head), error);
  if (error) return std::nullopt;
  std::vector<char> body((head[1] << 24 | head[2] << 16 | head[3] << 8 | head[4]) - 4);
  asio::read(session, asio::buffer(body), error);
  if (error) return std::nullopt;
  return static_cast<char>(head[0]);
}

// A PostgreSQL server on loopback that accepts one session and ends it, as a server that
// begins to shut down does: at the first statement, or where the end of the first
// pipeline after the session's set-up is due, once that pipeline's statements are answered.
class SessionEnded {
public:
  enum class At { firstStatement, endOfFirstPipeline };

  explicit SessionEnded(At at) : acceptor(context, {asio::ip::make_address("127.0.0.1"), 0}) {
    server = std::thread([this, at] {
      asio::ip::tcp::socket session(context);
      acceptor.accept(session);
      // The startup message: its length, then the rest of it.
      unsigned char length[4];
      asio::read(session, asio::buffer(length));
      std::vector<char> rest((length[0] << 24 | length[1] << 16 | length[2] << 8 | length[3]) - 4);
      asio::read(session, asio::buffer(rest));
      // Authentication ok, then ready for a query.
      asio::write(session, asio::buffer(message('R', std::string(4, '\0')) + message('Z', "I")));
      boost::system::error_code ignored;
      if (at == At::firstStatement) {
        char first = 0;
        asio::read(session, asio::buffer(&first, 1), ignored);
        return;
      }
      // The connection's set-up ("set timezone"), answered.
      if (!readMessage(session)) return;
      asio::write(session, asio::buffer(message('C', std::string("SET", 4)) + message('Z', "I")), ignored);
      // A statement's parse, bind, describe and execute, then the pipeline's sync: the
      // statement is answered, and the session ends where the sync's answer is due.
      for (std::optional<char> type = readMessage(session); type != 'S'; type = readMessage(session))
        if (!type) return;
      const std::string ended = std::string("SFATAL", 7) + std::string("VFATAL", 7) + std::string("C57P01", 7) +
                                std::string("Mterminating connection due to administrator command") + '\0' + '\0';
      asio::write(session,
                  asio::buffer(message('1', "") + message('2', "") + message('n', "") +
                               message('C', std::string("BEGIN", 6)) + message('E', ended)),
                  ignored);
      session.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    });
  }
  ~SessionEnded() { server.join(); }

  std::string url() const {
    return "postgresql://quorvel@127.0.0.1:" + std::to_string(acceptor.local_endpoint().port()) +
           "/quorvel?sslmode=disable&gssencmode=disable&connect_timeout=5";
  }

private:
  asio::io_context context;
  asio::ip::tcp::acceptor acceptor;
  std::thread server;
};

// What a pipeline on a pooled connection of this database ended in.
std::string outcomeOfAPipeline(const std::string& url) {
  asio::io_context context;
  PgPool pool(url, 1, std::chrono::seconds(5));
  std::string outcome = "nothing";
  asio::co_spawn(
      context,
      [&]() -> asio::awaitable<void> {
        try {
          PgLease lease = co_await pool.acquire();
          // A local, not a temporary: g++ 12 destroys the temporaries of a co_await expression twice.
          const std::vector<PgStatement> statements{PgStatement("begin")};
          co_await lease->pipeline(statements);
          outcome = "an answer";
        } catch (const DatabaseUnavailable&) {
          outcome = "the database away";
        } catch (const std::exception& failure) {
          outcome = std::string(typeid(failure).name()) + ": " + failure.what();
        }
      },
      asio::detached);
  if (!runUntil(context, [&] { return outcome != "nothing"; })) return "no outcome";
  return outcome;
}

// Anything else answers the request 500, with a cause nobody can act on, and has the
// realtime hub drop the changes it was deciding instead of deciding them again.
TEST(PgPoolDatabaseAway, ASessionEndedRightAfterItWasAcceptedOrAtThePipelinesEndIsTheDatabaseAway) {
  for (const SessionEnded::At at : {SessionEnded::At::firstStatement, SessionEnded::At::endOfFirstPipeline}) {
    SessionEnded database(at);
    EXPECT_EQ(outcomeOfAPipeline(database.url()), "the database away")
        << (at == SessionEnded::At::firstStatement ? "ended at the first statement" : "ended at the pipeline's end");
  }
}

// A pipeline that fails before its end was read leaves the results of the statements
// it had queued on its connection: whoever leases that connection next must not be
// answered with them.
TEST(PgPoolReuse, APipelineThatCouldNotBeQueuedWholeLeavesNothingForTheNextLease) {
  testing::Backend backend;
  asio::io_context context;
  PgPool pool(backend.url(), 1, std::chrono::seconds(20));
  // More parameters than the protocol can carry: the library refuses to queue it.
  PgStatement tooLarge("select $1");
  tooLarge.parameters.assign(70000, std::string("x"));
  const std::vector<PgStatement> queuedInPart{{"select 'meant for the first request'", {}}, tooLarge};
  const PgStatement secondRequest("select 'meant for the second request'");
  std::string refusal, answer;
  asio::co_spawn(
      context,
      [&]() -> asio::awaitable<void> {
        {
          PgLease lease = co_await pool.acquire("first");
          try {
            co_await lease->pipeline(queuedInPart);
          } catch (const std::exception& failure) {
            refusal = failure.what();
          }
        }
        PgLease next = co_await pool.acquire("second");
        PgResult result = co_await next->query(secondRequest);
        answer = std::string(result.text(0, 0));
      },
      asio::detached);
  ASSERT_TRUE(runUntil(context, [&] { return !answer.empty(); }));
  EXPECT_NE(refusal, "");
  EXPECT_EQ(answer, "meant for the second request");
}

// The most of something held at once, as the holders on every thread count it.
class Peak {
public:
  void enter() {
    int now = ++current;
    for (int seen = most.load(); now > seen && !most.compare_exchange_weak(seen, now);) {
    }
  }
  void leave() { --current; }
  int highest() const { return most.load(); }

private:
  std::atomic<int> current = 0, most = 0;
};

TEST(PgPoolThreads, RequestsOnManyLoopsAtOnceStayWithinThePoolAndEachAccountsShare) {
  testing::Backend backend;
  const std::vector<std::string> accounts{"", "ada", "bo"};
  // Made before the threads start, which only look their account up.
  std::map<std::string, Peak> heldBy;
  for (const std::string& account : accounts) heldBy[account];
  Peak held;
  std::mutex lock;
  std::map<std::string, std::set<std::thread::id>> threadsOfSession;
  std::atomic<int> answered = 0;
  std::vector<std::string> failures;
  {
    IoThreads loops(6);
    // Its connections wait on the loops, which must outlive it.
    PgPool pool(backend.url(), 3, std::chrono::seconds(20), 2);
    for (int request = 0; request < 240; ++request) {
      const std::string account = accounts[request % accounts.size()];
      asio::co_spawn(
          loops.next({}),
          [&, account]() -> asio::awaitable<void> {
            try {
              PgLease lease = co_await pool.acquire(account);
              held.enter();
              heldBy.at(account).enter();
              // A named statement: g++ 12 destroys the temporaries of a co_await expression twice.
              const PgStatement which{"select pg_backend_pid()::text from pg_sleep(0.002)"};
              PgResult session = co_await lease->query(which);
              heldBy.at(account).leave();
              held.leave();
              const std::lock_guard guard(lock);
              threadsOfSession[std::string(session.text(0, 0))].insert(std::this_thread::get_id());
              ++answered;
            } catch (const std::exception& failure) {
              const std::lock_guard guard(lock);
              failures.push_back(failure.what());
            }
          },
          asio::detached);
    }
    loops.join();
  }
  EXPECT_EQ(answered.load(), 240);
  EXPECT_TRUE(failures.empty()) << failures.front();
  EXPECT_LE(held.highest(), 3) << "more connections out at once than the pool holds";
  for (const char* account : {"ada", "bo"})
    EXPECT_LE(heldBy.at(account).highest(), 2) << account << " held more than its share";
  EXPECT_LE(threadsOfSession.size(), 3u);
  bool movedBetweenLoops = false;
  for (const auto& [session, threads] : threadsOfSession) movedBetweenLoops |= threads.size() > 1;
  EXPECT_TRUE(movedBetweenLoops) << "no connection served requests on more than one loop";
}

TEST(PgPoolThreads, ClosingEndsEveryWaitOnTheLoopWhereItWaits) {
  testing::Backend backend;
  std::atomic<int> ended = 0, unexpected = 0;
  auto counted = [&](auto work) -> asio::awaitable<void> {
    try {
      co_await work();
      ++unexpected;
    } catch (const boost::system::system_error& failure) {
      ++(failure.code() == asio::error::operation_aborted ? ended : unexpected);
    }
  };
  {
    IoThreads loops(4);
    PgPool pool(backend.url(), 2, std::chrono::seconds(60));
    // Two requests wait for the database, on two loops, and four more for a connection.
    for (int request = 0; request < 2; ++request)
      asio::co_spawn(loops.next({}), counted([&]() -> asio::awaitable<void> {
                       PgLease lease = co_await pool.acquire();
                       const PgStatement sleep{"select pg_sleep(60)"};
                       co_await lease->query(sleep);
                     }),
                     asio::detached);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (backend.sql("select count(*) from pg_stat_activity where query = 'select pg_sleep(60)'")[0][0] != "2" &&
           std::chrono::steady_clock::now() < deadline)
      std::this_thread::yield();
    for (int request = 0; request < 4; ++request)
      asio::co_spawn(loops.next({}), counted([&]() -> asio::awaitable<void> { co_await pool.acquire(); }),
                     asio::detached);
    pool.close();
    loops.join();
  }
  EXPECT_EQ(ended.load(), 6) << "every wait ends with operation_aborted once the pool closes";
  EXPECT_EQ(unexpected.load(), 0);
}

}  // namespace
}  // namespace quorvel::server
