#pragma once
// One joined channel of a realtime connection: who joined it and which row
// changes it asked for. Its session and the hub share it across threads (see
// the members' notes).

#include "platform/foundation/json.h"
#include "server/gateway/identity.h"
#include "server/gateway/phoenix_frame.h"
#include "server/gateway/realtime_row_filter.h"
#include "server/gateway/websocket_connection.h"

#include <chrono>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::server {

struct ChangeSubscription {
  long id = 0;
  std::string table;
  std::string event;  // "*", "INSERT", "UPDATE" or "DELETE"
  std::optional<RowFilter> filter;

  // `row` is the new row, or the old one of a delete.
  bool matches(const std::string& changedTable, const std::string& type, const nlohmann::json& row) const {
    return table == changedTable && (event == "*" || event == type) && (!filter || filter->accepts(row));
  }
};

struct RealtimeChannel {
  std::shared_ptr<WebSocketConnection> connection;
  PhoenixSerializer serializer = PhoenixSerializer::v1;
  std::string topic;  // "realtime:<name>"
  nlohmann::json joinRef;
  // Changed only through RealtimeHub::renew once the hub has the channel: the hub reads it on its own loop.
  Identity identity;
  std::vector<ChangeSubscription> subscriptions;
  // The rest belongs to the connection's loop, where its session runs and the hub's deliveries are written.
  // The user whose slot (see ChannelLocks) this channel holds, while it holds one.
  std::optional<std::string> lockedFor;
  int lockSlot = 0;
  // Set once the session has let the channel go (left, refused or closed): nothing more is sent for it.
  bool left = false;

  std::string name() const { return topic.substr(topic.find(':') + 1); }
  bool expiredAt(std::chrono::system_clock::time_point now) const;
  void push(const std::string& event, const nlohmann::json& payload) const;
  // With the payload as pieces of JSON text, written once for every channel they go to.
  void pushText(const std::string& event, std::initializer_list<std::string_view> payload) const;
  // The system message that says why, then phx_close; the caller forgets the channel.
  void close(const std::string& reason) const;
};

}  // namespace quorvel::server
