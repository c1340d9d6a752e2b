#include "server/gateway/realtime_hub.h"

#include "server/gateway/log.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>

#include <algorithm>

namespace quorvel::server {

namespace asio = boost::asio;

namespace {

nlohmann::json columnsOf(const TableInfo& table) {
  nlohmann::json columns = nlohmann::json::array();
  for (const ColumnInfo& column : table.columns) columns.push_back({{"name", column.name}, {"type", column.type}});
  return columns;
}

nlohmann::json objectOr(const nlohmann::json& value) { return value.is_object() ? value : nlohmann::json::object(); }

}  // namespace

void RealtimeHub::add(std::shared_ptr<RealtimeChannel> channel) { channels.push_back(std::move(channel)); }

void RealtimeHub::remove(const RealtimeChannel& channel) {
  std::erase_if(channels, [&](const auto& joined) { return joined.get() == &channel; });
}

void RealtimeHub::publish(RowChange change) {
  pending.push_back(std::move(change));
  if (delivering) return;
  delivering = true;
  asio::co_spawn(executor, deliverPending(), asio::detached);
}

asio::awaitable<void> RealtimeHub::deliverPending() {
  while (!pending.empty()) {
    RowChange change = std::move(pending.front());
    pending.pop_front();
    try {
      co_await deliver(change);
    } catch (const std::exception& failure) {
      logLine("[realtime] delivering a " + change.table + " change failed: " + failure.what());
    }
  }
  delivering = false;
}

asio::awaitable<void> RealtimeHub::deliver(const RowChange& change) {
  const TableInfo* table = change.schema == "public" ? catalogue.table(change.table) : nullptr;
  if (!table) co_return;
  // Channels may join or leave while a check waits for the database.
  std::vector<std::shared_ptr<RealtimeChannel>> audience = channels;
  const nlohmann::json& row = change.type == "DELETE" ? change.oldRecord : change.record;
  for (const auto& channel : audience) {
    nlohmann::json ids = nlohmann::json::array();
    for (const ChangeSubscription& subscription : channel->subscriptions)
      if (subscription.matches(change.table, change.type, row)) ids.push_back(subscription.id);
    if (ids.empty()) continue;
    if (channel->expiredAt(std::chrono::system_clock::now())) {
      channel->close("Token has expired");
      remove(*channel);
      continue;
    }
    Identity subscriber = channel->identity;  // a new access token may replace it meanwhile
    std::string sessionId = subscriber.claims.value("session_id", "");
    if (!co_await sessions.exists(sessionId, Freshness::Cached)) continue;
    if (!co_await visibility.visibleTo(subscriber, *table, row)) continue;
    if (std::find(channels.begin(), channels.end(), channel) == channels.end()) continue;
    channel->push("postgres_changes", {{"ids", ids},
                                       {"data",
                                        {{"schema", change.schema},
                                         {"table", change.table},
                                         {"commit_timestamp", change.commitTimestamp},
                                         {"type", change.type},
                                         {"columns", columnsOf(*table)},
                                         {"record", objectOr(change.record)},
                                         {"old_record", objectOr(change.oldRecord)},
                                         {"errors", nullptr}}}});
  }
}

}  // namespace quorvel::server
