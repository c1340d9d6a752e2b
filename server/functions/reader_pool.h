#pragma once
// A few threads for synchronous work too long for a gateway loop (the parsing of
// a scan's megabytes of JSON): it runs there while the loop serves everyone else,
// and the awaiting request resumes on its own loop with the result or the work's
// exception. The work is told when it was handed in, so that work with a time
// budget can count the wait for a free thread against it.
//
//   auto body = co_await parsers.run([&](auto handedIn) { return parseClientJson(text); });

#include <boost/asio/associated_executor.hpp>
#include <boost/asio/async_result.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/asio/use_awaitable.hpp>

#include <chrono>
#include <exception>
#include <type_traits>

namespace quorvel::server {

class ReaderPool {
public:
  explicit ReaderPool(size_t threads) : workers(threads) {}
  ~ReaderPool() { workers.join(); }
  ReaderPool(const ReaderPool&) = delete;
  ReaderPool& operator=(const ReaderPool&) = delete;

  // `work` runs on a worker thread; what it refers to must outlive the await.
  // Plain handlers rather than a coroutine on the pool: g++ 12 destroys the temporaries of a co_await expression twice.
  using HandedIn = std::chrono::steady_clock::time_point;

  template <typename Work>
  boost::asio::awaitable<std::invoke_result_t<Work&, HandedIn>> run(Work work) {
    using Result = std::invoke_result_t<Work&, HandedIn>;
    return boost::asio::async_initiate<const boost::asio::use_awaitable_t<>, void(std::exception_ptr, Result)>(
        [this](auto handler, Work work) {
          auto resume = boost::asio::get_associated_executor(handler);
          const HandedIn handedIn = std::chrono::steady_clock::now();
          boost::asio::post(workers, [handler = std::move(handler), work = std::move(work), resume,
                                      handedIn]() mutable {
            std::exception_ptr failure;
            Result result{};
            try {
              result = work(handedIn);
            } catch (...) {
              failure = std::current_exception();
            }
            boost::asio::post(resume, [handler = std::move(handler), failure, result = std::move(result)]() mutable {
              std::move(handler)(failure, std::move(result));
            });
          });
        },
        boost::asio::use_awaitable, std::move(work));
  }

private:
  boost::asio::thread_pool workers;
};

}  // namespace quorvel::server
