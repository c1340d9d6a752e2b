#pragma once
// The main queue: the one sequence on which the app model, every store, the view
// layer and every callback run. Work from other threads posts itself here.
//
//   MainQueue::shared().post([] { store.apply(result); });
//   assertOnMainQueue();  // cheap check in debug builds

#include <atomic>
#include <functional>
#include <thread>

#include <boost/asio/io_context.hpp>

namespace quorvel {

class MainQueue {
public:
  static MainQueue& shared();

  boost::asio::io_context& context() { return ioContext; }
  boost::asio::io_context::executor_type executor() { return ioContext.get_executor(); }

  void post(std::function<void()> work);
  bool isCurrentThread() const { return std::this_thread::get_id() == ownerThread.load(std::memory_order_relaxed); }

  // Marks the calling thread as running the queue's work while it lives: the queue opens
  // one around its handlers, and a test harness that hands the page's events to the views
  // itself opens one around them. What must not hold up the queue checks it
  // (platform/runtime/blocking_call.h).
  class WorkScope {
  public:
    WorkScope();
    ~WorkScope();
    WorkScope(const WorkScope&) = delete;
    WorkScope& operator=(const WorkScope&) = delete;
  };
  // True inside a `WorkScope` on this thread.
  static bool runsWorkOnThisThread();

  // Runs until `stop`. The calling thread becomes the main thread.
  void run();
  // Runs every handler that is ready now, without waiting; returns how many ran.
  std::size_t runReady();
  // After `stop` too: runs handlers as they become ready until `done` holds or `seconds`
  // have passed, and tells whether it held. How a program winds down its work as it quits.
  bool runUntil(const std::function<bool()>& done, double seconds);
  void stop();

private:
  MainQueue() = default;
  void adoptCurrentThread();

  boost::asio::io_context ioContext;
  // Read from any thread (what asks whether it is the main one), written as a thread runs the queue.
  std::atomic<std::thread::id> ownerThread = std::this_thread::get_id();
};

#ifdef NDEBUG
inline void assertOnMainQueue() {}
#else
void assertOnMainQueue();
#endif

}  // namespace quorvel
