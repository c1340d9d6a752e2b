#include "server/gateway/phoenix_frame.h"

#include "server/gateway/client_json.h"

namespace quorvel::server {
namespace {

bool isRef(const nlohmann::json& value) { return value.is_string() || value.is_null(); }

}  // namespace

std::optional<PhoenixSerializer> phoenixSerializerFor(const std::optional<std::string>& vsn) {
  if (!vsn || *vsn == "1.0.0") return PhoenixSerializer::v1;
  if (*vsn == "2.0.0") return PhoenixSerializer::v2;
  return std::nullopt;
}

std::string PhoenixFrame::text(PhoenixSerializer serializer) const { return textWithPayload(serializer, payload.dump()); }

std::string PhoenixFrame::textWithPayload(PhoenixSerializer serializer, std::string_view payloadText) const {
  const std::string topicText = nlohmann::json(topic).dump();
  const std::string eventText = nlohmann::json(event).dump();
  std::string text;
  text.reserve(payloadText.size() + topicText.size() + eventText.size() + 64);
  if (serializer == PhoenixSerializer::v2) {
    for (const std::string& member : {joinRef.dump(), ref.dump(), topicText, eventText})
      text.append(text.empty() ? "[" : ",").append(member);
    return text.append(",").append(payloadText).append("]");
  }
  // The members in the order a JSON object of them is written in: by name.
  return text.append(R"({"event":)")
      .append(eventText)
      .append(R"(,"join_ref":)")
      .append(joinRef.dump())
      .append(R"(,"payload":)")
      .append(payloadText)
      .append(R"(,"ref":)")
      .append(ref.dump())
      .append(R"(,"topic":)")
      .append(topicText)
      .append("}");
}

std::optional<PhoenixFrame> PhoenixFrame::parse(const std::string& text, PhoenixSerializer serializer) {
  auto message = parseClientJson(text);
  PhoenixFrame frame;
  if (serializer == PhoenixSerializer::v2) {
    if (!message.is_array() || message.size() != 5 || !isRef(message[0]) || !isRef(message[1]) ||
        !message[2].is_string() || !message[3].is_string())
      return std::nullopt;
    frame.joinRef = message[0];
    frame.ref = message[1];
    frame.topic = message[2];
    frame.event = message[3];
    if (message[4].is_object()) frame.payload = message[4];
    return frame;
  }
  if (!message.is_object() || !message["topic"].is_string() || !message["event"].is_string()) return std::nullopt;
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
