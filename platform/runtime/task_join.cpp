#include "platform/runtime/task_join.h"

#include <memory>

#include <boost/asio/redirect_error.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>

#include "platform/runtime/main_queue.h"
#include "platform/runtime/task_state.h"

namespace quorvel {

Awaitable<void> waitForEnd(Task task) {
  assertOnMainQueue();
  const std::shared_ptr<TaskState> state = task.state;
  if (!state || state->finished) co_return;
  // A timer that never fires on its own: the end of the task cancels it, and so does a
  // cancellation of the waiting task, which the finished flag tells apart.
  auto wake = std::make_shared<boost::asio::steady_timer>(co_await boost::asio::this_coro::executor,
                                                          boost::asio::steady_timer::time_point::max());
  state->endWaiters.push_back([weakWake = std::weak_ptr(wake)] {
    if (const auto timer = weakWake.lock()) timer->cancel();
  });
  boost::system::error_code ended;
  co_await wake->async_wait(boost::asio::redirect_error(boost::asio::use_awaitable, ended));
  if (!state->finished) throw CancellationError();
}

}  // namespace quorvel
