/*
 * Runs the handlers of one io_context on whichever thread last called a run method. Each of those
 * methods first makes its thread the owner, then opens a `WorkScope` around the handlers, which is
 * how code deeper down can tell it is inside the queue's work.
 */
#include "platform/runtime/main_queue.h"

#include <chrono>

#include <boost/asio/post.hpp>
#include <cstdio>
#include <cstdlib>

namespace quorvel {

namespace {

// A count and not a flag, because scopes nest: when a handler runs the queue again, closing the
// inner scope goes from 2 to 1 and the thread still counts as running work.
thread_local int openWorkScopes = 0;

}  // namespace

MainQueue::WorkScope::WorkScope() { ++openWorkScopes; }

MainQueue::WorkScope::~WorkScope() { --openWorkScopes; }

bool MainQueue::runsWorkOnThisThread() { return openWorkScopes > 0; }

MainQueue& MainQueue::shared() {
  static MainQueue queue;
  return queue;
}

void MainQueue::post(std::function<void()> work) { boost::asio::post(ioContext, std::move(work)); }

void MainQueue::adoptCurrentThread() {
  ownerThread.store(std::this_thread::get_id(), std::memory_order_relaxed);
  // A stopped context returns from its run calls at once until it is restarted.
  if (ioContext.stopped()) ioContext.restart();
}

void MainQueue::run() {
  adoptCurrentThread();
  // Keeps `run` waiting while no handler is pending, so that `stop` ends it and not an empty
  // queue.
  auto keepRunning = boost::asio::make_work_guard(ioContext);
  const WorkScope running;
  ioContext.run();
}

std::size_t MainQueue::runReady() {
  adoptCurrentThread();
  const WorkScope running;
  return ioContext.poll();
}

bool MainQueue::runUntil(const std::function<bool()>& done, double seconds) {
  adoptCurrentThread();
  ioContext.restart();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  // The condition comes before the deadline, so one that already holds gives true even with zero
  // seconds.
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    const WorkScope running;
    ioContext.run_one_for(std::chrono::milliseconds(10));
  }
  return true;
}

void MainQueue::stop() { ioContext.stop(); }

#ifndef NDEBUG
void assertOnMainQueue() {
  if (MainQueue::shared().isCurrentThread()) return;
  std::fputs("main-queue state touched from another thread\n", stderr);
  std::abort();
}
#endif

}  // namespace quorvel
