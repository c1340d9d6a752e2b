// The channel locks against the real database: the takes and releases of many
// users waiting at once go out together in a few round trips, while each user's
// own go one after the other in the order asked; and sessions on several
// threads at once each get a slot once, within their user's cap.

#include "server/gateway/channel_locks.h"
#include "server/gateway/io_threads.h"
#include "server/gateway/testing/backend_fixture.h"

#include <gtest/gtest.h>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace quorvel::server {
namespace {

namespace asio = boost::asio;

// Users told apart by their first 32 bits, as the locks tell them apart.
std::string userNumber(int number) {
  char text[40];
  std::snprintf(text, sizeof text, "%08x-0000-4000-8000-000000000000", 0x10000000 + number);
  return text;
}

// The advisory locks held on the database, by any session.
int advisoryLocksHeld(const testing::Backend& backend) {
  return std::stoi(
      *backend.sql("select count(*)::text from pg_locks l join pg_database d on d.oid = l.database "
                   "where l.locktype = 'advisory' and d.datname = current_database()")[0][0]);
}

// The locks' own loop on a thread, as the gateway's realtime side has it.
class LocksLoop {
public:
  LocksLoop() : guard(context.get_executor()) {}
  ~LocksLoop() { stop(); }
  void start() {
    thread = std::thread([this] { context.run(); });
  }
  // Once what is left on the loop has run; the locks may go after that.
  void stop() {
    guard.reset();
    if (thread.joinable()) thread.join();
  }
  asio::io_context context;

private:
  asio::executor_work_guard<asio::io_context::executor_type> guard;
  std::thread thread;
};

// Runs the loop until `done` holds, or fails after a while.
template <typename Condition>
bool runUntil(asio::io_context& context, Condition done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done() && std::chrono::steady_clock::now() < deadline) {
    context.restart();
    context.run_for(std::chrono::milliseconds(10));
  }
  return done();
}

TEST(ChannelLocks, TakesOfManyUsersShareRoundTripsAndEachUsersOwnGoInTheOrderAsked) {
  testing::Backend backend;
  constexpr int users = 200;
  struct Case {
    size_t perRoundTrip;
    size_t mostRoundTrips;
  };
  // Each user asks three or four times: four rounds when all users fit in one; 700 asks 64 at a time
  // take 11 rounds at best, 13 as the users' turns fall.
  for (const Case& test : {Case{1000, 4}, Case{64, 13}}) {
    SCOPED_TRACE("at most " + std::to_string(test.perRoundTrip) + " per round trip");
    asio::io_context callers;
    LocksLoop loop;
    ChannelLocks locks(loop.context.get_executor(), backend.url(), 3, test.perRoundTrip);
    // Every other user gives its first slot back between its second and third takes.
    std::vector<std::vector<std::optional<int>>> slots(users, std::vector<std::optional<int>>(3));
    std::atomic<int> finished = 0;
    for (int user = 0; user < users; ++user) {
      const std::string id = userNumber(user);
      const bool givesBack = user % 2 == 1;
      for (int turn = 0; turn < 3; ++turn) {
        if (turn == 2 && givesBack)
          asio::co_spawn(
              callers, [&, id]() -> asio::awaitable<void> { co_await locks.releaseNow(id, 0); }, asio::detached);
        asio::co_spawn(
            callers,
            [&, id, user, turn]() -> asio::awaitable<void> {
              slots[user][turn] = co_await locks.take(id);
              ++finished;
            },
            asio::detached);
      }
    }
    // Everything is asked before the locks' loop begins, so the rounds alone decide the round trips.
    callers.poll();
    loop.start();
    ASSERT_TRUE(runUntil(callers, [&] { return finished == 3 * users; }));

    for (int user = 0; user < users; ++user) {
      SCOPED_TRACE("user " + std::to_string(user));
      EXPECT_EQ(slots[user][0], std::optional<int>(0));
      EXPECT_EQ(slots[user][1], std::optional<int>(1));
      // The slot given back before the third take is free again; a user that kept both gets the last one.
      EXPECT_EQ(slots[user][2], std::optional<int>(user % 2 == 1 ? 0 : 2));
    }
    EXPECT_GE(locks.roundTrips(), 4u);
    EXPECT_LE(locks.roundTrips(), test.mostRoundTrips);
    EXPECT_EQ(advisoryLocksHeld(backend), 2 * users + users / 2);
    asio::post(loop.context, [&] { locks.close(); });
    loop.stop();
  }
}

TEST(ChannelLocks, SessionsOnManyThreadsAtOnceEachGetASlotOnceWithinTheirUsersCap) {
  testing::Backend backend;
  constexpr int users = 60, takesEach = 5, cap = 3;
  LocksLoop loop;
  loop.start();
  std::mutex lock;
  std::vector<std::vector<int>> taken(users);
  std::vector<std::string> failures;
  std::atomic<int> refused = 0;
  {
    IoThreads sessions(4);
    ChannelLocks locks(loop.context.get_executor(), backend.url(), cap);
    std::atomic<int> answered = 0;
    // Each user's takes come from different threads, in no order.
    for (int take = 0; take < takesEach; ++take)
      for (int user = 0; user < users; ++user)
        asio::co_spawn(
            sessions.next({}),
            [&, user]() -> asio::awaitable<void> {
              try {
                std::optional<int> slot = co_await locks.take(userNumber(user));
                const std::lock_guard guard(lock);
                if (slot) taken[user].push_back(*slot);
                else ++refused;
              } catch (const std::exception& failure) {
                const std::lock_guard guard(lock);
                failures.push_back(failure.what());
              }
              ++answered;
            },
            asio::detached);
    sessions.join();
    ASSERT_EQ(answered.load(), users * takesEach);
    ASSERT_TRUE(failures.empty()) << failures.front();
    EXPECT_EQ(refused.load(), users * (takesEach - cap));
    for (int user = 0; user < users; ++user) {
      std::vector<int> slots = taken[user];
      std::sort(slots.begin(), slots.end());
      EXPECT_EQ(slots, (std::vector<int>{0, 1, 2})) << "user " << user;
    }
    EXPECT_EQ(advisoryLocksHeld(backend), users * cap);

    // Given back from the threads at once, every slot is free again.
    IoThreads leaving(4);
    std::atomic<int> released = 0;
    for (int user = 0; user < users; ++user)
      for (int slot : taken[user])
        asio::co_spawn(
            leaving.next({}),
            [&, user, slot]() -> asio::awaitable<void> {
              co_await locks.releaseNow(userNumber(user), slot);
              ++released;
            },
            asio::detached);
    leaving.join();
    EXPECT_EQ(released.load(), users * cap);
    EXPECT_EQ(advisoryLocksHeld(backend), 0);
    asio::post(loop.context, [&] { locks.close(); });
    loop.stop();
  }
}

}  // namespace
}  // namespace quorvel::server
