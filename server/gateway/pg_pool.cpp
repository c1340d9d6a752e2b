#include "server/gateway/pg_pool.h"

#include <boost/asio/post.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>

#include <algorithm>

namespace quorvel::server {

namespace asio = boost::asio;

namespace {

[[noreturn]] void throwClosed() { throw boost::system::system_error(asio::error::operation_aborted); }

}  // namespace

// A request waiting for a connection. The timer lives on the request's loop and only
// that loop touches it; the rest is handed over under the pool's lock.
struct PgPool::Waiter {
  Waiter(asio::any_io_executor executor, std::chrono::steady_clock::duration waitLimit, std::string account)
      : timer(executor, waitLimit), account(std::move(account)) {}
  asio::steady_timer timer;
  std::string account;
  std::unique_ptr<PgConnection> connection;
  // Handed the place of a connection that broke: opens its own.
  bool mayOpen = false;
};

PgLease::PgLease(PgPool& pool, std::unique_ptr<PgConnection> connection, std::string account)
    : pool(&pool), connection(std::move(connection)), account(std::move(account)) {}

PgLease::PgLease(PgLease&& other) noexcept
    : pool(other.pool), connection(std::move(other.connection)), account(std::move(other.account)) {}

PgLease::~PgLease() {
  if (connection) pool->giveBack(std::move(connection), account);
}

PgPool::PgPool(std::string url, size_t capacity, std::chrono::steady_clock::duration waitLimit, size_t accountShare)
    : databaseUrl(std::move(url)),
      capacity(capacity),
      waitLimit(waitLimit),
      accountShare(accountShare == 0 ? capacity : std::min(accountShare, capacity)) {}

PgPool::~PgPool() = default;

bool PgPool::withinShare(const std::string& account) const {
  if (account.empty()) return true;
  auto held = heldBy.find(account);
  return held == heldBy.end() || held->second < accountShare;
}

void PgPool::hold(const std::string& account) {
  if (!account.empty()) ++heldBy[account];
}

void PgPool::letGo(const std::string& account) {
  if (account.empty()) return;
  auto held = heldBy.find(account);
  if (held != heldBy.end() && --held->second == 0) heldBy.erase(held);
}

std::shared_ptr<PgPool::Waiter> PgPool::nextWaiter() {
  auto found = std::find_if(waiters.begin(), waiters.end(),
                            [&](const std::shared_ptr<Waiter>& waiter) { return withinShare(waiter->account); });
  if (found == waiters.end()) return nullptr;
  auto waiter = *found;
  waiters.erase(found);
  return waiter;
}

void PgPool::wake(const std::shared_ptr<Waiter>& waiter) {
  // Its loop is busy with the waiter's own coroutine until that has begun to wait, so the cancel cannot come first.
  asio::post(waiter->timer.get_executor(), [waiter] { waiter->timer.cancel(); });
}

asio::awaitable<PgLease> PgPool::acquire(std::string account) {
  const asio::any_io_executor here = co_await asio::this_coro::executor;
  std::unique_ptr<PgConnection> connection;
  // Connections the server closed while idle (it restarted) are dropped, not handed out.
  std::vector<std::unique_ptr<PgConnection>> closedByServer;
  std::shared_ptr<Waiter> waiter;
  bool opening = false;
  {
    const std::lock_guard lock(guard);
    if (closed) throwClosed();
    while (!idle.empty() && idle.back()->closedByServer()) {
      closedByServer.push_back(std::move(idle.back()));
      idle.pop_back();
      --open;
    }
    const bool mayTake = withinShare(account);
    if (mayTake && !idle.empty()) {
      connection = std::move(idle.back());
      idle.pop_back();
      hold(account);
    } else if (mayTake && open < capacity) {
      ++open;
      hold(account);
      opening = true;
    } else {
      waiter = std::make_shared<Waiter>(here, waitLimit, account);
      waiters.push_back(waiter);
    }
  }
  closedByServer.clear();
  if (waiter) {
    boost::system::error_code ignored;
    co_await waiter->timer.async_wait(asio::redirect_error(asio::use_awaitable, ignored));
    const std::lock_guard lock(guard);
    if (waiter->connection) connection = std::move(waiter->connection);
    else if (waiter->mayOpen) opening = true;
    else {
      if (closed) throwClosed();
      std::erase(waiters, waiter);
      throw PoolBusy("no database connection came free within " +
                     std::to_string(std::chrono::duration_cast<std::chrono::seconds>(waitLimit).count()) + " s");
    }
  }
  if (opening) connection = openInPlace(account, here);
  co_return co_await lease(std::move(connection), std::move(account), here);
}

std::unique_ptr<PgConnection> PgPool::openInPlace(const std::string& account, const asio::any_io_executor& here) {
  try {
    if (const std::lock_guard lock(guard); closed) throwClosed();
    return std::make_unique<PgConnection>(here, databaseUrl);
  } catch (...) {
    // The database is away: the place goes on to the next waiter, which fails
    // as quickly, instead of every later waiter waiting out its limit.
    const std::lock_guard lock(guard);
    --open;
    letGo(account);
    offerPlace();
    throw;
  }
}

asio::awaitable<PgLease> PgPool::lease(std::unique_ptr<PgConnection> connection, std::string account,
                                       const asio::any_io_executor& here) {
  PgConnection* leasedConnection = connection.get();
  // Leased before anything can fail, so the connection always comes back.
  PgLease lease(*this, std::move(connection), std::move(account));
  {
    const std::lock_guard lock(guard);
    if (closed) throwClosed();
    leased.emplace(leasedConnection, here);
  }
  // A cancel that closing sends here runs on this loop after this coroutine waits, so after the move.
  leasedConnection->moveTo(here);
  if (lease->insideTransaction()) co_await lease->query({"rollback"});
  co_return lease;
}

void PgPool::close() {
  const std::lock_guard lock(guard);
  closed = true;
  for (const auto& waiter : waiters) wake(waiter);
  waiters.clear();
  // Each connection's wait ends on the loop it works on, if it is still leased by then.
  for (const auto& [connection, loop] : leased)
    asio::post(loop, [this, connection] {
      const std::lock_guard lock(guard);
      if (leased.contains(connection)) connection->cancel();
    });
}

void PgPool::offerPlace() {
  auto waiter = nextWaiter();
  if (!waiter) return;
  ++open;
  hold(waiter->account);
  waiter->mayOpen = true;
  wake(waiter);
}

void PgPool::giveBack(std::unique_ptr<PgConnection> connection, const std::string& account) {
  const std::lock_guard lock(guard);
  leased.erase(connection.get());
  letGo(account);
  if (closed || connection->broken()) {
    --open;
    connection.reset();
    // The first waiter opens a fresh connection in place of the broken one,
    // in its own coroutine: connecting may fail, and this runs in destructors.
    offerPlace();
    return;
  }
  if (auto waiter = nextWaiter()) {
    hold(waiter->account);
    waiter->connection = std::move(connection);
    wake(waiter);
    return;
  }
  idle.push_back(std::move(connection));
}

}  // namespace quorvel::server
