/*
 * Sleeps on the given clock and takes a cancellation as a normal end, while other exceptions still
 * reach the caller.
 */
#include "platform/runtime/pause.h"

#include "platform/runtime/task.h"

namespace quorvel {

Awaitable<void> pause(double seconds, Clock& clock) {
  try {
    co_await clock.sleep(seconds);
  } catch (const CancellationError&) {
  }
}

}  // namespace quorvel
