#pragma once
// The frames of the realtime service (Phoenix channels, protocol version 1.0.0: one
// JSON object per text message) and the row change that a "postgres_changes" frame
// carries. Decoding is strict: a frame the client cannot read is a `json::DecodingError`.
//
//   RealtimeMessage frame = decodeRealtimeMessage(text);
//   if (frame.event == "postgres_changes") deliver(decodePostgresChange(frame.payload));

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/json.h"

namespace quorvel {

struct RealtimeMessage {
  std::string topic;
  std::string event;
  nlohmann::ordered_json payload = nlohmann::ordered_json::object();
  std::optional<std::string> ref;
  std::optional<std::string> joinRef;
};

std::string encode(const RealtimeMessage& message);
// "topic" and "event" are texts and "payload" an object; "ref" and "join_ref" are texts or null.
RealtimeMessage decodeRealtimeMessage(std::string_view text);

// Which changes of which table a channel listens to; `event` is "*", "INSERT",
// "UPDATE" or "DELETE", `filter` a REST filter such as "user_id=eq.…" or empty.
struct PostgresChangeFilter {
  std::string event = "*";
  std::string schema = "public";
  std::string table;
  std::string filter;

  friend bool operator==(const PostgresChangeFilter&, const PostgresChangeFilter&) = default;
};

// One row change: `type` is "INSERT", "UPDATE" or "DELETE"; `record` is the new row
// (empty for a delete), `oldRecord` what the service keeps of the old one.
struct PostgresChange {
  std::string type;
  std::string schema;
  std::string table;
  std::string commitTimestamp;
  nlohmann::ordered_json record = nlohmann::ordered_json::object();
  nlohmann::ordered_json oldRecord = nlohmann::ordered_json::object();
};

// The subscription ids the change is for, and the change.
struct PostgresChangeDelivery {
  std::vector<long long> ids;
  PostgresChange change;
};

PostgresChangeDelivery decodePostgresChange(const nlohmann::ordered_json& payload);

// The ids the join reply gives the filters, in the order they were asked for; a
// reply that does not answer exactly those filters is a `json::DecodingError`.
std::vector<long long> decodeSubscriptionIds(const nlohmann::ordered_json& response,
                                             const std::vector<PostgresChangeFilter>& asked);

}  // namespace quorvel
