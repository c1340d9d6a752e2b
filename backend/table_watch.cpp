#include "backend/table_watch.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/deferred.hpp>
#include <boost/asio/experimental/parallel_group.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>

#include "platform/foundation/uuid.h"
#include "platform/runtime/task.h"

namespace quorvel {

namespace asio = boost::asio;

namespace {

// The change in a local, not in the loop condition: g++ 12 destroys the temporaries of a co_await expression twice.
Awaitable<void> relay(AsyncStream<PostgresChange> changes, std::function<void()> onChange) {
  for (;;) {
    std::optional<PostgresChange> change = co_await changes.next();
    if (!change) co_return;
    onChange();
  }
}

}  // namespace

Awaitable<void> watchTables(BackendClient& client, std::string prefix, std::vector<std::string> tables,
                            std::function<void()> onChange) {
  RealtimeChannel channel = client.realtime().channel(prefix + makeUUID());
  std::vector<AsyncStream<PostgresChange>> streams;
  for (const std::string& table : tables) streams.push_back(channel.onPostgresChange({"*", "public", table, ""}));
  // What changed while the connection was away never arrives as changes: a rejoin counts as one.
  channel.onRejoin(onChange);
  bool cancelled = false;
  try {
    co_await channel.subscribe();
  } catch (...) {
    cancelled = isCancellation(std::current_exception());
  }
  if (!cancelled) {
    const auto executor = co_await asio::this_coro::executor;
    using Relay = decltype(asio::co_spawn(executor, relay(streams.front(), onChange), asio::deferred));
    std::vector<Relay> relays;
    for (const AsyncStream<PostgresChange>& stream : streams)
      relays.push_back(asio::co_spawn(executor, relay(stream, onChange), asio::deferred));
    co_await asio::experimental::make_parallel_group(std::move(relays))
        .async_wait(asio::experimental::wait_for_all(), asio::use_awaitable);
  }
  channel.remove();
}

}  // namespace quorvel
