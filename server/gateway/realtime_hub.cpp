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

void RealtimeHub::add(std::shared_ptr<RealtimeChannel> channel) {
  const RealtimeChannel* key = channel.get();
  channels[key] = Joined{std::move(channel)};
}

void RealtimeHub::remove(const RealtimeChannel& channel) { channels.erase(&channel); }

void RealtimeHub::publish(RowChange change) {
  pending.push_back(std::move(change));
  if (delivering) return;
  delivering = true;
  asio::co_spawn(executor, deliverPending(), asio::detached);
}

asio::awaitable<void> RealtimeHub::deliverPending() {
  while (!pending.empty()) {
    std::vector<RowChange> batch;
    do {
      batch.push_back(std::move(pending.front()));
      pending.pop_front();
    } while (!pending.empty() && batch.size() < limits.rowsPerBatch && pending.front().table == batch.front().table &&
             pending.front().schema == batch.front().schema);
    try {
      co_await deliver(std::move(batch));
    } catch (const std::exception& failure) {
      logLine("[realtime] delivering changes failed: " + std::string(failure.what()));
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

asio::awaitable<void> RealtimeHub::deliver(std::vector<RowChange> batch) {
  const RowChange& first = batch.front();
  const TableInfo* table = first.schema == "public" ? catalogue.table(first.table) : nullptr;
  if (!table) co_return;
  for (RowChange& change : batch)
    if (change.truncated) co_await readBack(change, *table);
  std::vector<nlohmann::json> rows;
  for (const RowChange& change : batch) rows.push_back(change.type == "DELETE" ? change.oldRecord : change.record);

  // The channels that asked for any of these changes, with the subscription ids per change.
  // Channels may join or leave, and tokens change, while the checks wait for the database.
  struct Candidate {
    std::shared_ptr<RealtimeChannel> channel;
    std::vector<nlohmann::json> ids;
  };
  std::vector<Candidate> candidates;
  std::vector<std::shared_ptr<RealtimeChannel>> expired;
  const auto now = std::chrono::system_clock::now();
  for (const auto& [key, joined] : channels) {
    Candidate candidate{joined.channel, std::vector<nlohmann::json>(batch.size(), nlohmann::json::array())};
    bool asked = false;
    for (size_t index = 0; index < batch.size(); ++index)
      for (const ChangeSubscription& subscription : joined.channel->subscriptions)
        if (subscription.matches(table->name, batch[index].type, rows[index])) {
          candidate.ids[index].push_back(subscription.id);
          asked = true;
        }
    if (!asked) continue;
    if (joined.channel->expiredAt(now)) expired.push_back(joined.channel);
    else candidates.push_back(std::move(candidate));
  }
  for (const auto& channel : expired) {
    channel->close("Token has expired");
    remove(*channel);
  }
  if (candidates.empty()) co_return;

  std::vector<Identity> subscribers;
  std::vector<std::string> sessionIds;
  for (const Candidate& candidate : candidates) {
    subscribers.push_back(candidate.channel->identity);
    sessionIds.push_back(subscribers.back().claims.value("session_id", ""));
  }
  const std::unordered_set<std::string> live = co_await sessions.live(sessionIds);
  const std::vector<std::vector<bool>> shown = co_await visibility.visibleTo(subscribers, *table, rows);

  const nlohmann::json columns = columnsOf(*table);
  for (size_t index = 0; index < batch.size(); ++index) {
    const RowChange& change = batch[index];
    nlohmann::json data = {{"schema", change.schema},
                           {"table", change.table},
                           {"commit_timestamp", change.commitTimestamp},
                           {"type", change.type},
                           {"columns", columns},
                           {"record", objectOr(change.record)},
                           {"old_record", objectOr(change.oldRecord)},
                           {"errors", nullptr}};
    for (size_t at = 0; at < candidates.size(); ++at) {
      const Candidate& candidate = candidates[at];
      if (candidate.ids[index].empty() || !shown[at][index] || !live.contains(sessionIds[at])) continue;
      if (!channels.contains(candidate.channel.get())) continue;
      candidate.channel->push("postgres_changes", {{"ids", candidate.ids[index]}, {"data", data}});
    }
  }
}

}  // namespace quorvel::server
