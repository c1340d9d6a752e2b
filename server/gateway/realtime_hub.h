#pragma once
// Every joined channel of every realtime connection, and the delivery of row
// changes to them. The changes waiting are taken in batches (at most
// `rowsPerBatch` rows); each batch is decided per table, the tables at once,
// for all their subscribers at once. The channels are indexed per table, by their user and by
// the values their exact row filters name, so a change is matched only against
// those who might want it, not against every channel: for a table whose
// policies show a row only to its owners, its owners' channels; else the
// channels keyed by the row's values and those without such a filter. Then:
// who may see which of the rows they asked for (in
// process, or in round trips on the hub's own database connections, see
// RowVisibility), then whose session still exists (as briefly cached, in one
// query). Several batches are decided at once, so one that waits for the
// database holds up no other's decision; they go out in commit order all the same.
// A batch the database could not be asked about (it restarts) is decided again
// once it answers, so no stored change is dropped on the way. Each batch decided
// counts its changes off `undecided`, which keeps the changes waiting bounded.
//
// Channels join, renew and leave on their connections' threads, under a lock
// held only while the index changes or is read, never across a query; the
// changes are published and decided on the hub's own loop, once for all their
// subscribers, each batch on one of the `deciding` threads while the hub's
// loop keeps the order they go out in. Each connection's messages then go over
// to that connection's loop, in commit order, and are written there, where its
// session runs: a channel its session let go gets nothing more.

#include "server/gateway/catalogue.h"
#include "server/gateway/io_threads.h"
#include "server/gateway/live_sessions.h"
#include "server/gateway/realtime_channel.h"
#include "server/gateway/row_change.h"
#include "server/gateway/row_visibility.h"
#include "server/gateway/undecided_changes.h"

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/awaitable.hpp>

#include <atomic>
#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace quorvel::server {

struct RealtimeLimits {
  size_t rowsPerBatch = 100;
  // Round trips at once for the checks, each on a connection of the hub's pool.
  size_t parallelChecks = 8;
  // Batches being decided at once.
  size_t batchesInFlight = 16;
};

class RealtimeHub {
public:
  // `pool` serves the hub alone, so deliveries never queue behind requests.
  RealtimeHub(boost::asio::any_io_executor executor, IoThreads& deciding, PgPool& pool, const Catalogue& catalogue,
              LiveSessions& sessions, UndecidedChanges& undecided, RealtimeLimits limits)
      : executor(executor),
        deciding(deciding),
        pool(pool),
        undecided(undecided),
        visibility(pool, limits.parallelChecks),
        catalogue(catalogue),
        sessions(sessions),
        limits(limits) {}

  // These four may be called on any thread.
  long nextSubscriptionId() { return ++lastSubscriptionId; }
  void add(std::shared_ptr<RealtimeChannel> channel);
  void remove(const RealtimeChannel& channel);
  // A channel's token changed, and maybe its user: indexed afresh, if it is still here.
  void renew(RealtimeChannel& channel, Identity identity);
  // On the hub's loop.
  void publish(RowChange change);
  // The gateway stops: a batch waiting for the database to come back is given up, and those
  // not begun are dropped. On the hub's loop.
  void close();

private:
  using ChannelSet = std::unordered_set<const RealtimeChannel*>;
  // Where a channel stands in the index, so that removing it takes it out of there alone.
  struct IndexEntry {
    std::string table;
    std::string user;
    bool unkeyed = false;
    std::vector<std::pair<std::string, std::string>> keys;  // (column, value)
  };
  struct Joined {
    std::shared_ptr<RealtimeChannel> channel;
    std::vector<IndexEntry> entries;
  };
  // The channels with a subscription to one table.
  struct TableIndex {
    std::unordered_map<std::string, ChannelSet> byUser;
    // By (column, value) of an exact row filter; the columns keyed, with their channel counts.
    std::map<std::pair<std::string, std::string>, ChannelSet> byValue;
    std::map<std::string, size_t> keyedColumns;
    // Those with a subscription that no value keys.
    ChannelSet unkeyed;
  };
  // A change's data is written as text once and shared by all its messages, so a change to
  // many subscribers takes its size once while it waits, not once per subscriber.
  struct Message {
    std::shared_ptr<RealtimeChannel> channel;
    nlohmann::json ids;
    std::shared_ptr<const std::string> data;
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
  // The messages for the changes of one table, each with its change's place in the batch.
  boost::asio::awaitable<std::vector<std::pair<size_t, Message>>> decideTable(std::vector<RowChange> batch,
                                                                              std::vector<size_t> places);
  // Sends the messages of the decided batches at the front, in order.
  void sendDecided();
  // Hands each connection's messages over to its loop, in order.
  static void deliver(std::vector<Message> messages);
  // On the channel's loop, unless its session let it go first. `joinedLock` is held.
  static void closeOnItsLoop(std::shared_ptr<RealtimeChannel> channel, std::string reason);
  // `joinedLock` is held.
  void forget(const RealtimeChannel& channel);
  // A change that came with only the new row's key gets the row read back.
  boost::asio::awaitable<void> readBack(RowChange& change, const TableInfo& table);
  // These two and `mightWant`: `joinedLock` is held.
  void index(const RealtimeChannel& channel, std::vector<IndexEntry>& entries);
  void unindex(const RealtimeChannel& channel, const std::vector<IndexEntry>& entries);
  // The channels that might want a change whose row is `row`: a superset of those whose subscriptions match it.
  void mightWant(const TableInfo& table, const nlohmann::json& row, ChannelSet& found) const;
  // The owner columns of a table's select policies for signed-in users, the only role that joins.
  // `joinedLock` is held.
  const std::optional<std::vector<std::string>>& ownersOf(const TableInfo& table);

  boost::asio::any_io_executor executor;
  IoThreads& deciding;
  PgPool& pool;
  UndecidedChanges& undecided;
  RowVisibility visibility;
  const Catalogue& catalogue;
  LiveSessions& sessions;
  const RealtimeLimits limits;
  // Over `channels`, `tables` and `owners`, and the identities of the channels in the hub.
  std::mutex joinedLock;
  std::unordered_map<const RealtimeChannel*, Joined> channels;
  std::unordered_map<std::string, TableIndex> tables;
  std::unordered_map<std::string, std::optional<std::vector<std::string>>> owners;
  // The rest belongs to the hub's loop.
  std::deque<RowChange> pending;
  std::deque<std::shared_ptr<Decision>> inFlight;
  std::atomic<long> lastSubscriptionId = 0;
  bool closed = false;
  static constexpr std::chrono::milliseconds retryPause{200};
};

}  // namespace quorvel::server
