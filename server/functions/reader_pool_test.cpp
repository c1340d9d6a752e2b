// The reader threads: a reading that waits for a free thread is told when it was
// handed in, so its budget counts the wait; results and failures reach the caller.
#include "server/functions/reader_pool.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/io_context.hpp>

#include <gtest/gtest.h>

#include <future>
#include <stdexcept>

namespace quorvel::server {
namespace {

namespace asio = boost::asio;
using Instant = ReaderPool::HandedIn;

TEST(ReaderPool, AReadingQueuedBehindAnotherIsToldWhenItWasHandedIn) {
  ReaderPool readers(1);
  asio::io_context loop;
  std::promise<void> releaseFirst;
  std::shared_future<void> released = releaseFirst.get_future().share();
  Instant secondHandedIn{}, secondStarted{};
  std::string failure;
  asio::co_spawn(
      loop,
      [&]() -> asio::awaitable<void> {
        auto holdTheThread = [released](Instant) {
          released.wait();
          return 1;
        };
        co_await readers.run(std::move(holdTheThread));
      },
      asio::detached);
  asio::co_spawn(
      loop,
      [&]() -> asio::awaitable<void> {
        secondHandedIn = co_await readers.run([&secondStarted](Instant handedIn) {
          secondStarted = std::chrono::steady_clock::now();
          return handedIn;
        });
        try {
          co_await readers.run([](Instant) -> int { throw std::runtime_error("unreadable"); });
        } catch (const std::runtime_error& error) {
          failure = error.what();
        }
      },
      asio::detached);
  // Both readings are handed in before the loop lets the first one go.
  loop.poll();
  const Instant whileWaiting = std::chrono::steady_clock::now();
  releaseFirst.set_value();
  loop.run();
  EXPECT_LT(secondHandedIn, whileWaiting) << "handed in while the only thread was busy";
  EXPECT_GT(secondStarted, whileWaiting) << "it began only once the thread was free";
  EXPECT_EQ(failure, "unreadable");
}

}  // namespace
}  // namespace quorvel::server
