#pragma once
// Awaiting a started task to its end, which is how a serial queue is written: each
// new task first waits for the one queued before it, then does its own work.
//
//   Task previous = scheduleQueue;
//   scheduleQueue = Task::start([](Task previous, ScheduleWrite write) -> Awaitable<void> {
//     co_await waitForEnd(previous);
//     co_await write.run();
//   }(previous, write));

#include "platform/runtime/awaitable.h"
#include "platform/runtime/task.h"

namespace quorvel {

// Resumes once `task` has ended, however it ended: its failure or cancellation is its
// own and is not thrown here, so a failed write never holds back the next. An empty or
// finished task resumes at once. Cancelling the waiting task ends the wait with a
// cancellation and leaves `task` running. Main queue only.
Awaitable<void> waitForEnd(Task task);

}  // namespace quorvel
