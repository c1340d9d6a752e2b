#include "server/gateway/channel_locks.h"

#include "server/gateway/pg_error.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>

#include <algorithm>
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
  explicit Operation(std::optional<asio::any_io_executor> caller) : caller(std::move(caller)) {
    if (this->caller) done.emplace(*this->caller, asio::steady_timer::time_point::max());
  }
  bool take = true;
  std::int32_t user = 0;
  int slot = -1;
  std::exception_ptr failure;
  // The loop of whoever waits for the end, which is told there: `over` and `done` belong to it.
  std::optional<asio::any_io_executor> caller;
  bool over = false;
  std::optional<asio::steady_timer> done;
};

ChannelLocks::ChannelLocks(asio::any_io_executor executor, std::string databaseUrl, size_t cap, size_t perRoundTrip)
    : executor(std::move(executor)),
      databaseUrl(std::move(databaseUrl)),
      capText(std::to_string(cap)),
      perRoundTrip(std::max<size_t>(1, perRoundTrip)) {}

ChannelLocks::~ChannelLocks() = default;

std::int32_t ChannelLocks::userKey(const std::string& userId) {
  std::uint32_t user = 0;
  auto [end, error] = std::from_chars(userId.data(), userId.data() + std::min<size_t>(8, userId.size()), user, 16);
  if (error != std::errc() || end != userId.data() + 8)
    user = static_cast<std::uint32_t>(std::hash<std::string>()(userId));
  return static_cast<std::int32_t>(user);
}

std::shared_ptr<ChannelLocks::Operation> ChannelLocks::enqueue(Request request, std::int32_t user, int slot,
                                                               std::optional<asio::any_io_executor> caller) {
  auto operation = std::make_shared<Operation>(std::move(caller));
  operation->take = request == Request::take;
  operation->user = user;
  operation->slot = slot;
  bool start = false;
  {
    const std::lock_guard lock(queueLock);
    if (closed) return nullptr;
    queue.push_back(operation);
    start = !std::exchange(working, true);
  }
  if (start) asio::co_spawn(executor, work(), asio::detached);
  return operation;
}

asio::awaitable<void> ChannelLocks::finished(Operation& operation) {
  // Told on this loop, so the end cannot slip in between the look and the wait.
  if (!operation.over) {
    boost::system::error_code ignored;
    co_await operation.done->async_wait(asio::redirect_error(asio::use_awaitable, ignored));
  }
  if (operation.failure) std::rethrow_exception(operation.failure);
}

asio::awaitable<std::optional<int>> ChannelLocks::take(const std::string& userId) {
  auto operation = enqueue(Request::take, userKey(userId), -1, co_await asio::this_coro::executor);
  if (!operation) throw boost::system::system_error(asio::error::operation_aborted);
  co_await finished(*operation);
  co_return operation->slot < 0 ? std::nullopt : std::optional<int>(operation->slot);
}

void ChannelLocks::release(const std::string& userId, int slot) {
  enqueue(Request::release, userKey(userId), slot, std::nullopt);
}

asio::awaitable<void> ChannelLocks::releaseNow(const std::string& userId, int slot) {
  auto operation = enqueue(Request::release, userKey(userId), slot, co_await asio::this_coro::executor);
  if (operation) co_await finished(*operation);
}

void ChannelLocks::close() {
  {
    const std::lock_guard lock(queueLock);
    closed = true;
  }
  if (connection) connection->cancel();
}

ChannelLocks::Operations ChannelLocks::nextRound() {
  Operations round;
  // Users with an operation in this round, or one waiting before the one looked at.
  std::set<std::int32_t> seen;
  std::deque<std::shared_ptr<Operation>> later;
  for (std::shared_ptr<Operation>& operation : queue) {
    if (round.size() < perRoundTrip && seen.insert(operation->user).second) round.push_back(std::move(operation));
    else {
      seen.insert(operation->user);
      later.push_back(std::move(operation));
    }
  }
  queue = std::move(later);
  return round;
}

// A round at a time: the locks live on one connection, which runs one pipeline at a time.
asio::awaitable<void> ChannelLocks::work() {
  for (;;) {
    Operations round;
    bool stopping = false;
    {
      const std::lock_guard lock(queueLock);
      round = nextRound();
      if (round.empty()) {
        working = false;
        break;
      }
      stopping = closed;
    }
    std::exception_ptr failure;
    try {
      if (stopping) throw boost::system::system_error(asio::error::operation_aborted);
      co_await run(round);
    } catch (...) {
      failure = std::current_exception();
    }
    for (const std::shared_ptr<Operation>& operation : round) {
      // A slot given back is free once the session that held it is gone, which a failed round ends.
      if (operation->take || stopping) operation->failure = failure;
      if (operation->caller)
        asio::post(*operation->caller, [operation] {
          operation->over = true;
          operation->done->cancel();
        });
    }
  }
}

asio::awaitable<void> ChannelLocks::reconnect() {
  // Those that another gateway took meanwhile go uncounted.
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
      if (results[at].text(0, 0) != "t") {
        auto slots = held.find(again[at].first);
        slots->second.erase(again[at].second);
        if (slots->second.empty()) held.erase(slots);
      }
  }
  connection = std::move(fresh);
}

asio::awaitable<void> ChannelLocks::run(const Operations& round) {
  if (connection && connection->closedByServer()) connection.reset();
  // The slots given back first; a lost connection took their locks with it.
  std::vector<PgStatement> statements;
  std::vector<Operation*> takes;
  for (const std::shared_ptr<Operation>& operation : round) {
    if (operation->take) {
      takes.push_back(operation.get());
      continue;
    }
    auto slots = held.find(operation->user);
    if (slots == held.end() || !slots->second.erase(operation->slot)) continue;
    if (slots->second.empty()) held.erase(slots);
    if (connection)
      statements.emplace_back(releaseStatement, std::to_string(operation->user), std::to_string(operation->slot));
  }
  const size_t releases = statements.size();
  if (!takes.empty() && !connection) co_await reconnect();
  for (const Operation* operation : takes) {
    auto own = held.find(operation->user);
    statements.emplace_back(takeStatement, std::to_string(operation->user), capText,
                            arrayOf(own == held.end() ? std::set<int>() : own->second));
  }
  if (statements.empty()) co_return;
  std::vector<PgResult> results;
  try {
    ++trips;
    results = co_await connection->pipeline(statements);
  } catch (...) {
    // Whatever the round took went with the session; what was held before is taken again on the next.
    connection.reset();
    throw;
  }
  for (size_t at = 0; at < takes.size(); ++at)
    if (const PgResult& free = results[releases + at]; free.rows() == 1)
      held[takes[at]->user].insert(takes[at]->slot = std::stoi(std::string(free.text(0, 0))));
}

}  // namespace quorvel::server
