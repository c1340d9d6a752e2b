#pragma once
// A few threads that parse the megabytes of a scan's JSON body, too long a job for
// a gateway loop: it runs there while the loop serves everyone else, and the
// awaiting request resumes on its own loop with the value.
//
//   nlohmann::json body = co_await parsers.parse(request.body);

#include "platform/foundation/json.h"

#include <boost/asio/awaitable.hpp>

#include <memory>
#include <string_view>

namespace boost::asio {
class thread_pool;
}

namespace quorvel::server {

class JsonParsers {
public:
  explicit JsonParsers(size_t threads);
  ~JsonParsers();
  JsonParsers(const JsonParsers&) = delete;
  JsonParsers& operator=(const JsonParsers&) = delete;

  // As parseClientJson: a discarded value for text that is no JSON or goes beyond its
  // bounds. `text` must outlive the await.
  boost::asio::awaitable<nlohmann::json> parse(std::string_view text);

private:
  std::unique_ptr<boost::asio::thread_pool> workers;
};

}  // namespace quorvel::server
