#pragma once
// Phoenix channel messages, serializer v1.0.0: one JSON object per text frame,
//   {"topic": "realtime:<name>", "event": "...", "payload": {...}, "ref": "1", "join_ref": "1"}

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace quorvel::server {

struct PhoenixFrame {
  std::string topic;
  std::string event;
  nlohmann::json payload = nlohmann::json::object();
  nlohmann::json ref;      // a string or null
  nlohmann::json joinRef;  // a string or null

  std::string text() const;
  // Nothing when the text is not such an object.
  static std::optional<PhoenixFrame> parse(const std::string& text);

  static PhoenixFrame reply(const PhoenixFrame& request, const std::string& status, nlohmann::json response);
};

}  // namespace quorvel::server
