#pragma once
// Threads, each running an event loop of its own, that the gateway's client
// connections are spread over: the reading, parsing and writing of requests
// and WebSocket frames, and the handling of each request, use the machine's
// cores. What the requests share (the database pool, the session cache, the
// rate limits) is safe to use from all of them; the realtime hub has a loop
// of its own. With no threads, connections stay on the gateway's own loop.
//
//   IoThreads threads(4);
//   auto executor = threads.next(home);  // the loop of the next connection
//   ...
//   threads.join();                      // they end once their connections have unwound

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>

#include <atomic>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace quorvel::server {

class IoThreads {
public:
  explicit IoThreads(size_t count);
  // Stops the loops and waits for their threads; by then no connection may be left on them.
  ~IoThreads();
  IoThreads(const IoThreads&) = delete;
  IoThreads& operator=(const IoThreads&) = delete;

  // The loop of the next connection, taking turns; `fallback` when there are no threads.
  boost::asio::any_io_executor next(const boost::asio::any_io_executor& fallback);
  // The loops keep running while work is left on them, and no longer wait for more.
  void release();
  // Releases the loops and waits until they have run out of work.
  void join();

private:
  using Guard = boost::asio::executor_work_guard<boost::asio::io_context::executor_type>;
  struct Loop {
    boost::asio::io_context context{1};
    std::optional<Guard> guard;
    std::thread thread;
  };
  std::vector<std::unique_ptr<Loop>> loops;
  std::atomic<size_t> turn = 0;
};

// The threads a gateway spreads its connections over when not told: one per
// core besides the gateway's own, at most `cap`.
size_t defaultIoThreads(size_t cap = 16);

}  // namespace quorvel::server
