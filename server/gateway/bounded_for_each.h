#pragma once
// Runs work(0) … work(count - 1) as coroutines on the caller's executor, at
// most `parallel` at a time, and waits for all; `work` catches what it throws.
//
//   co_await boundedForEach(chunks.size(), 4, [&](size_t index) -> asio::awaitable<void> { ... });

#include <boost/asio/awaitable.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>

#include <algorithm>
#include <cstddef>

namespace quorvel::server {

template <typename Work>
boost::asio::awaitable<void> boundedForEach(size_t count, size_t parallel, Work work) {
  auto executor = co_await boost::asio::this_coro::executor;
  size_t next = 0, running = 0;
  boost::asio::steady_timer allDone(executor, boost::asio::steady_timer::time_point::max());
  auto worker = [&]() -> boost::asio::awaitable<void> {
    while (next < count) co_await work(next++);
    if (--running == 0) allDone.cancel();
  };
  for (size_t started = 0; started < std::min(count, parallel); ++started) {
    ++running;
    boost::asio::co_spawn(executor, worker(), boost::asio::detached);
  }
  if (running == 0) co_return;
  boost::system::error_code ignored;
  co_await allDone.async_wait(boost::asio::redirect_error(boost::asio::use_awaitable, ignored));
}

}  // namespace quorvel::server
