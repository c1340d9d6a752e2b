#pragma once
// Caps each user's joined realtime channels across every gateway process on
// the database: a user has `cap` slots, each an advisory lock keyed by the
// user and the slot number, and each joined channel holds one slot's lock on
// one connection of its gateway. A join that finds no slot free is over the
// cap. A gateway that stops, or a database that restarts, lets its locks go,
// so no slot outlives its channel; after a restart the channels still joined
// take their slots again where they are still free.
//
// Users are told apart by the first 32 bits of their id.
//
//   if (std::optional<int> slot = co_await locks.take(userId)) ... else refuse;
//   locks.release(userId, *slot);

#include "server/gateway/pg_connection.h"

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/awaitable.hpp>

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace quorvel::server {

class ChannelLocks {
public:
  ChannelLocks(boost::asio::any_io_executor executor, std::string databaseUrl, size_t cap);
  ~ChannelLocks();

  // A free slot of the user's, now held by this gateway, or none when every slot
  // is taken on some gateway; DatabaseUnavailable when the database cannot be reached.
  boost::asio::awaitable<std::optional<int>> take(const std::string& userId);
  // Gives the slot back in the background, or waits until it is given back.
  void release(const std::string& userId, int slot);
  boost::asio::awaitable<void> releaseNow(const std::string& userId, int slot);
  // Ends the background work; later calls fail.
  void close();

  // The first key of a user's slot locks.
  static std::int32_t userKey(const std::string& userId);

private:
  struct Operation;
  std::shared_ptr<Operation> enqueue(bool take, std::int32_t user, int slot);
  static boost::asio::awaitable<void> finished(Operation& operation);
  boost::asio::awaitable<void> work();
  boost::asio::awaitable<void> run(Operation& operation);

  boost::asio::any_io_executor executor;
  std::string databaseUrl;
  std::string capText;
  std::unique_ptr<PgConnection> connection;
  std::map<std::int32_t, std::set<int>> held;
  std::deque<std::shared_ptr<Operation>> queue;
  bool working = false;
  bool closed = false;
};

}  // namespace quorvel::server
