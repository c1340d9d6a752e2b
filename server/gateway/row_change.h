#pragma once
// One committed row change of a published table, as the change trigger
// reports it through NOTIFY.

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace quorvel::server {

struct RowChange {
  std::string schema;
  std::string table;
  std::string type;  // "INSERT", "UPDATE" or "DELETE"
  std::string commitTimestamp;
  nlohmann::json record;     // null for deletes and for changes too large to carry their values
  nlohmann::json oldRecord;  // null for inserts and for changes too large to carry their values
  bool truncated = false;

  // Throws std::invalid_argument when the payload is not a change message.
  static RowChange fromNotification(const std::string& payload);
};

}  // namespace quorvel::server
