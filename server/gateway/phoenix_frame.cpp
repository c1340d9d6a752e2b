/*
 * Turns Phoenix frames into text and back for both serializers. text() goes through
 * textWithPayload(), which assembles the frame by hand around payload text that is already JSON,
 * so one dumped payload can serve many frames. parse() checks the shape before it fills a frame,
 * and reply() builds the answer to a parsed request.
 */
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

std::string PhoenixFrame::text(PhoenixSerializer serializer) const {
  // The dumped string is a temporary that lives until the whole call returns, so the view of it
  // stays valid.
  return textWithPayload(serializer, {payload.dump()});
}

std::string PhoenixFrame::textWithPayload(PhoenixSerializer serializer,
                                          std::initializer_list<std::string_view> payloadPieces) const {
  // Dumping through nlohmann::json adds the quotes and escapes, so a quote or line break in a
  // topic cannot break the frame.
  const std::string topicText = nlohmann::json(topic).dump();
  const std::string eventText = nlohmann::json(event).dump();
  const std::string joinRefText = joinRef.dump();
  const std::string refText = ref.dump();
  size_t payloadSize = 0;
  for (std::string_view piece : payloadPieces) payloadSize += piece.size();
  std::string text;
  text.reserve(payloadSize + topicText.size() + eventText.size() + joinRefText.size() + refText.size() + 48);
  // The pieces go in unescaped and unchecked: joined in order they must form exactly one JSON
  // value, as {"ids": and [7]} do together.
  auto appendPayload = [&] {
    for (std::string_view piece : payloadPieces) text.append(piece);
  };
  if (serializer == PhoenixSerializer::v2) {
    text.append("[").append(joinRefText).append(",").append(refText).append(",").append(topicText);
    text.append(",").append(eventText).append(",");
    appendPayload();
    return text.append("]");
  }
  // The members in the order a JSON object of them is written in: by name.
  text.append(R"({"event":)").append(eventText).append(R"(,"join_ref":)").append(joinRefText);
  text.append(R"(,"payload":)");
  appendPayload();
  return text.append(R"(,"ref":)").append(refText).append(R"(,"topic":)").append(topicText).append("}");
}

std::optional<PhoenixFrame> PhoenixFrame::parse(const std::string& text, PhoenixSerializer serializer) {
  auto message = parseClientJson(text);
  PhoenixFrame frame;
  if (serializer == PhoenixSerializer::v2) {
    // The size is tested before any element is read, because indexing past the end of a non-const
    // array would grow it with nulls.
    if (!message.is_array() || message.size() != 5 || !isRef(message[0]) || !isRef(message[1]) ||
        !message[2].is_string() || !message[3].is_string())
      return std::nullopt;
    frame.joinRef = message[0];
    frame.ref = message[1];
    frame.topic = message[2];
    frame.event = message[3];
    // A payload that is not an object does not refuse the message; the frame keeps its default
    // empty object.
    if (message[4].is_object()) frame.payload = message[4];
    return frame;
  }
  // Indexing a non-const object adds a missing member as null, so an absent topic or event fails
  // is_string() and is refused rather than throwing.
  if (!message.is_object() || !message["topic"].is_string() || !message["event"].is_string()) return std::nullopt;
  frame.topic = message["topic"];
  frame.event = message["event"];
  if (message["payload"].is_object()) frame.payload = message["payload"];
  // Unlike the lookups above, value() leaves the message unchanged and gives null when the member
  // is absent.
  frame.ref = message.value("ref", nlohmann::json());
  frame.joinRef = message.value("join_ref", nlohmann::json());
  return frame;
}

// Copies the request's topic, ref and joinRef, by which the client matches the reply to what it
// sent.
PhoenixFrame PhoenixFrame::reply(const PhoenixFrame& request, const std::string& status, nlohmann::json response) {
  return {request.topic,
          "phx_reply",
          {{"status", status}, {"response", std::move(response)}},
          request.ref,
          request.joinRef};
}

}  // namespace quorvel::server
