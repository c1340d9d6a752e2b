/*
 * Runs coroutines on the main queue and tracks each through one TaskState, shared by the handles,
 * the spawned coroutine and its completion handler. Work is spawned on the state's cancellation
 * slot; when it ends, the handler marks the state finished, wakes the waiters, then calls the
 * caller's completion. Cancelling sets a flag at once and posts the signal to the main queue, so
 * the request reaches work not yet begun as well as work suspended at an await.
 */
#include "platform/runtime/task.h"

#include <boost/asio/bind_cancellation_slot.hpp>
#include <boost/asio/cancellation_signal.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/this_coro.hpp>
#include <utility>

#include "platform/runtime/main_queue.h"
#include "platform/runtime/task_state.h"

namespace quorvel {

bool isCancellation(const std::exception_ptr& error) {
  if (!error) return false;
  try {
    std::rethrow_exception(error);
  } catch (const CancellationError&) {
    return true;
  } catch (const boost::system::system_error& systemError) {
    return systemError.code() == boost::asio::error::operation_aborted;
  } catch (const std::nested_exception& nested) {
    // What std::throw_with_nested throws also derives from std::nested_exception, so the test
    // follows the chain down. With nothing nested the pointer is null and the recursion ends in
    // false.
    return isCancellation(nested.nested_ptr());
  } catch (...) {
    return false;
  }
}

Awaitable<void> checkCancellation() {
  auto state = co_await boost::asio::this_coro::cancellation_state;
  if (state.cancelled() != boost::asio::cancellation_type::none) throw CancellationError();
}

namespace {

Awaitable<void> runUnlessCancelled(std::shared_ptr<TaskState> state, Awaitable<void> work) {
  // An awaitable runs nothing until it is awaited, so throwing here ends the task before the first
  // statement of `work`.
  if (state->cancelled) throw CancellationError();
  co_await std::move(work);
}

// The closure is a parameter, so it lives in this coroutine's frame until the work ends.
Awaitable<void> runOwning(std::function<Awaitable<void>()> makeWork) { co_await makeWork(); }

}  // namespace

Task Task::start(Awaitable<void> work, Completion onFinish) {
  auto state = std::make_shared<TaskState>();
  boost::asio::co_spawn(MainQueue::shared().executor(), runUnlessCancelled(state, std::move(work)),
                        boost::asio::bind_cancellation_slot(
                            state->signal.slot(), [state, onFinish = std::move(onFinish)](std::exception_ptr error) {
                              state->finished = true;
                              // The list is emptied before the callbacks run, so one that adds a
                              // waiter cannot disturb the loop. `finished` is set first because
                              // waitForEnd reads it on waking to tell this end from its own
                              // cancellation.
                              for (const auto& wake : std::exchange(state->endWaiters, {})) wake();
                              if (onFinish) onFinish(error);
                            }));
  return Task(state);
}

Task Task::start(std::function<Awaitable<void>()> makeWork, Completion onFinish) {
  return start(runOwning(std::move(makeWork)), std::move(onFinish));
}

void Task::cancel() const {
  if (!state || state->finished || state->cancelled) return;
  state->cancelled = true;
  // The signal belongs to the main queue; emitting it there also covers a task that has not started yet.
  MainQueue::shared().post([state = state] {
    // The work may have ended after the request was posted, so the flag is read again here.
    if (!state->finished) state->signal.emit(boost::asio::cancellation_type::terminal);
  });
}

bool Task::isCancelled() const { return state && state->cancelled; }

bool Task::isFinished() const { return state && state->finished; }

}  // namespace quorvel
