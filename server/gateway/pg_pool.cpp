#include "server/gateway/pg_pool.h"

#include <boost/asio/redirect_error.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>

namespace quorvel::server {

namespace asio = boost::asio;

struct PgPool::Waiter {
  Waiter(asio::any_io_executor executor, std::chrono::steady_clock::duration waitLimit) : timer(executor, waitLimit) {}
  asio::steady_timer timer;
  std::unique_ptr<PgConnection> connection;
  // Handed the place of a connection that broke: opens its own.
  bool mayOpen = false;
};

PgLease::PgLease(PgPool& pool, std::unique_ptr<PgConnection> connection)
    : pool(&pool), connection(std::move(connection)) {}

PgLease::PgLease(PgLease&& other) noexcept : pool(other.pool), connection(std::move(other.connection)) {}

PgLease::~PgLease() {
  if (connection) pool->giveBack(std::move(connection));
}

PgPool::PgPool(asio::any_io_executor executor, std::string url, size_t capacity,
               std::chrono::steady_clock::duration waitLimit)
    : executor(std::move(executor)), databaseUrl(std::move(url)), capacity(capacity), waitLimit(waitLimit) {}

PgPool::~PgPool() = default;

asio::awaitable<PgLease> PgPool::acquire() {
  if (closed) throw boost::system::system_error(asio::error::operation_aborted);
  std::unique_ptr<PgConnection> connection;
  // Connections the server closed while idle (it restarted) are dropped, not handed out.
  while (!idle.empty() && idle.back()->closedByServer()) {
    idle.pop_back();
    --open;
  }
  if (!idle.empty()) {
    connection = std::move(idle.back());
    idle.pop_back();
  } else if (open < capacity) {
    connection = openConnection();
  } else {
    auto waiter = std::make_shared<Waiter>(executor, waitLimit);
    waiters.push_back(waiter);
    boost::system::error_code ignored;
    co_await waiter->timer.async_wait(asio::redirect_error(asio::use_awaitable, ignored));
    if (waiter->mayOpen && !closed) {
      std::exception_ptr failure;
      try {
        waiter->connection = openConnection();
      } catch (...) {
        failure = std::current_exception();
      }
      // The database is away: the place goes on to the next waiter, which fails
      // as quickly, instead of every later waiter waiting out its limit.
      if (failure) {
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
  PgLease lease(*this, std::move(connection));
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
  if (waiters.empty()) return;
  auto waiter = waiters.front();
  waiters.pop_front();
  waiter->mayOpen = true;
  waiter->timer.cancel();
}

void PgPool::giveBack(std::unique_ptr<PgConnection> connection) {
  leased.erase(connection.get());
  if (closed || connection->broken()) {
    --open;
    connection.reset();
    // The first waiter opens a fresh connection in place of the broken one,
    // in its own coroutine: connecting may fail, and this runs in destructors.
    offerPlace();
    return;
  }
  if (!waiters.empty()) {
    auto waiter = waiters.front();
    waiters.pop_front();
    waiter->connection = std::move(connection);
    waiter->timer.cancel();
    return;
  }
  idle.push_back(std::move(connection));
}

}  // namespace quorvel::server
