#include "server/gateway/channel_locks.h"

#include "server/gateway/pg_error.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>

#include <charconv>
#include <functional>

namespace quorvel::server {

namespace asio = boost::asio;

namespace {

// The first free slot, skipping the ones this session holds already: a session
// may take its own advisory locks again, so only other sessions' locks refuse.
const char* const takeStatement =
    "select s from generate_series(0, $2::int - 1) s "
    "where case when s = any($3::int[]) then false else pg_try_advisory_lock($1::int, s) end limit 1";
const char* const retakeStatement = "select pg_try_advisory_lock($1::int, $2::int)";
const char* const releaseStatement = "select pg_advisory_unlock($1::int, $2::int)";

std::string arrayOf(const std::set<int>& slots) {
  std::string text = "{";
  for (int slot : slots) text += (text.size() > 1 ? "," : "") + std::to_string(slot);
  return text + "}";
}

}  // namespace

struct ChannelLocks::Operation {
  explicit Operation(asio::any_io_executor executor) : done(executor, asio::steady_timer::time_point::max()) {}
  bool take = true;
  std::int32_t user = 0;
  int slot = -1;
  std::exception_ptr failure;
  asio::steady_timer done;
};

ChannelLocks::ChannelLocks(asio::any_io_executor executor, std::string databaseUrl, size_t cap)
    : executor(std::move(executor)), databaseUrl(std::move(databaseUrl)), capText(std::to_string(cap)) {}

ChannelLocks::~ChannelLocks() = default;

std::int32_t ChannelLocks::userKey(const std::string& userId) {
  std::uint32_t user = 0;
  auto [end, error] = std::from_chars(userId.data(), userId.data() + std::min<size_t>(8, userId.size()), user, 16);
  if (error != std::errc() || end != userId.data() + 8)
    user = static_cast<std::uint32_t>(std::hash<std::string>()(userId));
  return static_cast<std::int32_t>(user);
}

std::shared_ptr<ChannelLocks::Operation> ChannelLocks::enqueue(bool take, std::int32_t user, int slot) {
  auto operation = std::make_shared<Operation>(executor);
  operation->take = take;
  operation->user = user;
  operation->slot = slot;
  queue.push_back(operation);
  if (!working) {
    working = true;
    asio::co_spawn(executor, work(), asio::detached);
  }
  return operation;
}

asio::awaitable<void> ChannelLocks::finished(Operation& operation) {
  boost::system::error_code ignored;
  co_await operation.done.async_wait(asio::redirect_error(asio::use_awaitable, ignored));
  if (operation.failure) std::rethrow_exception(operation.failure);
}

asio::awaitable<std::optional<int>> ChannelLocks::take(const std::string& userId) {
  if (closed) throw boost::system::system_error(asio::error::operation_aborted);
  auto operation = enqueue(true, userKey(userId), -1);
  co_await finished(*operation);
  co_return operation->slot < 0 ? std::nullopt : std::optional<int>(operation->slot);
}

void ChannelLocks::release(const std::string& userId, int slot) {
  if (!closed) enqueue(false, userKey(userId), slot);
}

asio::awaitable<void> ChannelLocks::releaseNow(const std::string& userId, int slot) {
  if (closed) co_return;
  auto operation = enqueue(false, userKey(userId), slot);
  co_await finished(*operation);
}

void ChannelLocks::close() {
  closed = true;
  if (connection) connection->cancel();
}

// One operation at a time: the locks live on one connection, which runs one pipeline at a time.
asio::awaitable<void> ChannelLocks::work() {
  while (!queue.empty()) {
    std::shared_ptr<Operation> operation = queue.front();
    queue.pop_front();
    try {
      if (closed) throw boost::system::system_error(asio::error::operation_aborted);
      co_await run(*operation);
    } catch (...) {
      operation->failure = std::current_exception();
    }
    operation->done.cancel();
  }
  working = false;
}

asio::awaitable<void> ChannelLocks::run(Operation& operation) {
  const std::string user = std::to_string(operation.user);
  if (!operation.take) {
    auto slots = held.find(operation.user);
    if (slots == held.end() || !slots->second.erase(operation.slot)) co_return;
    if (slots->second.empty()) held.erase(slots);
    // A lost connection took the lock with it.
    if (connection && !connection->closedByServer()) {
      try {
        co_await connection->query({releaseStatement, user, std::to_string(operation.slot)});
      } catch (const DatabaseUnavailable&) {
        connection.reset();
      }
    }
    co_return;
  }
  if (connection && connection->closedByServer()) connection.reset();
  if (!connection) {
    // A new session holds nothing yet: the channels still joined take their slots
    // again, those that another gateway took meanwhile go uncounted.
    auto fresh = std::make_unique<PgConnection>(executor, databaseUrl);
    std::vector<std::pair<std::int32_t, int>> again;
    std::vector<PgStatement> statements;
    for (const auto& [key, slots] : held)
      for (int slot : slots) {
        again.emplace_back(key, slot);
        statements.emplace_back(retakeStatement, std::to_string(key), std::to_string(slot));
      }
    if (!statements.empty()) {
      std::vector<PgResult> results = co_await fresh->pipeline(statements);
      for (size_t at = 0; at < again.size(); ++at)
        if (results[at].text(0, 0) != "t") held[again[at].first].erase(again[at].second);
    }
    connection = std::move(fresh);
  }
  std::set<int>& own = held[operation.user];
  PgResult free;
  try {
    free = co_await connection->query({takeStatement, user, capText, arrayOf(own)});
  } catch (const DatabaseUnavailable&) {
    connection.reset();
    if (own.empty()) held.erase(operation.user);
    throw;
  }
  if (free.rows() == 1) own.insert(operation.slot = std::stoi(std::string(free.text(0, 0))));
  if (own.empty()) held.erase(operation.user);
}

}  // namespace quorvel::server
