#include "platform/runtime/main_queue.h"

#include <boost/asio/post.hpp>
#include <cstdio>
#include <cstdlib>

namespace quorvel {

MainQueue& MainQueue::shared() {
  static MainQueue queue;
  return queue;
}

void MainQueue::post(std::function<void()> work) { boost::asio::post(ioContext, std::move(work)); }

void MainQueue::adoptCurrentThread() {
  ownerThread = std::this_thread::get_id();
  if (ioContext.stopped()) ioContext.restart();
}

void MainQueue::run() {
  adoptCurrentThread();
  auto keepRunning = boost::asio::make_work_guard(ioContext);
  ioContext.run();
}

std::size_t MainQueue::runReady() {
  adoptCurrentThread();
  return ioContext.poll();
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
