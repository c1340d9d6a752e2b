/*
 * Parks one task on a timer that does not expire by itself; waking means cancelling that timer.
 * The woken flag carries a wake that comes before the wait, and several such wakes count as one.
 */
#include "platform/runtime/async_stream.h"

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>

#include "platform/runtime/task.h"

namespace quorvel {

struct StreamWakeup::Impl {
  std::optional<boost::asio::steady_timer> timer;
  bool woken = false;
};

StreamWakeup::StreamWakeup() : impl(std::make_shared<Impl>()) {}

StreamWakeup::~StreamWakeup() {
  if (impl->timer) impl->timer->cancel();
}

Awaitable<void> StreamWakeup::wait() {
  // Keeps the state alive if the StreamWakeup is destroyed during the wait.
  auto held = impl;
  if (!held->woken) {
    if (!held->timer) held->timer.emplace(co_await boost::asio::this_coro::executor);
    held->timer->expires_at(boost::asio::steady_timer::time_point::max());
    co_await held->timer->async_wait(boost::asio::as_tuple(boost::asio::use_awaitable));
    // A wake and a cancelled task both end the timer's wait, so the task's own cancellation state
    // tells them apart.
    const auto cancellation = co_await boost::asio::this_coro::cancellation_state;
    if (cancellation.cancelled() != boost::asio::cancellation_type::none) throw CancellationError();
  }
  held->woken = false;
}

void StreamWakeup::wake() {
  impl->woken = true;
  if (impl->timer) impl->timer->cancel();
}

}  // namespace quorvel
