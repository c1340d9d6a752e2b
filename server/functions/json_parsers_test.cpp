// The parsers' threads: each scan body reaches the request that awaits it, on the
// request's own loop, as its value or a discarded one when it is no JSON.
#include "server/functions/json_parsers.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/io_context.hpp>

#include <gtest/gtest.h>

#include <thread>

namespace quorvel::server {
namespace {

namespace asio = boost::asio;
using nlohmann::json;

TEST(JsonParsers, EachBodyReachesTheRequestAwaitingItOnItsOwnLoop) {
  struct Case {
    std::string body;
    json parsed;  // discarded when the body is no JSON
    std::thread::id resumedOn;
  };
  std::vector<Case> cases{
      {R"({"image": "/9j/4AAQ", "mime": "image/jpeg"})", {{"image", "/9j/4AAQ"}, {"mime", "image/jpeg"}}, {}},
      {R"({"images": ["/9j/", )", json(json::value_t::discarded), {}},
      {R"({"image": "iVBORw0K", "mime": "image/jpeg", "today": "2025-03-10"})",
       {{"image", "iVBORw0K"}, {"mime", "image/jpeg"}, {"today", "2025-03-10"}},
       {}},
  };
  // Fewer threads than bodies: the later ones wait for a free thread.
  JsonParsers parsers(2);
  asio::io_context loop;
  std::vector<json> parsed(cases.size());
  for (std::size_t index = 0; index < cases.size(); ++index)
    asio::co_spawn(
        loop,
        [&, index]() -> asio::awaitable<void> {
          parsed[index] = co_await parsers.parse(cases[index].body);
          cases[index].resumedOn = std::this_thread::get_id();
        },
        asio::detached);
  loop.run();
  for (std::size_t index = 0; index < cases.size(); ++index) {
    if (cases[index].parsed.is_discarded()) EXPECT_TRUE(parsed[index].is_discarded()) << cases[index].body;
    else EXPECT_EQ(parsed[index], cases[index].parsed) << cases[index].body;
    EXPECT_EQ(cases[index].resumedOn, std::this_thread::get_id()) << cases[index].body;
  }
}

}  // namespace
}  // namespace quorvel::server
