/*
 * Runs one event loop per thread, kept alive by a work guard, and hands the loops out in rotation.
 * They end either by draining, when join() drops the guards and waits, or by being stopped with
 * work still queued, in the destructor.
 */
#include "server/gateway/io_threads.h"

#include "server/gateway/log.h"

#include <algorithm>

namespace quorvel::server {

IoThreads::IoThreads(size_t count) {
  for (size_t index = 0; index < count; ++index) {
    auto loop = std::make_unique<Loop>();
    // The guard must be in place before the thread starts, or run() would find no work and return
    // at once.
    loop->guard.emplace(loop->context.get_executor());
    loop->thread = std::thread([context = &loop->context] {
      // A handler that throws ends only its own connection's work, never the loop.
      for (;;) {
        try {
          context->run();
          return;
        } catch (const std::exception& failure) {
          logLine(std::string("[gateway] a connection's work failed: ") + failure.what());
        }
      }
    });
    loops.push_back(std::move(loop));
  }
}

IoThreads::~IoThreads() {
  release();
  for (const auto& loop : loops) {
    loop->context.stop();
    if (loop->thread.joinable()) loop->thread.join();
  }
}

boost::asio::any_io_executor IoThreads::next(const boost::asio::any_io_executor& fallback) {
  if (loops.empty()) return fallback;
  return loops[turn.fetch_add(1, std::memory_order_relaxed) % loops.size()]->context.get_executor();
}

void IoThreads::join() {
  release();
  for (const auto& loop : loops)
    if (loop->thread.joinable()) loop->thread.join();
}

void IoThreads::release() {
  for (const auto& loop : loops) loop->guard.reset();
}

size_t defaultIoThreads(size_t cap) {
  // hardware_concurrency() may report 0, and raising that to 1 keeps the subtraction from
  // wrapping. 8 cores give 7 threads; 1 core gives 0.
  const size_t cores = std::max(1u, std::thread::hardware_concurrency());
  return std::min(cap, cores - 1);
}

}  // namespace quorvel::server
