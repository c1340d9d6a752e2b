#pragma once
// Caps each user's joined realtime channels across every gateway process on
// the database: a user has `cap` slots, each an advisory lock keyed by the
// user and the slot number, and each joined channel holds one slot's lock on
// one connection of its gateway. A join that finds no slot free is over the
// cap. A gateway that stops, or a database that restarts, lets its locks go,
// so no slot outlives its channel; after a restart the channels still joined
// take their slots again where they are still free.
//
// Sessions on any thread take and give back slots; the database work runs on
// the locks' own loop. The takes and releases waiting go out together, up to
// `perRoundTrip` in one round trip, one per user at a time: a user's own go
// one after the other in the order asked, so a burst of joins by many users
// costs a few round trips, not one each.
//
// Users are told apart by the first 32 bits of their id.
//
//   if (std::optional<int> slot = co_await locks.take(userId)) ... else refuse;
//   locks.release(userId, *slot);

#include "server/gateway/pg_connection.h"

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/awaitable.hpp>

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace quorvel::server {

class ChannelLocks {
public:
  ChannelLocks(boost::asio::any_io_executor executor, std::string databaseUrl, size_t cap, size_t perRoundTrip = 1000);
  ~ChannelLocks();

  // A free slot of the user's, now held by this gateway, or none when every slot
  // is taken on some gateway; DatabaseUnavailable when the database cannot be reached.
  // Resumes on the caller's loop.
  boost::asio::awaitable<std::optional<int>> take(const std::string& userId);
  // Gives the slot back in the background, or waits until it is given back.
  void release(const std::string& userId, int slot);
  boost::asio::awaitable<void> releaseNow(const std::string& userId, int slot);
  // Ends the background work; later calls fail. On the locks' loop.
  void close();
  // The round trips to the database so far, the connections' set-up aside.
  size_t roundTrips() const { return trips; }

  // The first key of a user's slot locks.
  static std::int32_t userKey(const std::string& userId);

private:
  struct Operation;
  using Operations = std::vector<std::shared_ptr<Operation>>;
  enum class Request { take, release };
  // None once closed. `caller` is the loop of whoever waits for the end.
  std::shared_ptr<Operation> enqueue(Request request, std::int32_t user, int slot,
                                     std::optional<boost::asio::any_io_executor> caller);
  static boost::asio::awaitable<void> finished(Operation& operation);
  // The operations of the next round trip, taken off the queue; `queueLock` is held.
  Operations nextRound();
  boost::asio::awaitable<void> work();
  boost::asio::awaitable<void> run(const Operations& round);
  // A fresh session, which holds nothing yet: the channels still joined take their slots again.
  boost::asio::awaitable<void> reconnect();

  boost::asio::any_io_executor executor;
  std::string databaseUrl;
  std::string capText;
  const size_t perRoundTrip;
  // Over the queue and whether it is being worked through.
  std::mutex queueLock;
  std::deque<std::shared_ptr<Operation>> queue;
  bool working = false;
  bool closed = false;
  // On the locks' loop only.
  std::unique_ptr<PgConnection> connection;
  std::map<std::int32_t, std::set<int>> held;
  std::atomic<size_t> trips = 0;
};

}  // namespace quorvel::server
