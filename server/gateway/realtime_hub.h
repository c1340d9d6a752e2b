#pragma once
// Every joined channel of every realtime connection, and the delivery of row
// changes to them. Changes go out in commit order, in batches of consecutive
// changes of one table (at most `rowsPerBatch` rows); each batch is decided for
// all its subscribers at once: whose session still exists (as briefly cached,
// in one query), and who may see which row (in process or in a bounded number
// of parallel round trips, see RowVisibility).

#include "server/gateway/catalogue.h"
#include "server/gateway/live_sessions.h"
#include "server/gateway/realtime_channel.h"
#include "server/gateway/row_change.h"
#include "server/gateway/row_visibility.h"

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/awaitable.hpp>

#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace quorvel::server {

struct RealtimeLimits {
  size_t rowsPerBatch = 100;
  size_t parallelChecks = 4;
};

class RealtimeHub {
public:
  RealtimeHub(boost::asio::any_io_executor executor, PgPool& pool, const Catalogue& catalogue, LiveSessions& sessions,
              RealtimeLimits limits)
      : executor(executor), pool(pool), visibility(pool, limits.parallelChecks), catalogue(catalogue),
        sessions(sessions), limits(limits) {}

  long nextSubscriptionId() { return ++lastSubscriptionId; }
  void add(std::shared_ptr<RealtimeChannel> channel);
  void remove(const RealtimeChannel& channel);
  void publish(RowChange change);

private:
  struct Joined {
    std::shared_ptr<RealtimeChannel> channel;
  };

  boost::asio::awaitable<void> deliverPending();
  boost::asio::awaitable<void> deliver(std::vector<RowChange> batch);
  // A change that came with only the new row's key gets the row read back.
  boost::asio::awaitable<void> readBack(RowChange& change, const TableInfo& table);

  boost::asio::any_io_executor executor;
  PgPool& pool;
  RowVisibility visibility;
  const Catalogue& catalogue;
  LiveSessions& sessions;
  const RealtimeLimits limits;
  std::unordered_map<const RealtimeChannel*, Joined> channels;
  std::deque<RowChange> pending;
  bool delivering = false;
  long lastSubscriptionId = 0;
};

}  // namespace quorvel::server
