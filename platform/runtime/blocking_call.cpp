/*
 * Detects blocking calls made while the main queue runs its work. Every build counts them, and a
 * debug build also aborts unless an allowance is open on the thread.
 */
#include "platform/runtime/blocking_call.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "platform/runtime/main_queue.h"

namespace quorvel {

namespace {

// A count rather than a flag, so allowances nest; being per thread, one opened here does not
// excuse another thread.
thread_local int openAllowances = 0;
std::atomic<std::size_t> madeInMainQueueWork = 0;

}  // namespace

bool blockingHoldsUpTheMainQueue() { return MainQueue::runsWorkOnThisThread() && openAllowances == 0; }

std::size_t blockingCallsInMainQueueWork() { return madeInMainQueueWork.load(); }

ScopedBlockingCall::ScopedBlockingCall([[maybe_unused]] const char* what) {
  // Counted before the allowance is looked at, so allowed calls show up too.
  if (MainQueue::runsWorkOnThisThread()) ++madeInMainQueueWork;
#ifndef NDEBUG
  if (!blockingHoldsUpTheMainQueue()) return;
  std::fprintf(stderr, "%s on the main queue holds up the page: run it on the worker pool\n", what);
  std::abort();
#endif
}

ScopedAllowBlocking::ScopedAllowBlocking() { ++openAllowances; }

ScopedAllowBlocking::~ScopedAllowBlocking() { --openAllowances; }

}  // namespace quorvel
