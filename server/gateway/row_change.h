#pragma once
// One committed row change of a published table, as the change trigger
// reports it through NOTIFY.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/json.h"

namespace quorvel::server {

struct RowChange {
  std::string schema;
  std::string table;
  std::string type;  // "INSERT", "UPDATE" or "DELETE"
  std::string commitTimestamp;
  nlohmann::json record;     // null for deletes
  nlohmann::json oldRecord;  // null for inserts; only the short values of a truncated change
  // A change too large to carry its values carries the new row's primary key instead.
  bool truncated = false;
  nlohmann::json recordKey;
  // Its number in the change log, by which a feed that reconnects knows what it already had.
  std::optional<long long> logId;
  // The transaction that wrote it, by which a feed catching up knows whether a snapshot shows it.
  std::optional<uint64_t> writer;

  // Throws std::invalid_argument when the payload is not a change message.
  static RowChange fromNotification(const std::string& payload);
};

}  // namespace quorvel::server
