/*
 * Sends events for one joined channel as Phoenix frames, with every push ending in pushText, which
 * drops the event if the connection is no longer open.
 */
#include "server/gateway/realtime_channel.h"

namespace quorvel::server {

bool RealtimeChannel::expiredAt(std::chrono::system_clock::time_point now) const {
  auto expiry = identity.claims.find("exp");
  // An identity without a numeric exp never expires here. Whole seconds are compared: exp 100 has
  // run out at 100.0, but not at 99.9, which counts as 99.
  if (expiry == identity.claims.end() || !expiry->is_number()) return false;
  auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
  return expiry->get<double>() <= static_cast<double>(seconds);
}

void RealtimeChannel::push(const std::string& event, const nlohmann::json& payload) const {
  pushText(event, {payload.dump()});
}

void RealtimeChannel::pushText(const std::string& event, std::initializer_list<std::string_view> payload) const {
  if (!connection->open()) return;
  connection->send(PhoenixFrame{topic, event, nlohmann::json(), nullptr, joinRef}.textWithPayload(serializer, payload));
}

void RealtimeChannel::close(const std::string& reason) const {
  push("system", {{"message", reason}, {"status", "error"}, {"extension", "system"}, {"channel", name()}});
  push("phx_close", nlohmann::json::object());
}

}  // namespace quorvel::server
