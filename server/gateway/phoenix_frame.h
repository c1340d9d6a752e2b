#pragma once
// Phoenix channel messages in the two serializers a client chooses with `vsn` on the
// connection URL: 1.0.0 sends one JSON object per text frame,
//   {"topic": "realtime:<name>", "event": "...", "payload": {...}, "ref": "1", "join_ref": "1"}
// and 2.0.0 (the current clients' default) one JSON array,
//   ["1", "1", "realtime:<name>", "...", {...}]   as [join_ref, ref, topic, event, payload]

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/json.h"

namespace quorvel::server {

enum class PhoenixSerializer { v1, v2 };

// Nothing for a version this service does not speak; no version means 1.0.0.
std::optional<PhoenixSerializer> phoenixSerializerFor(const std::optional<std::string>& vsn);

struct PhoenixFrame {
  std::string topic;
  std::string event;
  nlohmann::json payload = nlohmann::json::object();
  nlohmann::json ref;      // a string or null
  nlohmann::json joinRef;  // a string or null

  std::string text(PhoenixSerializer serializer) const;
  // The text with the pieces of JSON text, one after the other, in place of the payload: one
  // change's data is written once, and only copied into each subscriber's frame.
  std::string textWithPayload(PhoenixSerializer serializer, std::initializer_list<std::string_view> payload) const;
  // Nothing when the text is not a message of that serializer.
  static std::optional<PhoenixFrame> parse(const std::string& text, PhoenixSerializer serializer);

  static PhoenixFrame reply(const PhoenixFrame& request, const std::string& status, nlohmann::json response);
};

}  // namespace quorvel::server
