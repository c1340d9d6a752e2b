/*
 * Turns row changes into messages for the joined channels that asked for them and may see them.
 * Changes queue in publish, are cut into batches by startDecisions, and are matched and checked by
 * decide on threads that deciding picks; sendDecided then releases the results in the order the
 * batches started. The channels and their index are shared between threads under joinedLock. The
 * queue and the batches in flight have no lock and rely on staying on the hub's one thread.
 */
#include "server/gateway/realtime_hub.h"

#include "server/gateway/bounded_for_each.h"
#include "server/gateway/log.h"
#include "server/gateway/pg_error.h"
#include "server/gateway/transaction.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>

#include <algorithm>
#include <exception>
#include <iterator>
#include <map>
#include <set>

namespace quorvel::server {

namespace asio = boost::asio;

namespace {

nlohmann::json columnsOf(const TableInfo& table) {
  nlohmann::json columns = nlohmann::json::array();
  for (const ColumnInfo& column : table.columns) columns.push_back({{"name", column.name}, {"type", column.type}});
  return columns;
}

// A record that is null or otherwise no object goes out as {}.
nlohmann::json objectOr(const nlohmann::json& value) { return value.is_object() ? value : nlohmann::json::object(); }

}  // namespace

void RealtimeHub::add(std::shared_ptr<RealtimeChannel> channel) {
  // Taken before the channel is moved into the map. Adding a channel twice changes nothing, so the
  // column counts of the index stay right.
  const RealtimeChannel* key = channel.get();
  const std::lock_guard lock(joinedLock);
  auto [joined, added] = channels.try_emplace(key, Joined{std::move(channel), {}});
  if (added) index(*key, joined->second.entries);
}

void RealtimeHub::renew(RealtimeChannel& channel, Identity identity) {
  const std::lock_guard lock(joinedLock);
  // Replaced under the lock because decideTable copies the identity under it too. The old index
  // places can still be found afterwards: unindex works from the recorded entries, which hold the
  // former user id, not from the channel.
  channel.identity = std::move(identity);
  auto joined = channels.find(&channel);
  if (joined == channels.end()) return;
  unindex(channel, joined->second.entries);
  joined->second.entries.clear();
  index(channel, joined->second.entries);
}

void RealtimeHub::remove(const RealtimeChannel& channel) {
  const std::lock_guard lock(joinedLock);
  forget(channel);
}

// Expects joinedLock to be held: decideTable calls this inside its own locked section, where
// remove would take the lock a second time. The entries live in the map's element, so they are
// used before it is erased.
void RealtimeHub::forget(const RealtimeChannel& channel) {
  auto joined = channels.find(&channel);
  if (joined == channels.end()) return;
  unindex(channel, joined->second.entries);
  channels.erase(joined);
}

// Gathers the subscriptions into one entry per table, then files the channel under each entry. Two
// filters whose exact texts are subject A and subject B give one entry with two keys, and
// keyedColumns for subject rises by one, not two. The entries are kept for unindex to undo exactly
// this.
void RealtimeHub::index(const RealtimeChannel& channel, std::vector<IndexEntry>& entries) {
  for (const ChangeSubscription& subscription : channel.subscriptions) {
    auto entry = std::ranges::find(entries, subscription.table, &IndexEntry::table);
    if (entry == entries.end()) {
      entries.push_back({subscription.table, channel.identity.userId(), false, {}});
      entry = std::prev(entries.end());
    }
    auto exact = subscription.filter ? subscription.filter->exactTexts() : std::nullopt;
    // Without a filter, or with one that has no exact texts, no value lookup can find the channel,
    // so it has to be considered for every row of the table.
    if (!exact) entry->unkeyed = true;
    else
      for (const std::string& value : exact->values)
        if (std::ranges::find(entry->keys, std::pair(exact->column, value)) == entry->keys.end())
          entry->keys.emplace_back(exact->column, value);
  }
  for (const IndexEntry& entry : entries) {
    TableIndex& table = tables[entry.table];
    table.byUser[entry.user].insert(&channel);
    if (entry.unkeyed) table.unkeyed.insert(&channel);
    std::set<std::string> columns;
    for (const auto& key : entry.keys) {
      table.byValue[key].insert(&channel);
      columns.insert(key.first);
    }
    for (const std::string& column : columns) ++table.keyedColumns[column];
  }
}

// Mirrors index step by step, once per column for the counts, and drops sets and counters that run
// empty so that mightWant has no stale columns to look up.
void RealtimeHub::unindex(const RealtimeChannel& channel, const std::vector<IndexEntry>& entries) {
  for (const IndexEntry& entry : entries) {
    auto table = tables.find(entry.table);
    if (table == tables.end()) continue;
    auto user = table->second.byUser.find(entry.user);
    if (user != table->second.byUser.end() && user->second.erase(&channel) && user->second.empty())
      table->second.byUser.erase(user);
    table->second.unkeyed.erase(&channel);
    std::set<std::string> columns;
    for (const auto& key : entry.keys) {
      auto keyed = table->second.byValue.find(key);
      if (keyed != table->second.byValue.end() && keyed->second.erase(&channel) && keyed->second.empty())
        table->second.byValue.erase(keyed);
      columns.insert(key.first);
    }
    for (const std::string& column : columns)
      if (auto count = table->second.keyedColumns.find(column);
          count != table->second.keyedColumns.end() && --count->second == 0)
        table->second.keyedColumns.erase(count);
    // Every channel indexed for a table stands in byUser, whatever its filters, so an empty byUser
    // means nobody is left on the table.
    if (table->second.byUser.empty()) tables.erase(table);
  }
}

// Worked out on first use and then kept by table name. It may write to the map, so decideTable
// calls it with joinedLock held.
const std::optional<std::vector<std::string>>& RealtimeHub::ownersOf(const TableInfo& table) {
  auto known = owners.find(table.name);
  if (known == owners.end()) known = owners.emplace(table.name, ownerColumns(table, "authenticated")).first;
  return known->second;
}

// Collects channels that could want the row; this is a first sieve, and decideTable still runs
// each subscription's matches. With owner columns, only text values are looked up, and an empty
// list of columns finds nobody.
void RealtimeHub::mightWant(const TableInfo& table, const nlohmann::json& row, ChannelSet& found) const {
  auto subscribers = tables.find(table.name);
  if (subscribers == tables.end() || !row.is_object()) return;
  const TableIndex& index = subscribers->second;
  auto textAt = [&](const std::string& column) -> const std::string* {
    auto value = row.find(column);
    return value != row.end() && value->is_string() ? &value->get_ref<const std::string&>() : nullptr;
  };
  // Only a row's owners may see it, whatever their subscriptions ask.
  if (const auto& ownerColumns = owners.at(table.name)) {
    for (const std::string& column : *ownerColumns)
      if (const std::string* user = textAt(column))
        if (auto channelsOfUser = index.byUser.find(*user); channelsOfUser != index.byUser.end())
          found.insert(channelsOfUser->second.begin(), channelsOfUser->second.end());
    return;
  }
  // With no owner columns the filters narrow the search instead. For a row with subject "Math" and
  // subject among the keyed columns, one lookup of (subject, Math) replaces a walk over all keyed
  // channels. A channel found both ways is still in the set once.
  found.insert(index.unkeyed.begin(), index.unkeyed.end());
  for (const auto& [column, count] : index.keyedColumns)
    if (const std::string* value = textAt(column))
      if (auto keyed = index.byValue.find({column, *value}); keyed != index.byValue.end())
        found.insert(keyed->second.begin(), keyed->second.end());
}

void RealtimeHub::publish(RowChange change) {
  pending.push_back(std::move(change));
  startDecisions();
}

void RealtimeHub::startDecisions() {
  if (closed) {
    // Every connection is closing: there is no one left to decide them for.
    undecided.decided(pending.size());
    pending.clear();
    return;
  }
  // With 100 rows per batch, 2 batches in flight and 250 changes waiting, two batches of 100 start
  // and 50 changes stay queued. A finished batch keeps its place until sendDecided removes it, so
  // one slow batch at the front also limits how many start behind it.
  while (!pending.empty() && inFlight.size() < limits.batchesInFlight) {
    std::vector<RowChange> batch;
    do {
      batch.push_back(std::move(pending.front()));
      pending.pop_front();
    } while (!pending.empty() && batch.size() < limits.rowsPerBatch);
    auto decision = std::make_shared<Decision>();
    // The position in inFlight is the batch's turn to be sent, so it is taken here, in publish
    // order, and not when the decision ends.
    inFlight.push_back(decision);
    asio::co_spawn(executor, decideInTurn(std::move(batch), std::move(decision)), asio::detached);
  }
}

// Drops what is still queued. Batches in flight finish the attempt they are in, do not retry, and
// still report their changes as decided.
void RealtimeHub::close() {
  closed = true;
  startDecisions();
}

asio::awaitable<void> RealtimeHub::decideInTurn(std::vector<RowChange> batch, std::shared_ptr<Decision> decision) {
  // A batch the database could not be asked about while it restarts is decided again once it
  // answers: its changes are stored, and the batches after it wait their turn meanwhile.
  while (!closed) {
    try {
      // decide consumes its argument, so each attempt gets a copy and the original remains for a
      // retry and for the count at the end.
      std::vector<RowChange> attempt = batch;
      // A local, not a temporary: g++ 12 destroys the temporaries of a co_await expression twice.
      auto decided = asio::co_spawn(deciding.next(executor), decide(std::move(attempt)), asio::use_awaitable);
      decision->messages = co_await std::move(decided);
      break;
    } catch (const DatabaseUnavailable&) {
      // Tried again below: a handler cannot wait.
    } catch (const PoolBusy&) {
      // The hub's connections are all held up; as for a database away, tried again below.
    } catch (const std::exception& failure) {
      // Other failures are not retried: the batch ends without messages, and those behind it can
      // go on.
      logLine("[realtime] delivering changes failed: " + std::string(failure.what()));
      break;
    }
    // The wait's error is put aside instead of thrown, because an exception leaving here would
    // keep this decision unfinished in inFlight and hold back all later batches.
    asio::steady_timer pause(executor, retryPause);
    boost::system::error_code ignored;
    co_await pause.async_wait(asio::redirect_error(asio::use_awaitable, ignored));
  }
  // The order counts: sendDecided removes only batches marked done, and the places it frees are
  // what startDecisions fills. A batch given up because of closing passes here too, with no
  // messages.
  decision->done = true;
  undecided.decided(batch.size());
  sendDecided();
  startDecisions();
}

// Sends only from the front. If batch 2 finishes before batch 1, nothing goes out; once 1 is done,
// both go together, 1 first, and an unfinished 3 stays.
void RealtimeHub::sendDecided() {
  std::vector<Message> decided;
  while (!inFlight.empty() && inFlight.front()->done) {
    std::vector<Message>& messages = inFlight.front()->messages;
    std::move(messages.begin(), messages.end(), std::back_inserter(decided));
    inFlight.pop_front();
  }
  if (!decided.empty()) deliver(std::move(decided));
}

// Groups the messages so that each connection gets a single post, with its messages in their
// original order. The map holds a connection's position in byConnection, which is the vector's
// size just before its group is added.
void RealtimeHub::deliver(std::vector<Message> messages) {
  std::vector<std::vector<Message>> byConnection;
  std::unordered_map<const WebSocketConnection*, size_t> placeOf;
  for (Message& message : messages) {
    auto [place, added] = placeOf.try_emplace(message.channel->connection.get(), byConnection.size());
    if (added) byConnection.emplace_back();
    byConnection[place->second].push_back(std::move(message));
  }
  // The frames are written on the connections' own threads, not the hub's one.
  for (std::vector<Message>& group : byConnection) {
    // Read before the post, whose lambda moves the group away.
    const asio::any_io_executor loop = group.front().channel->connection->executor();
    asio::post(loop, [group = std::move(group)] {
      for (const Message& message : group)
        // A channel that left while its batch was decided gets nothing more.
        if (!message.channel->left) {
          const std::string ids = message.ids.dump();
          // The row's text is shared by all receivers and only the ids differ, so the frame is
          // joined from pieces: ids 3 and 7 give {"data":...,"ids":[3,7]}.
          message.channel->pushText("postgres_changes", {R"({"data":)", *message.data, R"(,"ids":)", ids, "}"});
        }
    });
  }
}

// The left flag belongs to the connection's loop, so it is tested and set there. The test keeps a
// channel from being closed twice, for instance when two batches both found its token expired. The
// lambda's own pointer keeps the channel alive until then.
void RealtimeHub::closeOnItsLoop(std::shared_ptr<RealtimeChannel> channel, std::string reason) {
  const asio::any_io_executor loop = channel->connection->executor();
  asio::post(loop, [channel = std::move(channel), reason = std::move(reason)] {
    if (channel->left) return;
    channel->left = true;
    channel->close(reason);
  });
}

// Fills in a truncated change by reading its row through the primary key. The row is read as it
// stands now, so a later update may already show in it. Without a complete key the change stays as
// it came.
asio::awaitable<void> RealtimeHub::readBack(RowChange& change, const TableInfo& table) {
  if (!change.recordKey.is_object() || table.primaryKey.empty()) co_return;
  std::string condition;
  std::vector<std::optional<std::string>> keys;
  for (const std::string& column : table.primaryKey) {
    auto value = change.recordKey.find(column);
    if (value == change.recordKey.end()) co_return;
    // Strings are taken bare, since dump would put quotes around them; a number 7 becomes "7". The
    // column is cast to text to compare with it, so a key {id: 7, part: "a"} asks for id = $1 and
    // part = $2 with "7" and "a".
    keys.push_back(value->is_string() ? value->get<std::string>() : value->dump());
    condition +=
        (condition.empty() ? "" : " and ") + quoteIdentifier(column) + "::text = $" + std::to_string(keys.size());
  }
  PgStatement read("select to_jsonb(t)::text from public." + quoteIdentifier(table.name) + " t where " + condition,
                   std::move(keys));
  auto transaction = co_await Transaction::beginAsService(pool);
  auto result = co_await transaction.queryAndCommit(std::move(read));
  // A row gone again since the change leaves its key, which is all a later delete will say.
  change.record = result.rows() == 1 ? nlohmann::json::parse(result.text(0, 0)) : change.recordKey;
}

asio::awaitable<std::vector<RealtimeHub::Message>> RealtimeHub::decide(std::vector<RowChange> batch) {
  // The changes of each table, in commit order, with their places in the batch.
  std::map<std::pair<std::string, std::string>, std::pair<std::vector<RowChange>, std::vector<size_t>>> byTable;
  for (size_t place = 0; place < batch.size(); ++place) {
    // Changes to classes, notes and classes again, at places 0, 1 and 2, become classes with
    // places {0, 2} and notes with {1}. The places are what restores the common order at the end.
    auto& [changes, places] = byTable[{batch[place].schema, batch[place].table}];
    changes.push_back(std::move(batch[place]));
    places.push_back(place);
  }
  std::vector<std::pair<std::vector<RowChange>, std::vector<size_t>>*> tablesOfBatch;
  for (auto& [table, changes] : byTable) tablesOfBatch.push_back(&changes);
  // One slot per table, sized beforehand, so tables decided side by side each write only their
  // own.
  std::vector<std::vector<std::pair<size_t, Message>>> decided(tablesOfBatch.size());
  // A table the database could not be asked about has the whole batch decided again.
  std::exception_ptr unanswered;
  co_await boundedForEach(tablesOfBatch.size(), tablesOfBatch.size(), [&](size_t index) -> asio::awaitable<void> {
    auto& [changes, places] = *tablesOfBatch[index];
    try {
      decided[index] = co_await decideTable(std::move(changes), std::move(places));
    } catch (const DatabaseUnavailable&) {
      unanswered = std::current_exception();
    } catch (const PoolBusy&) {
      unanswered = std::current_exception();
    } catch (const std::exception& failure) {
      // Costs only this table its messages; the other tables' are still delivered.
      logLine("[realtime] delivering changes failed: " + std::string(failure.what()));
    }
  });
  // Thrown after all tables have finished, and caught by decideInTurn, which tries again. Messages
  // already decided are discarded with it, and as none has been sent yet, the retry repeats
  // nothing to a client.
  if (unanswered) std::rethrow_exception(unanswered);
  // Back in commit order; a change's messages stay in the order they were decided in.
  std::vector<std::pair<size_t, Message>> placed;
  for (auto& messages : decided) std::move(messages.begin(), messages.end(), std::back_inserter(placed));
  std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Message> messages;
  messages.reserve(placed.size());
  for (auto& [place, message] : placed) messages.push_back(std::move(message));
  co_return messages;
}

// Narrows in steps: channels whose subscriptions match, then rows their identity may see, then
// sessions still live, and only then builds messages. The batch must not be empty and must hold
// changes of one table, since the first one decides the table for all; decide groups them so.
asio::awaitable<std::vector<std::pair<size_t, RealtimeHub::Message>>> RealtimeHub::decideTable(
    std::vector<RowChange> batch, std::vector<size_t> places) {
  std::vector<std::pair<size_t, Message>> messages;
  const RowChange& first = batch.front();
  const TableInfo* table = first.schema == "public" ? catalogue.table(first.table) : nullptr;
  if (!table) co_return messages;
  // Done before rows is filled, because the filters, the owner lookup and the visibility check all
  // read from rows.
  for (RowChange& change : batch)
    if (change.truncated) co_await readBack(change, *table);
  std::vector<nlohmann::json> rows;
  for (const RowChange& change : batch) rows.push_back(change.type == "DELETE" ? change.oldRecord : change.record);

  // The channels that asked for any of these changes: per channel, the rows it
  // asked for and the subscription ids per row. Channels may join or leave, and
  // tokens change, while the checks wait for the database.
  // Each with its identity as it was when its rows were matched.
  struct Candidate {
    // Shared ownership keeps the channel alive after the lock is released, even if the hub forgets
    // it meanwhile. The two vectors below run in parallel: ids[i] belongs to rows[i].
    std::shared_ptr<RealtimeChannel> channel;
    Identity identity;
    std::vector<size_t> rows;
    std::vector<nlohmann::json> ids;
  };
  std::vector<Candidate> candidates;
  {
    const std::lock_guard lock(joinedLock);
    // mightWant reads owners with at, which throws for an absent table, so the entry is filled in
    // first.
    ownersOf(*table);
    std::unordered_map<const RealtimeChannel*, size_t> candidateOf;
    ChannelSet wanting;
    for (size_t index = 0; index < batch.size(); ++index) {
      wanting.clear();
      mightWant(*table, rows[index], wanting);
      for (const RealtimeChannel* key : wanting) {
        const std::shared_ptr<RealtimeChannel>& channel = channels.at(key).channel;
        nlohmann::json ids = nlohmann::json::array();
        for (const ChangeSubscription& subscription : channel->subscriptions)
          if (subscription.matches(table->name, batch[index].type, rows[index])) ids.push_back(subscription.id);
        // The sieve ignores event types: a channel that wants only DELETE is found for an INSERT
        // too, and drops out here.
        if (ids.empty()) continue;
        auto [slot, added] = candidateOf.try_emplace(key, candidates.size());
        if (added) candidates.push_back({channel, channel->identity, {}, {}});
        // Rows are taken in commit order, so each channel's stand in it too.
        candidates[slot->second].rows.push_back(index);
        candidates[slot->second].ids.push_back(std::move(ids));
      }
    }
    const auto now = std::chrono::system_clock::now();
    // Expiry is checked under the lock because renew may change the identity. An expired channel
    // leaves the index at once, so later batches no longer find it, while the closing itself is
    // posted to its loop. Positions in candidateOf no longer hold after this and are not used
    // again.
    std::erase_if(candidates, [&](const Candidate& candidate) {
      if (!candidate.channel->expiredAt(now)) return false;
      forget(*candidate.channel);
      closeOnItsLoop(candidate.channel, "Token has expired");
      return true;
    });
  }
  if (candidates.empty()) co_return messages;

  std::vector<VisibilityAsk> asks;
  // The asks point into candidates, which must therefore stay unchanged until visibleTo has
  // answered.
  for (const Candidate& candidate : candidates) asks.push_back({&candidate.identity, candidate.rows});
  const std::vector<std::vector<bool>> shown = co_await visibility.visibleTo(asks, *table, rows);
  // Sessions are asked after only for those who would be sent something.
  std::vector<std::string> sessionIds(candidates.size());
  std::vector<std::string> asked;
  for (size_t at = 0; at < candidates.size(); ++at) {
    // Kept by candidate position, because asked is moved into the lookup and holds only some of
    // the candidates.
    sessionIds[at] = candidates[at].identity.claims.value("session_id", "");
    if (std::find(shown[at].begin(), shown[at].end(), true) != shown[at].end()) asked.push_back(sessionIds[at]);
  }
  if (asked.empty()) co_return messages;
  const std::unordered_set<std::string> live = co_await sessions.live(std::move(asked));

  const nlohmann::json columns = columnsOf(*table);
  std::vector<std::shared_ptr<const std::string>> data(batch.size());
  for (size_t at = 0; at < candidates.size(); ++at) {
    const Candidate& candidate = candidates[at];
    if (!live.contains(sessionIds[at])) continue;
    for (size_t position = 0; position < candidate.rows.size(); ++position) {
      // Two numberings meet here. For a candidate with rows {1, 4}, position 1 is row 4 of the
      // batch: ids go by position, while shown, data and places go by row.
      const size_t index = candidate.rows[position];
      if (!shown[at][index]) continue;
      const RowChange& change = batch[index];
      // Built when the first receiver needs it and shared by the rest, so a change nobody may see
      // is never turned into text.
      if (!data[index])
        data[index] = std::make_shared<const std::string>(nlohmann::json{
            {"schema", change.schema},
            {"table", change.table},
            {"commit_timestamp", change.commitTimestamp},
            {"type", change.type},
            {"columns", columns},
            {"record", objectOr(change.record)},
            {"old_record", objectOr(change.oldRecord)},
            {"errors", nullptr}}.dump());
      // Tagged with the place in the whole batch, not in this table's part: with places {0, 2},
      // row 1 is tagged 2, which decide sorts by.
      messages.push_back({places[index], Message{candidate.channel, candidate.ids[position], data[index]}});
    }
  }
  co_return messages;
}

}  // namespace quorvel::server
