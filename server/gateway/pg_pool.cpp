#include "server/gateway/pg_pool.h"

#include <boost/asio/redirect_error.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>

#include <algorithm>

namespace quorvel::server {

namespace asio = boost::asio;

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

PgPool::PgPool(asio::any_io_executor executor, std::string url, size_t capacity,
               std::chrono::steady_clock::duration waitLimit, size_t accountShare)
    : executor(std::move(executor)),
      databaseUrl(std::move(url)),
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

asio::awaitable<PgLease> PgPool::acquire(std::string account) {
  if (closed) throw boost::system::system_error(asio::error::operation_aborted);
  std::unique_ptr<PgConnection> connection;
  const bool mayTake = withinShare(account);
  // Connections the server closed while idle (it restarted) are dropped, not handed out.
  while (!idle.empty() && idle.back()->closedByServer()) {
    idle.pop_back();
    --open;
  }
  if (mayTake && !idle.empty()) {
    connection = std::move(idle.back());
    idle.pop_back();
    hold(account);
  } else if (mayTake && open < capacity) {
    connection = openConnection();
    hold(account);
  } else {
    auto waiter = std::make_shared<Waiter>(executor, waitLimit, account);
    waiters.push_back(waiter);
    boost::system::error_code ignored;
    co_await waiter->timer.async_wait(asio::redirect_error(asio::use_awaitable, ignored));
    if (waiter->mayOpen) {
      std::exception_ptr failure;
      try {
        if (closed) throw boost::system::system_error(asio::error::operation_aborted);
        waiter->connection = openConnection();
      } catch (...) {
        failure = std::current_exception();
      }
      // The database is away: the place goes on to the next waiter, which fails
      // as quickly, instead of every later waiter waiting out its limit.
      if (failure) {
        letGo(account);
        offerPlace();
        std::rethrow_exception(failure);
      }
    }
    if (!waiter->connection) {
      if (closed) throw boost::system::system_error(asio::error::operation_aborted);
      std::erase(waiters, waiter);
      throw PoolBusy("no database connection came free within " +
                     std::to_string(std::chrono::duration_cast<std::chrono::seconds>(waitLimit).count()) + " s");
    }
    connection = std::move(waiter->connection);
  }
  leased.insert(connection.get());
  // Leased before the rollback, so a failing rollback still gives the connection back.
  PgLease lease(*this, std::move(connection), std::move(account));
  if (lease->insideTransaction()) co_await lease->query({"rollback"});
  co_return lease;
}

std::unique_ptr<PgConnection> PgPool::openConnection() {
  // Counted only once it stands: a database that is down leaves the place free.
  auto connection = std::make_unique<PgConnection>(executor, databaseUrl);
  ++open;
  return connection;
}

void PgPool::close() {
  closed = true;
  for (const auto& waiter : waiters) waiter->timer.cancel();
  waiters.clear();
  for (PgConnection* connection : leased) connection->cancel();
}

void PgPool::offerPlace() {
  auto waiter = nextWaiter();
  if (!waiter) return;
  hold(waiter->account);
  waiter->mayOpen = true;
  waiter->timer.cancel();
}

void PgPool::giveBack(std::unique_ptr<PgConnection> connection, const std::string& account) {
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
    waiter->timer.cancel();
    return;
  }
  idle.push_back(std::move(connection));
}

}  // namespace quorvel::server
