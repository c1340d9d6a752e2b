/*
 * Parses JSON text on a pool of worker threads, then hands the value, or the exception that
 * parsing threw, back to the awaiting coroutine on that coroutine's own executor.
 */
#include "server/functions/json_parsers.h"

#include "server/gateway/client_json.h"

#include <boost/asio/associated_executor.hpp>
#include <boost/asio/async_result.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/asio/use_awaitable.hpp>

#include <exception>

namespace quorvel::server {

namespace asio = boost::asio;

JsonParsers::JsonParsers(size_t threads) : workers(std::make_unique<asio::thread_pool>(threads)) {}

JsonParsers::~JsonParsers() { workers->join(); }

// Plain handlers rather than a coroutine on the pool: g++ 12 destroys the temporaries of a co_await expression twice.
asio::awaitable<nlohmann::json> JsonParsers::parse(std::string_view text) {
  return asio::async_initiate<const asio::use_awaitable_t<>, void(std::exception_ptr, nlohmann::json)>(
      [this](auto handler, std::string_view text) {
        // Fetched before the handler is moved into the posted job, since a moved-from handler can
        // no longer be asked for it.
        auto resume = asio::get_associated_executor(handler);
        asio::post(*workers, [handler = std::move(handler), text, resume]() mutable {
          // Stays null when parsing returns, even with a discarded value; a non-null one is
          // rethrown from the caller's co_await.
          std::exception_ptr failure;
          nlohmann::json value;
          try {
            value = parseClientJson(text);
          } catch (...) {
            failure = std::current_exception();  // out of memory
          }
          asio::post(resume, [handler = std::move(handler), failure, value = std::move(value)]() mutable {
            std::move(handler)(failure, std::move(value));
          });
        });
      },
      asio::use_awaitable, text);
}

}  // namespace quorvel::server
