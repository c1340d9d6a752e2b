#include "server/gateway/realtime_hub.h"

#include "server/gateway/log.h"
#include "server/gateway/transaction.h"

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

asio::awaitable<void> RealtimeHub::readBack(RowChange& change, const TableInfo& table) {
  if (!change.recordKey.is_object() || table.primaryKey.empty()) co_return;
  std::string condition;
  std::vector<std::optional<std::string>> keys;
  for (const std::string& column : table.primaryKey) {
    auto value = change.recordKey.find(column);
    if (value == change.recordKey.end()) co_return;
    keys.push_back(value->is_string() ? value->get<std::string>() : value->dump());
    condition += (condition.empty() ? "" : " and ") + quoteIdentifier(column) + "::text = $" + std::to_string(keys.size());
  }
  PgStatement read("select to_jsonb(t)::text from public." + quoteIdentifier(table.name) + " t where " + condition,
                   std::move(keys));
  auto transaction = co_await Transaction::beginAsService(pool);
  auto result = co_await transaction.queryAndCommit(std::move(read));
  // A row gone again since the change leaves its key, which is all a later delete will say.
  change.record = result.rows() == 1 ? nlohmann::json::parse(result.text(0, 0)) : change.recordKey;
}

asio::awaitable<void> RealtimeHub::deliver(RowChange change) {
  const TableInfo* table = change.schema == "public" ? catalogue.table(change.table) : nullptr;
  if (!table) co_return;
  if (change.truncated) co_await readBack(change, *table);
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
