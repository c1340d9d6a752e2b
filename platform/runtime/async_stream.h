#pragma once
// A stream of values produced on the main queue and awaited by one task there: the
// authentication events and the realtime changes. `next` waits for the next value and
// gives none once the stream is finished; cancelling the waiting task ends the wait
// with a cancellation.
//
//   AsyncStream<AuthEvent> events = client.auth().events();
//   while (auto event = co_await events.next()) apply(*event);

#include <deque>
#include <memory>
#include <optional>

#include "platform/runtime/awaitable.h"

namespace quorvel {

// Wakes the one task waiting on it; a wake with nobody waiting is kept for the next wait.
class StreamWakeup {
public:
  StreamWakeup();
  ~StreamWakeup();
  StreamWakeup(const StreamWakeup&) = delete;
  StreamWakeup& operator=(const StreamWakeup&) = delete;

  Awaitable<void> wait();
  void wake();

private:
  struct Impl;
  std::shared_ptr<Impl> impl;
};

template <class Value>
class AsyncStream {
public:
  AsyncStream() : state(std::make_shared<State>()) {}

  void push(Value value) const {
    if (state->finished) return;
    state->values.push_back(std::move(value));
    state->wakeup.wake();
  }

  void finish() const {
    state->finished = true;
    state->wakeup.wake();
  }

  Awaitable<std::optional<Value>> next() const {
    auto held = state;
    while (held->values.empty() && !held->finished) co_await held->wakeup.wait();
    if (held->values.empty()) co_return std::nullopt;
    Value value = std::move(held->values.front());
    held->values.pop_front();
    co_return value;
  }

private:
  struct State {
    std::deque<Value> values;
    bool finished = false;
    StreamWakeup wakeup;
  };
  std::shared_ptr<State> state;
};

}  // namespace quorvel
