#pragma once
// Awaits work whose failure the caller can do without, such as telling the backend
// about a preference or removing a photo that may not be there. Any failure gives
// nothing; a cancellation still ends the task that awaits it.
//
//   co_await bestEffort(backend.rpc("unregister_device", parameters));
//   std::optional<std::vector<SchoolInfo>> fetched = co_await bestEffort(auth.fetchSchools());
//   const bool removed = co_await succeeded(auth.removeFriend(id));

#include <exception>
#include <optional>

#include "platform/runtime/awaitable.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/task.h"

namespace quorvel {

// The value of `work`, or none when it failed.
template <class Value>
Awaitable<std::optional<Value>> bestEffort(Awaitable<Value> work) {
  try {
    co_return co_await std::move(work);
  } catch (...) {
    if (isCancellation(std::current_exception())) throw;
  }
  co_return std::nullopt;
}

Awaitable<void> bestEffort(Awaitable<void> work);

// Whether `work` ended without failing, for callers that tell the user about a failure
// but do not need its reason; a cancellation still ends the awaiting task.
Awaitable<bool> succeeded(Awaitable<void> work);

// Sleeps on the shared clock; a cancellation ends the sleep at once and counts as having
// slept, for waits that must run out their steps even in a cancelled task. From then on
// the task's awaits no longer throw merely because it was cancelled (its later sleeps of
// this kind end at once), so it runs to its end.
Awaitable<void> sleepThroughCancellation(double seconds, Clock& clock = Clock::shared());

}  // namespace quorvel
