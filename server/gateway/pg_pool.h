#pragma once
// A bounded set of database connections shared by all requests. A lease gives
// one connection to one request; a connection handed back inside an
// unfinished transaction is rolled back before its next use. A request waits
// for a free connection only so long, then fails with PoolBusy, so that a few
// slow callers cannot queue everyone else without end. Closing the pool ends
// every wait for a connection or for the database with operation_aborted, so
// the service can stop with requests in flight; the leases still come back to
// the pool, which must outlive them.
//
// Each account may hold only its share of the connections at once: its
// further requests wait for one of its own to come back (within the same
// wait limit), so that one account's slow calls leave the rest of the pool
// to everyone else. Work of no account (the service's own) has no share.
// A connection counts against its account's share from the moment it is
// handed over, not once its waiter resumes: several connections coming back
// at once must not all go to one account that, counted late, looks within
// its share each time.
//
// Requests on every loop share one pool. A connection works on the loop of
// the request that holds it (its waits move there with the lease), a request
// waiting for one waits on its own loop and is woken there, and closing ends
// each wait on the loop where it waits; the pool's lock is held only to hand
// connections and places over, never across a wait or a query.
// Each loop that uses the pool runs on one thread, and outlives the pool.

#include "server/gateway/pg_connection.h"

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/awaitable.hpp>

#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace quorvel::server {

class PgPool;

// No database connection came free within the wait limit.
struct PoolBusy : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class PgLease {
public:
  PgLease(PgPool& pool, std::unique_ptr<PgConnection> connection, std::string account);
  PgLease(PgLease&&) noexcept;
  PgLease& operator=(PgLease&&) = delete;
  ~PgLease();

  PgConnection& operator*() const { return *connection; }
  PgConnection* operator->() const { return connection.get(); }

private:
  PgPool* pool;
  std::unique_ptr<PgConnection> connection;
  std::string account;
};

class PgPool {
public:
  // `accountShare`: the connections one account may hold at once (at most `capacity`).
  PgPool(std::string url, size_t capacity, std::chrono::steady_clock::duration waitLimit, size_t accountShare = 0);
  ~PgPool();

  // `account` empty: the service's own work, outside every share.
  boost::asio::awaitable<PgLease> acquire(std::string account = {});
  const std::string& url() const { return databaseUrl; }
  void close();

private:
  friend class PgLease;
  struct Waiter;
  void giveBack(std::unique_ptr<PgConnection> connection, const std::string& account);
  // The connection, leased on this loop; fails when the pool closed meanwhile.
  boost::asio::awaitable<PgLease> lease(std::unique_ptr<PgConnection> connection, std::string account,
                                        const boost::asio::any_io_executor& here);
  // Opens a connection in a place already counted for the account; a failure gives the place on.
  std::unique_ptr<PgConnection> openInPlace(const std::string& account, const boost::asio::any_io_executor& here);

  // The members below hold `guard`.
  // Lets the first waiter within its share open a connection of its own in a free place.
  void offerPlace();
  bool withinShare(const std::string& account) const;
  // Counts a connection (or a place to open one) against the account's share, and back.
  void hold(const std::string& account);
  void letGo(const std::string& account);
  // The first waiter whose account may hold one more connection, taken from the queue.
  std::shared_ptr<Waiter> nextWaiter();
  // Ends the waiter's wait, on its own loop.
  static void wake(const std::shared_ptr<Waiter>& waiter);

  std::string databaseUrl;
  size_t capacity;
  std::chrono::steady_clock::duration waitLimit;
  size_t accountShare;
  std::mutex guard;
  std::unordered_map<std::string, size_t> heldBy;
  // Connections open or being opened.
  size_t open = 0;
  std::vector<std::unique_ptr<PgConnection>> idle;
  // Each leased connection with the loop it works on.
  std::unordered_map<PgConnection*, boost::asio::any_io_executor> leased;
  std::deque<std::shared_ptr<Waiter>> waiters;
  bool closed = false;
};

}  // namespace quorvel::server
