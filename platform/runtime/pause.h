#pragma once
// Waits for work that only paces itself (an animation's beat, a delay before a sheet
// appears): a cancelled pause counts as over, so what follows it still runs. Code that
// must stop when cancelled awaits `Clock::sleep` instead, which ends with a
// `CancellationError`.
//
//   co_await pause(0.35);
//   scroll("free-gap", ScrollAnchor::center, true);

#include "platform/runtime/awaitable.h"
#include "platform/runtime/clock.h"

namespace quorvel {

Awaitable<void> pause(double seconds, Clock& clock = Clock::shared());

}  // namespace quorvel
