/*
 * Builds a RowChange from the JSON text of one notification. Only the table and the type must be
 * present; the other fields fall back to a default or stay empty, so a consumer has to test the
 * optional ones before using them.
 */
#include "server/gateway/row_change.h"

#include <charconv>
#include <stdexcept>

namespace quorvel::server {

RowChange RowChange::fromNotification(const std::string& payload) {
  // With exceptions turned off, malformed JSON yields a discarded value, which is no object and so
  // ends in the same throw as a wrong message.
  auto message = nlohmann::json::parse(payload, nullptr, false);
  if (!message.is_object() || !message.contains("table") || !message.contains("type"))
    throw std::invalid_argument("The change notification is not a change message");
  RowChange change;
  change.schema = message.value("schema", "public");
  change.table = message["table"].get<std::string>();
  change.type = message["type"].get<std::string>();
  change.commitTimestamp = message.value("commit_timestamp", "");
  change.record = message.value("record", nlohmann::json());
  change.oldRecord = message.value("old_record", nlohmann::json());
  change.truncated = message.value("truncated", false);
  change.recordKey = message.value("record_key", nlohmann::json());
  if (auto logged = message.find("log_id"); logged != message.end() && logged->is_number_integer())
    change.logId = logged->get<long long>();
  // The transaction number is read from a string, not a JSON number; text that does not parse
  // leaves the writer empty.
  if (auto writer = message.find("xid"); writer != message.end() && writer->is_string()) {
    const std::string& text = writer->get_ref<const std::string&>();
    uint64_t transaction = 0;
    if (std::from_chars(text.data(), text.data() + text.size(), transaction).ec == std::errc())
      change.writer = transaction;
  }
  return change;
}

}  // namespace quorvel::server
