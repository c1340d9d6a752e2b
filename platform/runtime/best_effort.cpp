#include "platform/runtime/best_effort.h"

#include <boost/asio/this_coro.hpp>

#include "platform/runtime/clock.h"

namespace quorvel {

Awaitable<void> bestEffort(Awaitable<void> work) {
  try {
    co_await std::move(work);
  } catch (...) {
    if (isCancellation(std::current_exception())) throw;
  }
}

Awaitable<bool> succeeded(Awaitable<void> work) {
  try {
    co_await std::move(work);
  } catch (...) {
    if (isCancellation(std::current_exception())) throw;
    co_return false;
  }
  co_return true;
}

Awaitable<void> sleepThroughCancellation(double seconds, Clock& clock) {
  // A cancelled task would throw at each of its awaits from now on; its waits of this kind
  // end at once instead and the task runs on.
  const boost::asio::cancellation_state state = co_await boost::asio::this_coro::cancellation_state;
  if (state.cancelled() != boost::asio::cancellation_type::none) {
    co_await boost::asio::this_coro::throw_if_cancelled(false);
    co_return;
  }
  try {
    co_await clock.sleep(seconds);
  } catch (...) {
    if (!isCancellation(std::current_exception())) throw;
  }
  if ((co_await boost::asio::this_coro::cancellation_state).cancelled() != boost::asio::cancellation_type::none)
    co_await boost::asio::this_coro::throw_if_cancelled(false);
}

}  // namespace quorvel
