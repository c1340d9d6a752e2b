#pragma once
// Every joined channel of every realtime connection, and the delivery of row
// changes to them: changes go out one after the other in commit order, each
// only to the channels whose subscriber's session still exists (as briefly
// cached) and who may see the row.

#include "server/gateway/catalogue.h"
#include "server/gateway/live_sessions.h"
#include "server/gateway/realtime_channel.h"
#include "server/gateway/row_change.h"
#include "server/gateway/row_visibility.h"

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/awaitable.hpp>

#include <deque>
#include <memory>
#include <vector>

namespace quorvel::server {

class RealtimeHub {
public:
  RealtimeHub(boost::asio::any_io_executor executor, PgPool& pool, const Catalogue& catalogue, LiveSessions& sessions)
      : executor(executor), pool(pool), visibility(pool), catalogue(catalogue), sessions(sessions) {}

  long nextSubscriptionId() { return ++lastSubscriptionId; }
  void add(std::shared_ptr<RealtimeChannel> channel);
  void remove(const RealtimeChannel& channel);
  void publish(RowChange change);

private:
  boost::asio::awaitable<void> deliverPending();
  boost::asio::awaitable<void> deliver(RowChange change);
  // A change that came with only the new row's key gets the row read back.
  boost::asio::awaitable<void> readBack(RowChange& change, const TableInfo& table);

  boost::asio::any_io_executor executor;
  PgPool& pool;
  RowVisibility visibility;
  const Catalogue& catalogue;
  LiveSessions& sessions;
  std::vector<std::shared_ptr<RealtimeChannel>> channels;
  std::deque<RowChange> pending;
  bool delivering = false;
  long lastSubscriptionId = 0;
};

}  // namespace quorvel::server
