#include "server/gateway/phoenix_frame.h"

#include "server/gateway/client_json.h"

namespace quorvel::server {

std::string PhoenixFrame::text() const {
  return nlohmann::json{{"topic", topic}, {"event", event}, {"payload", payload}, {"ref", ref}, {"join_ref", joinRef}}
      .dump();
}

std::optional<PhoenixFrame> PhoenixFrame::parse(const std::string& text) {
  auto message = parseClientJson(text);
  if (!message.is_object() || !message["topic"].is_string() || !message["event"].is_string()) return std::nullopt;
  PhoenixFrame frame;
  frame.topic = message["topic"];
  frame.event = message["event"];
  if (message["payload"].is_object()) frame.payload = message["payload"];
  frame.ref = message.value("ref", nlohmann::json());
  frame.joinRef = message.value("join_ref", nlohmann::json());
  return frame;
}

PhoenixFrame PhoenixFrame::reply(const PhoenixFrame& request, const std::string& status, nlohmann::json response) {
  return {request.topic,
          "phx_reply",
          {{"status", status}, {"response", std::move(response)}},
          request.ref,
          request.joinRef};
}

}  // namespace quorvel::server
