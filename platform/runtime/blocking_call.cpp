#include "platform/runtime/blocking_call.h"

#include <cstdio>
#include <cstdlib>

#include "platform/runtime/main_queue.h"

namespace quorvel {

namespace {

thread_local int openAllowances = 0;

}  // namespace

bool blockingHoldsUpTheMainQueue() { return MainQueue::runsWorkOnThisThread() && openAllowances == 0; }

ScopedBlockingCall::ScopedBlockingCall([[maybe_unused]] const char* what) {
#ifndef NDEBUG
  if (!blockingHoldsUpTheMainQueue()) return;
  std::fprintf(stderr, "%s on the main queue holds up the page: run it on the worker pool\n", what);
  std::abort();
#endif
}

ScopedAllowBlocking::ScopedAllowBlocking() { ++openAllowances; }

ScopedAllowBlocking::~ScopedAllowBlocking() { --openAllowances; }

}  // namespace quorvel
