#pragma once
// The schedule's live channel: one realtime channel "schedule-live-<UUID>" with a
// listener for every change of each of the six planner tables. Every change calls
// `onChange` once; what changed is not read. Runs until its task is cancelled, then
// removes the channel and returns; it never throws, and a refused subscription only
// means that no change ever arrives.
//
//   scheduleLive = Task::start(runScheduleChannel(auth.client(), [&] { model.schedulePullSoon(); }));

#include <functional>

#include "backend/backend_client.h"

namespace quorvel {

Awaitable<void> runScheduleChannel(BackendClient& client, std::function<void()> onChange);

}  // namespace quorvel
