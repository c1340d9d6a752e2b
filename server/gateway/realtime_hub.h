#pragma once
// Every joined channel of every realtime connection, and the delivery of row
// changes to them. Changes are taken in batches of consecutive changes of one
// table (at most `rowsPerBatch` rows); each batch is decided for all its
// subscribers at once: who may see which of the rows they asked for (in
// process, or in round trips on the hub's own database connections, see
// RowVisibility), then whose session still exists (as briefly cached, in one
// query). Several batches are decided at once, so one that waits for the
// database holds up no other's decision; they go out in commit order all the same.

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
  // Round trips at once for the checks, each on a connection of the hub's pool.
  size_t parallelChecks = 4;
  // Batches being decided at once.
  size_t batchesInFlight = 16;
};

class RealtimeHub {
public:
  // `pool` serves the hub alone, so deliveries never queue behind requests.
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
  struct Message {
    std::shared_ptr<RealtimeChannel> channel;
    nlohmann::json payload;
  };
  // One batch being decided; its messages go out once it and every batch before it are decided.
  struct Decision {
    std::vector<Message> messages;
    bool done = false;
  };

  // Starts deciding the next batches while fewer than `batchesInFlight` are under way.
  void startDecisions();
  boost::asio::awaitable<void> decideInTurn(std::vector<RowChange> batch, std::shared_ptr<Decision> decision);
  boost::asio::awaitable<std::vector<Message>> decide(std::vector<RowChange> batch);
  // Sends the messages of the decided batches at the front, in order.
  void sendDecided();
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
  std::deque<std::shared_ptr<Decision>> inFlight;
  long lastSubscriptionId = 0;
};

}  // namespace quorvel::server
